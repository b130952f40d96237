/*
 * Wraps each program's main so that it ends with an exit status rather than a crash. run_framed
 * calls the body, turns any thrown exception into one stderr line and the stop status, and checks
 * stdout after the body returns. run_helper_program builds on it for a helper process: it parses
 * the arguments after the program name, refuses any action but its own, then calls run.
 */
#include "app/program_frame.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "app/command_line.h"

namespace scengen {

int stop_program(const std::string& message) {
  std::fprintf(stderr, "scengen: %s\n", message.c_str());
  return static_cast<int>(ExitStatus::kStopped);
}

int run_framed(const std::function<int(int argc, char** argv)>& body, int argc, char** argv) {
  try {
    const int status = body(argc, argv);
    // The flush comes after the body so that a write error still buffered in stdout is seen before
    // the status is returned.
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

int run_helper_program(int argc, char** argv, Action action, const char* name,
                       ExitStatus (*run)(const CommandLine& cl, std::string* err)) {
  return run_framed(
      [&](int n, char** args) {
        // Skips argv[0], the program name, when there is one; with argc 0 the range is empty.
        const std::vector<std::string> words(args + (n > 0 ? 1 : 0), args + n);
        CommandLine cl;
        std::string err;
        if (!parse_command_line(words, &cl, &err)) {
          return stop_program(err + " (see scengen --help)");
        }
        if (cl.action != action) {
          return stop_program(std::string("scengen-") + name + " runs `scengen " + name + "` only");
        }
        const ExitStatus status = run(cl, &err);
        // A non-empty err takes precedence over the returned status.
        if (!err.empty()) return stop_program(err);
        return static_cast<int>(status);
      },
      argc, argv);
}

}  // namespace scengen
