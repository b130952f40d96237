// scengen-import: `scengen import`, in a program of its own so that the GPX
// reader's and the geodesy's libraries load for it alone. scengen starts it
// in its place with the same arguments (helper.h). The summary goes to
// stdout, the fit's warnings to stderr.

#include <iostream>

#include "app/import_command.h"
#include "app/program_frame.h"

namespace {

scengen::ExitStatus import(const scengen::CommandLine& cl, std::string* err) {
  const bool ok = scengen::import_command(cl, std::cout, std::cerr, err);
  std::cout.flush();
  return ok ? scengen::ExitStatus::kOk : scengen::ExitStatus::kStopped;
}

}  // namespace

int main(int argc, char** argv) {
  return scengen::run_helper_program(argc, argv, scengen::Action::kImport, "import", import);
}
