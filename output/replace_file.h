#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "output/byte_writer.h"

namespace scengen {

// Writes a file's bytes into `out`; false, with *err, when it cannot be
// made (nothing of it is kept then).
using ProduceBytes = std::function<bool(ByteWriter& out, std::string* err)>;

// Replaces `target` whole with the bytes `produce` writes. They go first to
// a fresh file beside the target, in large blocks, which is then renamed
// over it, so a write that fails halfway (full disk, folder not writable)
// leaves the old file as it was and no temporary file behind. On failure
// returns false and sets *err to one line naming the target and the reason.
bool replace_file(const std::filesystem::path& target, const ProduceBytes& produce,
                  std::string* err);

// ".Name.dat.1a2b3c4d0.tmp" beside `target`: hidden, and never the name of
// a file this program writes. `attempt` makes each try's name differ.
std::filesystem::path temporary_file_name(const std::filesystem::path& target, unsigned attempt);

// Renames `from` over `to`, replacing it when it exists; false, with
// *reason, when the file system refuses (on Windows, a file that another
// program holds open).
bool rename_over(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* reason);

// The same for bytes already at hand.
bool replace_file(const std::filesystem::path& target, std::string_view bytes, std::string* err);

}  // namespace scengen
