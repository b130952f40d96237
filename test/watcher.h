#pragma once

// `scengen watch` left running as a child process in a folder, its stdout
// and stderr in files there (watch.out, watch.err), waited on with a
// patience of 60 s and ended by a signal.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scengen::testing {

// How long a test waits for what a watch should do.
inline constexpr auto kPatience = std::chrono::seconds(60);

class Watcher {
 public:
  // `scengen watch ARGS` started in `cwd`.
  Watcher(const std::filesystem::path& cwd, const std::vector<std::string>& args);
  ~Watcher();  // kills it when it still runs
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  pid_t pid() const { return pid_; }
  std::string err() const;
  std::string out() const;

  // The status lines printed so far.
  int compiles() const;
  // Waits until `done` or the program ends; whether `done`.
  bool wait_until(const std::function<bool()>& done);
  bool wait_for_compiles(int n);
  // The port in "serving the page at http://127.0.0.1:PORT/"; 0 when none.
  int port() const;
  // Sends `signal` and waits for the end: the exit status, or -1 when it
  // ended by a signal or did not end.
  int end_with(int signal);
  // Waits for the end by itself.
  int exit_status();

 private:
  static constexpr int kRunning = -1;
  bool exited();

  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  int status_ = kRunning;
};

}  // namespace scengen::testing
