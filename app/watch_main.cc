// scengen-watch: `scengen watch`, in a program of its own so that the page
// server's libraries load for it alone. scengen starts it in its place with
// the same arguments (helper.h).

#include "app/program_frame.h"
#include "app/watch_command.h"

namespace {

scengen::ExitStatus watch(const scengen::CommandLine& cl, std::string* err) {
  const scengen::ExitStatus status = scengen::watch_command(cl, err);
  if (status != scengen::ExitStatus::kStopped) err->clear();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return scengen::run_helper_program(argc, argv, scengen::Action::kWatch, "watch", watch);
}
