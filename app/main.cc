// scengen: writes the carried scenario Tolvo - Sarmaleonte, train 31474, and
// compiles it into the files the simulator loads; compiles an author's own
// texts and decodes compiled files. See --help.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/subcommands.h"
#include "scengen_version.h"  // written at build time: SCENGEN_VERSION

namespace {

int stop(const std::string& message) {
  std::fprintf(stderr, "scengen: %s\n", message.c_str());
  return static_cast<int>(scengen::ExitStatus::kStopped);
}

int real_main(int argc, char** argv) {
  using namespace scengen;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine cl;
  std::string err;
  if (!parse_command_line(args, &cl, &err)) return stop(err + " (see scengen --help)");

  if (cl.action == Action::kHelp) {
    std::fputs(help_text().c_str(), stdout);
    return 0;
  }
  if (cl.action == Action::kVersion) {
    std::printf("scengen %s\n", SCENGEN_VERSION);
    return 0;
  }
  const CommandResult result = subcommand_of(cl.action)->run(cl, argc > 0 ? argv[0] : nullptr);
  if (!result.error.empty()) return stop(result.error);
  return static_cast<int>(result.status);
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing may escape as a crash: anything unforeseen stops the run with a
  // message and exit status 2.
  try {
    int status = real_main(argc, argv);
    // A failed write to stdout (a full disk) is an error, not a short dump.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      return stop("cannot write to standard output");
    }
    return status;
  } catch (const std::exception& e) {
    return stop(std::string("internal error: ") + e.what());
  } catch (...) {
    return stop("internal error");
  }
}
