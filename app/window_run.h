#pragma once

// The run of a program started by a double click, on Windows: the wait
// window while it works, and its messages in a message box, since nobody
// would read them on a console. Elsewhere this header declares nothing.

#ifdef _WIN32

#include <filesystem>

#include "app/command_line.h"

namespace scengen {

// Whether a run without arguments shows its windows: scengenw.exe always,
// as Windows starts it without a console; scengen.exe when it was started
// without the console of a caller and its stderr goes to no file or pipe.
bool run_in_window();

// The carried run into `dir` with the wait window up, painted before the
// first text is written and gone when the run ends. A fatal check's
// message (" Errore n. 1250"), or why the run stopped, is shown in a
// message box before the program ends. The exit status is the command
// line's.
ExitStatus window_run(const std::filesystem::path& dir);

}  // namespace scengen

#endif  // _WIN32
