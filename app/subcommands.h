#pragma once

// app/: what a run and the command line need. The subcommands in one table
// (below), the parsing of the command line, the run sequence with the
// text-writing pattern and the carried texts' writers, the console, the
// program's folder and the file names, the thin `compile`, `dump`,
// `report`, `decompile` and `import` commands that take their options and
// call the rooms below, the `watch` loop that ties compile, report and the
// served page together, and `help` with the manual pages it makes from the
// tables below, its words wrapped as --help wraps its own; on Windows, the
// wait window and the message box of a run started by a double click
// (run_window.h, window_run.h). It may use lsp/,
// watch/, import/, decompile/, report/, inspect/, output/, compiler/ and
// scenario/; nothing uses it. `watch` and `import` run in helper programs
// of their own (helper.h): the scengen program does not link watch/ and
// import/.
//
// Every way to start the program is one row of the table: its name, its
// synopsis, the help text --help prints for it and the function that runs
// it. The parser takes the names from it and main calls the function.

#include <span>
#include <string>

#include "app/command_line.h"

namespace scengen {

// What a subcommand ends with. `error`, when not empty, is the one line
// main prints after "scengen: ".
struct CommandResult {
  ExitStatus status = ExitStatus::kOk;
  std::string error;
};

// The command line as main received it: argv[0] is the program, from which
// a run finds the program's folder.
struct ProgramArgs {
  int argc = 0;
  char** argv = nullptr;
  const char* program() const { return argc > 0 ? argv[0] : nullptr; }
};

struct Subcommand {
  const char* name;  // empty for the run without a subcommand
  Action action;
  const char* arguments;
  const char* summary;
  CommandResult (*run)(const CommandLine& cl, const ProgramArgs& args);
};

std::span<const Subcommand> subcommands();

// The row of `action`; nullptr for --help and --version, which are no
// subcommands.
const Subcommand* subcommand_of(Action action);

}  // namespace scengen
