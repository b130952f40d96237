#pragma once

// `scengen lsp` on a pair of file descriptors: reads messages as they come,
// answers each, and compiles what falls due between them. A compile runs
// to its end; the messages that came meanwhile are handled before its
// result is published, so that a newer change drops it. Returns the exit
// status: 0 after shutdown and exit, 1 on exit without shutdown, on the end
// of the input without exit, or when the output is gone.

namespace scengen {

int serve_lsp(int in_fd, int out_fd);

}  // namespace scengen
