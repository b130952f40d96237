// scengen: writes the carried scenario Tolvo - Sarmaleonte, train 31474, and
// compiles it into the files the simulator loads; compiles an author's own
// texts and decodes compiled files. See --help.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_frame.h"
#include "app/subcommands.h"
#include "scengen_version.h"  // written at build time: SCENGEN_VERSION

namespace {

int real_main(int argc, char** argv) {
  using namespace scengen;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine cl;
  std::string err;
  if (!parse_command_line(args, &cl, &err)) return stop_program(err + " (see scengen --help)");

  if (cl.action == Action::kHelp) {
    std::fputs(help_text().c_str(), stdout);
    return 0;
  }
  if (cl.action == Action::kVersion) {
    std::printf("scengen %s\n", SCENGEN_VERSION);
    return 0;
  }
  const CommandResult result = subcommand_of(cl.action)->run(cl, {argc, argv});
  if (!result.error.empty()) return stop_program(result.error);
  return static_cast<int>(result.status);
}

}  // namespace

int main(int argc, char** argv) { return scengen::run_framed(real_main, argc, argv); }
