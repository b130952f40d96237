/*
 * Maps each way of starting the program to the function that runs it, through one constant table
 * that subcommands() gives whole and subcommand_of() searches by action. Each row function takes
 * the parsed command line and the raw arguments and returns a status with at most one error line;
 * several pass a reason on only with kStopped. The run and `texts` rows share one function, which
 * picks the output folder and, on Windows, may take a bare run to the window path.
 */
#include "app/subcommands.h"

#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/compile_command.h"
#include "app/console.h"
#include "app/decompile_command.h"
#include "app/dump_command.h"
#include "app/executable_path.h"
#include "app/helper.h"
#include "app/reference.h"
#include "app/report_command.h"
#include "app/run_sequence.h"
#include "app/window_run.h"
#include "lsp/stdio_loop.h"

namespace scengen {
namespace {

// A stop with its one-line reason; every failing row below ends through here.
CommandResult stopped(std::string err) { return {ExitStatus::kStopped, std::move(err)}; }

// The run and `texts`: into --out DIR, or else the program's own folder.
CommandResult run_carried(const CommandLine& cl, const ProgramArgs& args) {
  // If executable_directory cannot find the folder of argv[0], the run stops with its reason
  // before anything is written; --out skips that lookup entirely.
  std::filesystem::path dir;
  std::string err;
  if (cl.out_dir) {
    dir = *cl.out_dir;
  } else if (!executable_directory(args.program(), &dir, &err)) {
    return stopped(err);
  }
#ifdef _WIN32
  // Only a run with nothing after the program name can open the window; `texts`, or a run given
  // --out, stays on the console even when run_in_window() holds.
  if (cl.action == Action::kRun && args.argc <= 1 && run_in_window()) {
    return {window_run(dir), ""};
  }
#endif
  Console console = Console::for_stderr();
  const ExitStatus status = run_sequence(cl.action, dir, console, &err);
  return {status, status == ExitStatus::kStopped ? err : ""};
}

CommandResult run_compile(const CommandLine& cl, const ProgramArgs&) {
  Console console = Console::for_stderr();
  std::string err;
  const ExitStatus status = compile_command(cl, console, std::cout, &err);
  return {status, status == ExitStatus::kStopped ? err : ""};
}

CommandResult run_dump(const CommandLine& cl, const ProgramArgs&) {
  std::string err;
  // dump_command gives only success or failure, so success is the default result: kOk with no
  // error line.
  return dump_command(cl, std::cout, &err) ? CommandResult{} : stopped(err);
}

// `help`: the topics, or the reference of one.
CommandResult run_reference(const CommandLine& cl, const ProgramArgs&) {
  // Without a topic the topic list is printed; only inputs[0] is looked up, so any further inputs
  // are not read here.
  if (cl.inputs.empty()) {
    std::cout << reference_topics();
    return {};
  }
  const std::optional<std::string> text = reference_of(cl.inputs[0]);
  if (!text) return stopped("no help topic '" + cl.inputs[0] + "' (see scengen help)");
  std::cout << *text;
  return {};
}

CommandResult run_report(const CommandLine& cl, const ProgramArgs&) {
  std::string err;
  return report_command(cl, &err) ? CommandResult{} : stopped(err);
}

// `decompile`: each cell or item that no text gives back is one line on
// stderr, and the status 1; the texts are written all the same.
CommandResult run_decompile(const CommandLine& cl, const ProgramArgs&) {
  Refusals refused;
  std::string err;
  const ExitStatus status = decompile_command(cl, &refused, &err);
  if (status == ExitStatus::kStopped) return stopped(err);
  for (const std::string& r : refused) std::cerr << "scengen: " << r << "\n";
  return {status, ""};
}

// `import` and `watch`: scengen-import and scengen-watch in this process's
// place.
CommandResult run_import(const CommandLine&, const ProgramArgs& args) {
  std::string err;
  // Whenever run_helper returns, the row stops with the reason run_helper left in err.
  run_helper("scengen-import", args.argc, args.argv, &err);
  return stopped(err);
}

// `lsp`: the server on stdin and stdout. An editor that goes away closes
// the pipe; the write fails and the server ends, rather than a signal
// ending it.
CommandResult run_lsp(const CommandLine&, const ProgramArgs&) {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // A zero from serve_lsp is kOk; any other value maps to kCompileErrors, not to a stop, and
  // carries no error line.
  return {serve_lsp(0, 1) == 0 ? ExitStatus::kOk : ExitStatus::kCompileErrors, ""};
}

CommandResult run_watch(const CommandLine&, const ProgramArgs& args) {
  std::string err;
  run_helper("scengen-watch", args.argc, args.argv, &err);
  return stopped(err);
}

// subcommand_of returns the first row whose action matches, so a second row with the same action
// would never be found; the test checks that each action has one row.
constexpr Subcommand kSubcommands[] = {
    {"", Action::kRun, "[--out DIR]",
     "write and compile the carried scenario; leave the driver's documents", run_carried},
    {"texts", Action::kTexts, "[--out DIR]",
     "write the five carried texts only (a template to edit); compile nothing", run_carried},
    {"compile", Action::kCompile,
     "LINE_TEXT TRAIN_TEXT [--out DIR] [--scenario NAME] [--train CODE] [--no-plan] [--json] "
     "[--werror] [--no-warn NAME]... [--no-warnings] [--max-errors N]",
     "compile your own line and train texts into the three data files; the texts are left as "
     "they are",
     run_compile},
    {"dump", Action::kDump, "FILE [--json] [--all] [--every N]",
     "decode a compiled file: a cell file, an item file (.sim) or a line plan (_linea.dat)",
     run_dump},
    {"report", Action::kReport, "DIR [--scenario NAME] [--train CODE] [-o FILE]",
     "draw the scenario compiled into DIR as one HTML page: the map, the profile, the timetable "
     "and a summary",
     run_report},
    {"decompile", Action::kDecompile, "DIR [--scenario NAME] [--train CODE] [--out DIR]",
     "give the scenario compiled into DIR back as NAME_linea.txt and NAME_CODE-.txt, texts "
     "that compile to the same three files byte for byte (with --no-plan when DIR has no line "
     "plan)",
     run_decompile},
    {"import", Action::kImport, "TRACK.gpx [--scenario NAME] [--out DIR] [--from KM] [--to KM]",
     "write a line text, NAME_linea.txt, whose curves and gradients follow the first track (or "
     "route) of a GPX file, or the part of it between --from and --to kilometres along it",
     run_import},
    {"watch", Action::kWatch,
     "LINE_TEXT TRAIN_TEXT [--out DIR] [--scenario NAME] [--train CODE] [--no-plan] [-o FILE] "
     "[--port N] [--no-serve]",
     "compile your texts and write their report page, serve it on 127.0.0.1 and do both again "
     "at each save; the page in the browser reloads itself. Ends with Ctrl-C",
     run_watch},
    {"lsp", Action::kLsp, "[--stdio]",
     "the language server for editors: diagnostics as you type, hover, completion, outline, "
     "field names and quick fixes for the two texts, over stdin and stdout",
     run_lsp},
    {"help", Action::kReference, "[TOPIC]",
     "the reference of the texts: `help linea`, `help treno` or `help RECORD` (`help segnale`); "
     "without TOPIC, the topics",
     run_reference},
};

}  // namespace

std::span<const Subcommand> subcommands() { return kSubcommands; }

// A linear scan over the rows; an action with no row, such as kHelp or kVersion, gives nullptr,
// which a caller must check before calling run.
const Subcommand* subcommand_of(Action action) {
  for (const Subcommand& s : kSubcommands) {
    if (s.action == action) return &s;
  }
  return nullptr;
}

}  // namespace scengen
