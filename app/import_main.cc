// scengen-import: `scengen import`, in a program of its own so that the GPX
// reader's and the geodesy's libraries load for it alone. scengen starts it
// in its place with the same arguments (helper.h). The summary goes to
// stdout, the fit's warnings to stderr.

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/import_command.h"
#include "app/program_frame.h"

namespace {

int import_main(int argc, char** argv) {
  using namespace scengen;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine cl;
  std::string err;
  if (!parse_command_line(args, &cl, &err)) return stop_program(err + " (see scengen --help)");
  if (cl.action != Action::kImport)
    return stop_program("scengen-import runs `scengen import` only");
  if (!import_command(cl, std::cout, std::cerr, &err)) return stop_program(err);
  std::cout.flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return scengen::run_framed(import_main, argc, argv); }
