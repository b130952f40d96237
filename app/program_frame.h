#pragma once

// The frame of each program's main: scengen's and those of the helper
// programs that run a subcommand in a process of their own (helper.h).

#include <functional>
#include <string>

#include "app/command_line.h"

namespace scengen {

// Runs body(argc, argv). Nothing may escape as a crash: anything unforeseen
// stops the run with a message and exit status 2, and so does a failed
// write to stdout (a full disk), which would otherwise pass for a short
// output.
int run_framed(const std::function<int(int argc, char** argv)>& body, int argc, char** argv);

// The main of a helper program that runs one subcommand, `name`: the
// command line parsed as scengen parses it, refused unless it asks for
// `action`, then `run`, whose error, when not empty, is the one line
// printed. Framed as run_framed frames.
int run_helper_program(int argc, char** argv, Action action, const char* name,
                       ExitStatus (*run)(const CommandLine& cl, std::string* err));

// Prints "scengen: MESSAGE" on stderr; returns exit status 2.
int stop_program(const std::string& message);

}  // namespace scengen
