#pragma once

// Headless Chromium driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte, the
// browser reading fd 3 and writing fd 4): one page to open, script to
// evaluate in it, input events to send and screenshots to take.

#include <chrono>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace scengen::testing {

class BrowserSession {
 public:
  using Json = nlohmann::json;
  using Ms = std::chrono::milliseconds;

  // Starts /usr/bin/chromium with a fresh profile in `profile_dir` and a
  // window of `width` × `height`; ok() says whether it answered.
  BrowserSession(const std::filesystem::path& profile_dir, int width, int height);
  ~BrowserSession();
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  bool ok() const { return !session_.empty(); }

  // A command to the page; its result, or null JSON (and *error set to the
  // browser's message or "timed out") when it failed.
  Json command(const std::string& method, Json params, std::string* error = nullptr,
               Ms timeout = Ms(20000));

  // Opens `url` and waits for its load event.
  bool open(const std::string& url);
  // The value of a JavaScript expression in the page; a promise is waited
  // for. Null JSON when it threw.
  Json evaluate(const std::string& expression);
  // Waits until `expression` is true in the page, at most `timeout`.
  bool wait_for(const std::string& expression, Ms timeout = Ms(10000));
  // The page's console messages, uncaught exceptions and the browser's
  // log entries about it (a script or connection its policy blocked) so far.
  const std::vector<std::string>& console() const { return console_; }

 private:
  bool send(const Json& message);
  bool receive(Ms timeout);  // one message into events_ or responses_

  int pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::string session_;
  std::deque<Json> messages_;
  std::vector<std::string> console_;
};

}  // namespace scengen::testing
