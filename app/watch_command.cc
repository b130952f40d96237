#include "app/watch_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/compile_command.h"
#include "app/compile_report.h"
#include "app/console.h"
#include "output/replace_file.h"
#include "report/html_report.h"
#include "report/scenario_report.h"
#include "watch/burst.h"
#include "watch/folder_watch.h"
#include "watch/page_server.h"

namespace scengen {
namespace {

using Clock = std::chrono::steady_clock;

// Home, erase the screen and what scrolled off it.
constexpr char kClearScreen[] = "\x1b[H\x1b[2J\x1b[3J";

// "compilato in 12 ms: 0 errori, 1 avviso".
std::string status_line(int64_t ms, int errors, int warnings) {
  return "compilato in " + std::to_string(ms) + " ms: " + std::to_string(errors) +
         (errors == 1 ? " errore, " : " errori, ") + std::to_string(warnings) +
         (warnings == 1 ? " avviso" : " avvisi");
}

int count_of(const TrackModel& model, Severity severity) {
  int n = 0;
  for (const Diagnostic& d : model.diagnostics) n += d.severity == severity ? 1 : 0;
  return n;
}

// SIGINT and SIGTERM, blocked in this thread and every thread started after,
// and read from a file descriptor instead. They stay blocked when it goes:
// the watch ends then, and one taken but not read would end the program.
class SignalFd {
 public:
  SignalFd() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~SignalFd() {
    if (fd_ >= 0) close(fd_);
  }
  SignalFd(const SignalFd&) = delete;
  SignalFd& operator=(const SignalFd&) = delete;
  int fd() const { return fd_; }
  // Whether a signal was taken.
  bool taken() const {
    signalfd_siginfo info;
    return read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
  }

 private:
  sigset_t set_{};
  int fd_ = -1;
};

class WatchLoop {
 public:
  WatchLoop(const CommandLine& cl, const ScenarioNames& names, Console& console, PageServer* server)
      : cl_(cl), names_(names), console_(console), server_(server) {
    const std::filesystem::path dir = cl.out_dir.value_or(".");
    page_ = cl.output.value_or(dir / (names.scenario_name + "_" + names.train_code + ".html"));
    if (server_) url_ = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
  }

  // The line that names the page's address, printed at the start and, on a
  // terminal, at the top of each clear screen.
  void say_address() {
    if (server_) console_.report("scengen: serving the page at " + url_ + " (Ctrl-C ends)");
  }

  // One compile, its page written and published, its report printed.
  void compile_once() {
    const Clock::time_point start = Clock::now();
    CompiledTexts c;
    std::string stop;  // why the compile stopped, when it did
    const bool compiled = compile_texts(cl_, console_.terminal(), &c, &stop);
    if (compiled) stop = compile_stop_reason(c.result);
    const int64_t ms =
        std::llround(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    const bool fatal = compiled && c.result.end == CompileEnd::kFatal;

    WatchedPage watched;
    watched.live = server_ != nullptr;
    const std::string stop_line = stop.empty() ? "" : "scengen: " + stop + "\n";
    watched.diagnostics =
        (compiled ? rendered_diagnostics(c.result, c.model, RenderOptions{}, {}) : "") + stop_line;
    const int errors = count_of(c.model, Severity::kError) + (fatal || !stop.empty() ? 1 : 0);
    watched.status = status_line(ms, errors, count_of(c.model, Severity::kWarning));

    std::string fault;  // the page could not be drawn or written
    std::string page;
    if (compiled && c.result.end == CompileEnd::kWritten) {
      const std::filesystem::path dir = cl_.out_dir.value_or(".");
      write_scenario_report(dir, names_.scenario_name, names_.train_code, cl_.output, &fault,
                            &watched, &page);
    }
    if (page.empty()) {
      const std::string why = !fault.empty() ? fault
                              : fatal
                                  ? "a final check stopped the compile: no data file was written"
                              : !stop.empty() ? stop
                                              : "the compile wrote no data file to draw";
      page = html_diagnostics_page(title(), watched, why);
      std::string err;
      if (!replace_file(page_, page, &err) && fault.empty()) fault = err;
    }
    if (server_) server_->publish(std::move(page));

    if (console_.terminal()) {
      console_.report_lines(kClearScreen);
      say_address();
      const RenderOptions rendering = console_rendering(true, std::getenv("NO_COLOR"));
      const std::string lines =
          (compiled ? rendered_diagnostics(c.result, c.model, rendering, c.sources) : "") +
          stop_line;
      console_.report_lines(lines);
    } else {
      console_.report_lines(watched.diagnostics);
    }
    if (!fault.empty()) console_.report("scengen: " + fault);
    console_.report(watched.status);
  }

  // A text that is gone, said once on the console and as the page, which
  // would otherwise go on showing a compile of what is no longer there.
  // The compile after the text comes back replaces the page.
  void say_gone(const std::string& text) {
    const std::string line = "scengen: " + text + " is gone; waiting for it to come back";
    WatchedPage watched;
    watched.live = server_ != nullptr;
    watched.status = line;
    std::string page = html_diagnostics_page(title(), watched, text + " is gone");
    std::string fault;
    const bool written = replace_file(page_, page, &fault);
    // Published before the line is printed, as a compile's page is before
    // its status line: whoever reads the line finds the page served.
    if (server_) server_->publish(std::move(page));
    console_.report(line);
    if (!written) console_.report("scengen: " + fault);
  }

 private:
  std::string title() const { return names_.scenario_name + " " + names_.train_code; }

  const CommandLine& cl_;
  const ScenarioNames& names_;
  Console& console_;
  PageServer* server_;
  std::filesystem::path page_;
  std::string url_;
};

// The first text that is not there; empty when both are.
std::string missing_text(const CommandLine& cl) {
  for (const std::string& text : cl.inputs) {
    std::error_code ec;
    if (!std::filesystem::exists(text, ec)) return text;
  }
  return "";
}

}  // namespace

ExitStatus watch_command(const CommandLine& cl, std::string* err) {
  ScenarioNames names;
  if (!resolve_names(cl, &names, err)) return ExitStatus::kStopped;
  // The author's texts are never written: the page may not be one of them.
  for (const std::string& text : cl.inputs) {
    std::error_code ec;
    if (cl.output && std::filesystem::equivalent(*cl.output, text, ec)) {
      *err = "the page " + cl.output->string() + " would replace the input " + text;
      return ExitStatus::kStopped;
    }
  }
  // Before any thread starts, so that every thread inherits the mask and
  // the signals come only through the descriptor. Ignored ones would never
  // reach it (a shell ignores SIGINT for the jobs it starts in the
  // background): they are taken back first. A browser that goes away
  // mid-write is a failed write, not a signal.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  SignalFd signals;
  if (signals.fd() < 0) {
    *err = "cannot take SIGINT and SIGTERM through a signalfd";
    return ExitStatus::kStopped;
  }
  std::signal(SIGPIPE, SIG_IGN);

  // Watching starts before the first compile, so that no save is missed.
  const std::vector<std::filesystem::path> texts(cl.inputs.begin(), cl.inputs.end());
  const std::unique_ptr<FolderWatch> watch = FolderWatch::open(texts, err);
  if (!watch) return ExitStatus::kStopped;
  for (const std::string& text : cl.inputs) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(text, ec)) {
      *err = "cannot watch " + text + ": there is no such file";
      return ExitStatus::kStopped;
    }
  }

  std::optional<PageServer> server;
  if (!cl.no_serve) {
    server.emplace();
    if (!server->bind(cl.port.value_or(0), err)) return ExitStatus::kStopped;
  }
  Console console = Console::for_stderr();
  WatchLoop loop(cl, names, console, server ? &*server : nullptr);
  if (!console.terminal()) loop.say_address();
  loop.compile_once();
  // Requests wait in the socket's queue until the first page is there.
  if (server) server->start();

  Burst burst;
  bool said_gone = false;
  for (;;) {
    int timeout = -1;
    if (const auto due = burst.due()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
      timeout = static_cast<int>(std::max<int64_t>(wait.count(), 0));
    }
    pollfd fds[] = {{signals.fd(), POLLIN, 0}, {watch->fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
      *err = std::string("cannot wait for the folders' events: ") + std::strerror(errno);
      return ExitStatus::kStopped;
    }
    if ((fds[0].revents & POLLIN) && signals.taken()) break;
    if (fds[1].revents & POLLIN) {
      bool touched = false;
      if (!watch->read_events(&touched, err)) return ExitStatus::kStopped;
      if (touched) burst.note(Clock::now());
    }
    if (!burst.take(Clock::now())) continue;
    const std::string missing = missing_text(cl);
    if (missing.empty()) {
      said_gone = false;
      loop.compile_once();
    } else if (!said_gone) {
      said_gone = true;
      loop.say_gone(missing);
    }
  }
  if (server) server->stop();
  return ExitStatus::kOk;
}

}  // namespace scengen
