#include "app/program_frame.h"

#include <cstdio>
#include <exception>

#include "app/command_line.h"

namespace scengen {

int stop_program(const std::string& message) {
  std::fprintf(stderr, "scengen: %s\n", message.c_str());
  return static_cast<int>(ExitStatus::kStopped);
}

int run_framed(int (*body)(int argc, char** argv), int argc, char** argv) {
  try {
    const int status = body(argc, argv);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      return stop_program("cannot write to standard output");
    }
    return status;
  } catch (const std::exception& e) {
    return stop_program(std::string("internal error: ") + e.what());
  } catch (...) {
    return stop_program("internal error");
  }
}

}  // namespace scengen
