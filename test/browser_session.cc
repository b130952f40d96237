/*
 * Runs a headless Chromium as a child process and speaks the DevTools protocol to it over two
 * pipes, with NUL-ended JSON each way. Every command goes through call(), which stamps it with a
 * fresh id, sends it and pumps receive() until the answer with that id turns up. receive() takes
 * one message at a time: it queues answers in messages_ and folds events into the per-tab load
 * counts and the console lines as they pass. Tabs are flattened sessions added by attach(), and
 * command() and the load waits act on tabs_[current_], so a tab must be attached first.
 */
#include "test/browser_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace scengen::testing {

BrowserSession::BrowserSession(const std::filesystem::path& profile_dir, int width, int height) {
  int to[2], from[2];
  if (pipe(to) != 0) return;
  // When either pipe cannot be made the constructor returns with no tab, so ok() is false; the
  // first pipe's ends are closed so they do not leak.
  if (pipe(from) != 0) {
    close(to[0]);
    close(to[1]);
    return;
  }
  const std::string profile = "--user-data-dir=" + profile_dir.string();
  const std::string window =
      "--window-size=" + std::to_string(width) + "," + std::to_string(height);
  pid_ = fork();
  if (pid_ == 0) {
    // The browser reads fd 3 and writes fd 4.
    dup2(to[0], 3);
    dup2(from[1], 4);
    // Only fds above 4 are closed, because an end that already sits at 3 or 4 is now the browser's
    // own fd.
    for (int fd : {to[0], to[1], from[0], from[1]}) {
      if (fd > 4) close(fd);
    }
    // The browser's output and errors go to /dev/null, away from the test's console.
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execl("/usr/bin/chromium", "chromium", "--headless", "--no-sandbox", "--disable-gpu",
          "--disable-quic", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync", "--hide-scrollbars",
          "--remote-debugging-pipe", profile.c_str(), window.c_str(), "about:blank",
          static_cast<char*>(nullptr));
    // This is reached only when execl fails. _exit ends the child without flushing the stdio
    // buffers it copied from the parent, and 127 is the shell's code for a command that could not
    // be run.
    _exit(127);
  }
  // The parent keeps the write end of the first pipe and the read end of the second, and closes
  // the child's ends.
  close(to[0]);
  close(from[1]);
  to_browser_ = to[1];
  from_browser_ = from[0];
  // With SIGPIPE ignored, a write to a browser that has exited fails with EPIPE, which send()
  // reports as false, instead of ending the test process.
  signal(SIGPIPE, SIG_IGN);

  // The tab the browser opened.
  const Json targets = call("", "Target.getTargets", Json::object(), nullptr, Ms(20000));
  if (!targets.is_object()) return;
  // Only the first target of type page is attached; with none, tabs_ stays empty.
  for (const Json& t : targets["targetInfos"]) {
    if (t["type"] == "page") {
      attach(t["targetId"]);
      return;
    }
  }
}

bool BrowserSession::attach(const std::string& target) {
  // With flatten, the session's messages travel on this same pipe marked with its sessionId, which
  // receive() matches against each tab's session.
  const Json attached = call("", "Target.attachToTarget", {{"targetId", target}, {"flatten", true}},
                             nullptr, Ms(20000));
  if (!attached.is_object() || !attached.contains("sessionId")) return false;
  const std::string session = attached["sessionId"];
  // The domains are enabled before the tab is added, so a failure leaves tabs_ untouched.
  // Page.enable is what makes Page.loadEventFired arrive for the load counts.
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable"}) {
    if (call(session, domain, Json::object(), nullptr, Ms(20000)).is_null()) return false;
  }
  // The new tab's number is its index, tabs() - 1, which open_behind() relies on.
  tabs_.push_back({target, session, 0, Clock::time_point()});
  return true;
}

BrowserSession::~BrowserSession() {
  if (to_browser_ >= 0) {
    // Browser.close is sent without waiting for its answer.
    send({{"id", next_id_++}, {"method", "Browser.close"}});
    close(to_browser_);
  }
  if (pid_ > 0) {
    // The child is polled every 20 ms for up to 10 s; after that it is killed and waited for, so
    // it is always reaped.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (from_browser_ >= 0) close(from_browser_);
}

bool BrowserSession::send(const Json& message) {
  // The protocol frames each message as its JSON text followed by one NUL byte. The loop resends
  // the rest after a short write and returns false on a failed write.
  std::string bytes = message.dump();
  bytes += '\0';
  std::string_view left = bytes;
  while (!left.empty()) {
    const ssize_t n = write(to_browser_, left.data(), left.size());
    if (n <= 0) return false;
    left.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Returns true after handling exactly one complete message of any kind. Returns false when none
// arrives before the deadline, or when the pipe fails or closes. Bytes past the first NUL stay in
// buffer_ for the next call.
bool BrowserSession::receive(Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      // Parsing without exceptions gives a discarded value for malformed text, which is dropped so
      // the next message can be tried.
      Json message = Json::parse(buffer_.substr(0, end), nullptr, false);
      buffer_.erase(0, end + 1);
      if (message.is_discarded()) continue;
      // Responses wait for their command; of the events, the console
      // output, the exceptions and the load events are kept as they come.
      if (message.contains("id")) {
        messages_.push_back(std::move(message));
        return true;
      }
      const std::string method = message.value("method", "");
      if (method == "Page.loadEventFired") {
        for (Tab& tab : tabs_) {
          // A load event is credited only to the tab whose session sent it.
          if (tab.session == message.value("sessionId", "")) {
            ++tab.loads;
            tab.last_load = Clock::now();
          }
        }
      } else if (method == "Runtime.consoleAPICalled") {
        // For example, console.log(1, "a") gives log: 1 "a"; an argument with no value field
        // prints as null.
        std::string line = message["params"].value("type", "") + ":";
        for (const Json& a : message["params"]["args"])
          line += " " + a.value("value", Json()).dump();
        console_.push_back(line);
      } else if (method == "Log.entryAdded") {
        // What the browser says of the page itself: a blocked script or
        // connection, a failed load.
        const Json& entry = message["params"]["entry"];
        console_.push_back(entry.value("level", "") + ": " + entry.value("text", ""));
      } else if (method == "Runtime.exceptionThrown") {
        console_.push_back("exception: " + message["params"]["exceptionDetails"].dump());
      }
      return true;
    }
    // The pipe is read only when no whole message is buffered. With a zero timeout, only messages
    // already in buffer_ are handled.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{from_browser_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    // A read may end in the middle of a message or hold several; the loop splits them at the NULs.
    char chunk[65536];
    const ssize_t n = read(from_browser_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

BrowserSession::Json BrowserSession::command(const std::string& method, Json params,
                                             std::string* error, Ms timeout) {
  // Needs an attached tab (ok() true); with none, tabs_[current_] is out of range.
  return call(tabs_[current_].session, method, std::move(params), error, timeout);
}

BrowserSession::Json BrowserSession::call(const std::string& session, const std::string& method,
                                          Json params, std::string* error, Ms timeout) {
  // Ids rise from 1 across all sessions, so an answer is matched by its id alone.
  const int id = next_id_++;
  Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!session.empty()) message["sessionId"] = session;
  if (!send(message)) {
    if (error) *error = "the browser is gone";
    return nullptr;
  }
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Answers to other commands may wait in messages_; only the one with this id is taken.
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
      if (it->value("id", -1) != id) continue;
      Json answer = std::move(*it);
      messages_.erase(it);
      if (answer.contains("error")) {
        if (error) *error = answer["error"].dump();
        return nullptr;
      }
      return answer["result"];
    }
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now());
    // Each receive() handles one message, answer or event, and then the queue is searched again,
    // until the deadline.
    if (left.count() <= 0 || !receive(left)) {
      if (error) *error = "timed out";
      return nullptr;
    }
  }
}

bool BrowserSession::open(const std::string& url) {
  // The count is taken before navigating, so a load that fires during the command's own round trip
  // still counts. For example, with 2 loads so far it waits for the third.
  const int before = loads();
  return !command("Page.navigate", {{"url", url}}).is_null() && wait_for_loads(before + 1);
}

bool BrowserSession::reload() {
  const int before = loads();
  return !command("Page.reload", Json::object()).is_null() && wait_for_loads(before + 1);
}

int BrowserSession::open_behind(const std::string& url) {
  // Made blank and attached first, so that no load event comes before the
  // session listens for it.
  const Json made = call("", "Target.createTarget", {{"url", "about:blank"}, {"background", true}},
                         nullptr, Ms(20000));
  // Returns -1 when the tab cannot be made or attached. An attached tab stays in tabs_ even if its
  // page then fails to load.
  if (!made.is_object() || !attach(made["targetId"])) return -1;
  const int in_use = current_;
  // The new tab is in use only for open(); the previous one is restored whether or not the page
  // loaded.
  const int tab = current_ = tabs() - 1;
  const bool loaded = open(url);
  current_ = in_use;
  return loaded ? tab : -1;
}

bool BrowserSession::use_tab(int tab, bool show) {
  if (tab < 0 || tab >= tabs()) return false;
  current_ = tab;
  // Without show, only later calls change target, and nothing is sent to the browser.
  return !show ||
         !call("", "Target.activateTarget", {{"targetId", tabs_[tab].target}}, nullptr, Ms(20000))
              .is_null();
}

bool BrowserSession::wait_for_loads(int n, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  // Events for every tab are read while waiting, so other tabs' loads and console lines keep being
  // recorded.
  while (loads() < n) {
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now());
    if (left.count() <= 0 || !receive(left)) return false;
  }
  return true;
}

BrowserSession::Json BrowserSession::evaluate(const std::string& expression) {
  const Json r =
      command("Runtime.evaluate",
              {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
  // A thrown expression gives null, as a failed command does. A result without a value field, such
  // as undefined, also gives null.
  if (!r.is_object() || r.contains("exceptionDetails")) return nullptr;
  return r["result"].value("value", Json());
}

bool BrowserSession::wait_for(const std::string& expression, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Boolean() turns any truthy value into true, and only JSON true is accepted, so a throw or a
    // failed command just means another try after 50 ms.
    if (evaluate("Boolean(" + expression + ")") == true) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Events that came meanwhile are read, so the pipe never fills.
    while (receive(Ms(0))) {
    }
  }
  return false;
}

}  // namespace scengen::testing
