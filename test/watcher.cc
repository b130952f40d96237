/*
 * Runs scengen watch in a forked child whose stdout and stderr go to files in its folder, and
 * learns its state by reading those files and by non-blocking waits. Once waitpid reports the
 * child, its raw status is kept in status_; exited must be called before status_ is read. The
 * destructor kills the child only while no status has been taken.
 */
#include "test/watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "test/temp_dir.h"

namespace scengen::testing {

Watcher::Watcher(const std::filesystem::path& cwd, const std::vector<std::string>& args)
    : out_(cwd / "watch.out"), err_(cwd / "watch.err") {
  // In the child, a failed chdir or execv ends it with 127, as a shell reports a program it cannot
  // start.
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // argv holds the executable path, the subcommand, the caller's args, and the null pointer
    // execv needs at the end.
    std::vector<char*> argv = {const_cast<char*>(SCENGEN_EXE), const_cast<char*>("watch")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SCENGEN_EXE, argv.data());
    _exit(127);
  }
}

Watcher::~Watcher() {
  if (pid_ > 0 && status_ == kRunning) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string Watcher::err() const { return read_file(err_); }
std::string Watcher::out() const { return read_file(out_); }

int Watcher::compiles() const {
  const std::string e = err();
  int n = 0;
  // Each occurrence of the marker in stderr counts as one compile; the search resumes one byte
  // past the last hit.
  for (size_t at = e.find("compilato in "); at != std::string::npos;
       at = e.find("compilato in ", at + 1)) {
    ++n;
  }
  return n;
}

bool Watcher::wait_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    // Once the child has ended, done is asked one last time, since the files it left can no longer
    // change.
    if (exited()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool Watcher::wait_for_compiles(int n) {
  return wait_until([&] { return compiles() >= n; });
}

int Watcher::port() const {
  const std::string e = err();
  const std::string mark = "http://127.0.0.1:";
  const size_t at = e.find(mark);
  return at == std::string::npos ? 0 : std::atoi(e.c_str() + at + mark.size());
}

int Watcher::end_with(int signal) {
  kill(pid_, signal);
  // A condition that is never true makes this a wait of up to kPatience for the child to end.
  wait_until([] { return false; });
  return exited() && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int Watcher::exit_status() {
  wait_until([] { return false; });
  return exited() && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool Watcher::exited() {
  if (status_ != kRunning) return true;
  int raw = 0;
  // With WNOHANG, waitpid returns 0 while the child runs; the raw status is kept once, because the
  // child can be reaped only once.
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  status_ = raw;
  return true;
}

}  // namespace scengen::testing
