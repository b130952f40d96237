#pragma once

// The report page served on the loopback address, 127.0.0.1 only, by one
// thread of its own that polls every socket (epoll), so that no client,
// however many, slow or silent, keeps another waiting:
//   GET /        the latest page, text/html, never cached, sent as it is
//                (no compression: on the loopback it would only cost the
//                time it takes), with its number in a Server-Timing field
//                (`page;desc="3"`) for the page's script;
//   GET /events  server-sent events, never cached: "retry: 1000" at once,
//                a comment every 15 s to notice a closed connection, and
//                at the next page published one "event: reload" with the
//                page's number as its id and data, which ends the
//                response (the page reloads and connects anew). A client
//                that names an older page, by "?page=N" or by the
//                Last-Event-ID it heard last, is told at once;
// and what watch/page_requests.h refuses: a Host not of this machine
// (421), events asked for by another origin (403), any other path or
// method (404), a head that breaks the grammar (400, 414, 505). Every
// answer but the events ends its connection.
//
// A head must come whole within a few seconds of the connection, and an
// answer must make progress within a few more, or the connection is
// dropped. Beyond Limits::max_connections a new connection is answered
// 503 and closed, and beyond Limits::max_streams so is a new events
// request. The stop
// shuts every client socket down: no client delays it.

#include <chrono>
#include <memory>
#include <string>

namespace scengen {

class PageServer {
 public:
  struct Limits {
    std::chrono::milliseconds head{3000};         // for a whole request head
    std::chrono::milliseconds progress{5000};     // for an answer to move on
    std::chrono::milliseconds keep_alive{15000};  // between comments on a stream
    std::chrono::milliseconds linger{1000};       // for a client to close after its answer
    int max_connections = 512;
    int max_streams = 256;
  };

  PageServer();
  explicit PageServer(Limits limits);
  ~PageServer();  // stops
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Takes the port, a free one for 0, and listens: connections wait in the
  // socket's queue until start(). False, with *err ("cannot serve on
  // 127.0.0.1:PORT: why"), when it cannot be had.
  bool bind(int port, std::string* err);
  // The port bound.
  int port() const;
  // Answers requests from now on, in a thread of its own; call after bind.
  void start();
  // `page` is served from now on, and every events connection is told to
  // reload.
  void publish(std::string page);
  // Ends every connection and the server's thread. Idempotent.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scengen
