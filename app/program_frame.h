#pragma once

// The frame of each program's main: scengen's and those of the helper
// programs that run a subcommand in a process of their own (helper.h).

#include <string>

namespace scengen {

// Runs body(argc, argv). Nothing may escape as a crash: anything unforeseen
// stops the run with a message and exit status 2, and so does a failed
// write to stdout (a full disk), which would otherwise pass for a short
// output.
int run_framed(int (*body)(int argc, char** argv), int argc, char** argv);

// Prints "scengen: MESSAGE" on stderr; returns exit status 2.
int stop_program(const std::string& message);

}  // namespace scengen
