// scengen: writes the carried scenario Tolvo - Sarmaleonte, train 31474, and
// compiles it into the files the simulator loads; compiles an author's own
// texts and decodes compiled files. See --help.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_frame.h"
#include "app/run_window.h"
#include "app/subcommands.h"
#include "compiler/path_text.h"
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

#ifdef _WIN32

// The command line in UTF-16, as Windows has it, then in UTF-8 as the rest
// of the program takes it: names with letters beyond the code page's stay
// what they are.
int wmain(int argc, wchar_t** wargv) {
  if (argc > 1 && scengen::built_for_window_subsystem()) scengen::attach_caller_console();
  // What the program prints is the same bytes as on Linux: a line ends in
  // LF alone, which a console shows as a new line too, and which JSON lines
  // and the language server's messages need.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) words.push_back(scengen::utf8_of(std::filesystem::path(wargv[i])));
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return scengen::run_framed(real_main, argc, argv.data());
}

#else

int main(int argc, char** argv) { return scengen::run_framed(real_main, argc, argv); }

#endif
