// scengen-watch: `scengen watch`, in a program of its own so that the page
// server's libraries load for it alone. scengen starts it in its place with
// the same arguments (helper.h).

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_frame.h"
#include "app/watch_command.h"

namespace {

int watch_main(int argc, char** argv) {
  using namespace scengen;
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine cl;
  std::string err;
  if (!parse_command_line(args, &cl, &err)) return stop_program(err + " (see scengen --help)");
  if (cl.action != Action::kWatch) return stop_program("scengen-watch runs `scengen watch` only");
  const ExitStatus status = watch_command(cl, &err);
  if (status == ExitStatus::kStopped) return stop_program(err);
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) { return scengen::run_framed(watch_main, argc, argv); }
