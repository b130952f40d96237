#pragma once

// The report page served on the loopback address, 127.0.0.1 only, by
// cpp-httplib in threads of its own:
//   GET /        the latest page, text/html, never cached;
//   GET /events  server-sent events: "retry: 1000" at once, a comment
//                every 15 s to notice a closed connection, and at the
//                next page published one "event: reload" with the page's
//                number as its id and data, which ends the response (the
//                page reloads and connects anew). A client that reconnects
//                with a Last-Event-ID older than the page is told at once;
// and 404 for anything else. Each connection takes a thread of a pool of 16.

#include <memory>
#include <string>

namespace scengen {

class PageServer {
 public:
  PageServer();
  ~PageServer();  // stops
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Takes the port, a free one for 0. False, with *err ("cannot serve on
  // 127.0.0.1:PORT: why"), when it cannot be had.
  bool bind(int port, std::string* err);
  // The port bound.
  int port() const;
  // Answers requests from now on, in threads of its own; call after bind.
  void start();
  // `page` is served from now on, and every events connection is told to
  // reload.
  void publish(std::string page);
  // Ends the events connections and the server's threads. Idempotent.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scengen
