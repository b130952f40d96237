#pragma once

// Headless Chromium driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte, the
// browser reading fd 3 and writing fd 4): pages to open in tabs of one
// window, script to evaluate in them, input events to send and
// screenshots to take.

#include <chrono>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scengen::testing {

class BrowserSession {
 public:
  using Json = nlohmann::json;
  using Ms = std::chrono::milliseconds;
  using Clock = std::chrono::steady_clock;

  // Starts /usr/bin/chromium with a fresh profile in `profile_dir` and a
  // window of `width` × `height` holding one tab, tab 0; ok() says whether
  // it answered.
  BrowserSession(const std::filesystem::path& profile_dir, int width, int height);
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  bool ok() const { return !tabs_.empty(); }

  // A command to the tab in use; its result, or null JSON (and *error set
  // to the browser's message or "timed out") when it failed.
  Json command(const std::string& method, Json params, std::string* error = nullptr,
               Ms timeout = Ms(20000));

  // Opens `url` in the tab in use and waits for its load event.
  bool open(const std::string& url);
  // Reloads the tab in use (Page.reload) and waits for its load event.
  bool reload();
  // Opens `url` in a new tab behind the one shown, as a middle click does,
  // and waits for its load event: the tab's number, or -1 when it did not
  // load within 20 s. The tab in use stays the same.
  int open_behind(const std::string& url);
  // Tab `tab` is the one the calls here talk to from now on; with `show`,
  // it is also brought to the front, and the tab shown before is hidden.
  bool use_tab(int tab, bool show);
  int tabs() const { return static_cast<int>(tabs_.size()); }

  // The load events of the tab in use so far, and when the last one
  // reached this process.
  int loads() const { return tabs_[current_].loads; }
  Clock::time_point last_load() const { return tabs_[current_].last_load; }
  // Waits until the tab in use has had `n` load events, at most `timeout`.
  bool wait_for_loads(int n, Ms timeout = Ms(20000));

  // The value of a JavaScript expression in the tab in use; a promise is
  // waited for. Null JSON when it threw.
  Json evaluate(const std::string& expression);
  // Waits until `expression` is true in the tab in use, at most `timeout`.
  bool wait_for(const std::string& expression, Ms timeout = Ms(10000));
  // The console messages of every tab, their uncaught exceptions and the
  // browser's log entries about them (a script or connection a policy
  // blocked) so far.
  const std::vector<std::string>& console() const { return console_; }

 private:
  struct Tab {
    std::string target;
    std::string session;
    int loads = 0;
    Clock::time_point last_load;
  };

  // A command to `session`, or to the browser itself when it is empty.
  Json call(const std::string& session, const std::string& method, Json params, std::string* error,
            Ms timeout);
  // Attaches to the page `target` and asks for its events: a new tab.
  bool attach(const std::string& target);
  bool send(const Json& message);
  bool receive(Ms timeout);  // one message into messages_

  int pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::vector<Tab> tabs_;
  int current_ = 0;
  std::deque<Json> messages_;
  std::vector<std::string> console_;
};

}  // namespace scengen::testing
