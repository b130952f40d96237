#include "watch/page_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test/raw_http.h"

namespace scengen {
namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;
using testing::get;
using testing::RawConnection;
using testing::split_answer;

int64_t ms_since(Clock::time_point start) {
  return std::chrono::duration_cast<Ms>(Clock::now() - start).count();
}

// A server on a free port, serving `page`, with `limits`.
std::unique_ptr<PageServer> serving(const std::string& page, PageServer::Limits limits = {}) {
  auto server = std::make_unique<PageServer>(limits);
  std::string err;
  EXPECT_TRUE(server->bind(0, &err)) << err;
  server->publish(page);
  server->start();
  return server;
}

// The page and the refusals, byte for byte.
TEST(PageServer, AnswersByteForByte) {
  PageServer server;
  std::string err;
  ASSERT_TRUE(server.bind(0, &err)) << err;
  server.publish("<p>uno</p>");
  server.start();
  server.publish("<p>due</p>");
  const int port = server.port();
  EXPECT_EQ(get(port, "/"),
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "Content-Length: 10\r\n"
            "Cache-Control: no-store\r\n"
            "Server-Timing: page;desc=\"2\"\r\n"  // the page's number, for its script
            "Connection: close\r\n"
            "\r\n"
            "<p>due</p>");
  const auto refused = [](const std::string& status) {
    const std::string body = status + "\n";
    return "HTTP/1.1 " + status +
           "\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " +
           std::to_string(body.size()) +
           "\r\n"
           "Cache-Control: no-store\r\n"
           "Connection: close\r\n"
           "\r\n" +
           body;
  };
  struct Case {
    std::string request;
    std::string answer;
  };
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  const Case cases[] = {
      {"GET /index.html HTTP/1.1\r\n" + host + "\r\n", refused("404 Not Found")},
      {"GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", refused("421 Misdirected Request")},
      {"GET /events HTTP/1.1\r\n" + host + "Origin: http://evil.example\r\n\r\n",
       refused("403 Forbidden")},
      {"GET / HTTP/1.1\r\n\r\n", refused("400 Bad Request")},
      {"GET / HTTP/2.0\r\n\r\n", refused("505 HTTP Version Not Supported")},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", refused("414 URI Too Long")},
      {"GET / HTTP/1.1\r\n" + host + "X: " + std::string(20000, 'b') + "\r\n\r\n",
       refused("400 Bad Request")},
      // A body it does not read: the answer still comes whole, not reset.
      {"POST / HTTP/1.1\r\n" + host + "Content-Length: 100000\r\n\r\n" + std::string(100000, 'c'),
       refused("404 Not Found")},
      {"HEAD / HTTP/1.1\r\n" + host + "\r\n",
       "HTTP/1.1 200 OK\r\n"
       "Content-Type: text/html; charset=utf-8\r\n"
       "Content-Length: 10\r\n"
       "Cache-Control: no-store\r\n"
       "Server-Timing: page;desc=\"2\"\r\n"
       "Connection: close\r\n"
       "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 60));
    RawConnection client(port);
    ASSERT_TRUE(client.send(c.request));
    EXPECT_EQ(client.read_to_end(Ms(10000)), c.answer);
  }
}

// The page goes as it is, whatever encodings the client offers: on the
// loopback, compressing it would only cost time.
TEST(PageServer, ThePageGoesPlainWhateverTheClientAccepts) {
  const std::string page = std::string(300000, 'x') + "<p>fine</p>";
  const auto server = serving(page);
  for (const char* accepted : {"br", "gzip, deflate, br", "identity", ""}) {
    SCOPED_TRACE(accepted);
    httplib::Client client("127.0.0.1", server->port());
    httplib::Headers headers;
    if (*accepted) headers.emplace("Accept-Encoding", accepted);
    const auto res = client.Get("/", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_FALSE(res->has_header("Content-Encoding"));
    EXPECT_EQ(res->body, page);
  }
}

// The events of one connection: what came until the server ended it,
// after `then` ran once it was open.
std::string hear_events(int port, const std::string& target, const std::string& fields,
                        const std::function<void()>& then) {
  RawConnection c(port);
  c.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
         fields + "\r\n");
  std::string heard = c.read_some(Ms(10000));
  then();
  heard += c.read_to_end(Ms(10000));
  return split_answer(heard).body;
}

// An events connection hears of the next page published after it opened,
// and ends there; one that names an older page, by its query or by the
// last event it heard, is told at once; the server's stop ends the others.
TEST(PageServer, EventsTellOfTheNextPageAndEnd) {
  const auto server = serving("1");
  const int port = server->port();
  RawConnection c(port);
  c.send("GET /events?page=1&x HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
  EXPECT_EQ(c.read_some(Ms(10000)),
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: text/event-stream\r\n"
            "Cache-Control: no-store\r\n"
            "Connection: close\r\n"
            "\r\n"
            "retry: 1000\n\n");
  server->publish("2");
  EXPECT_EQ(c.read_to_end(Ms(10000)), "id: 2\nevent: reload\ndata: 2\n\n");

  server->publish("3");
  for (const auto& [target, fields] : std::vector<std::pair<std::string, std::string>>{
           {"/events?page=2", ""},
           {"/events", "Last-Event-ID: 2\r\n"},
           {"/events?page=1", "Last-Event-ID: 2\r\n"}}) {
    SCOPED_TRACE(target + " " + fields);
    EXPECT_EQ(hear_events(port, target, fields, [] {}),
              "retry: 1000\n\nid: 3\nevent: reload\ndata: 3\n\n");
  }
}

// Up to date, or an id that is no page's: nothing until the stop.
TEST(PageServer, EventsOfAPageUpToDateWaitForTheNext) {
  for (const char* fields :
       {"", "Last-Event-ID: 3\r\n", "Last-Event-ID: x\r\n", "Last-Event-ID: 99\r\n"}) {
    SCOPED_TRACE(fields);
    PageServer server;
    std::string err;
    ASSERT_TRUE(server.bind(0, &err)) << err;
    server.publish("1");
    server.publish("2");
    server.publish("3");
    server.start();
    EXPECT_EQ(hear_events(server.port(), "/events?page=3", fields, [&] { server.stop(); }),
              "retry: 1000\n\n");
  }
}

// Hundreds of open event streams, slow clients and clients of another
// origin do not keep a fresh client waiting; the stop ends them all at
// once.
TEST(PageServer, NoClientKeepsAnotherWaiting) {
  const auto server = serving(std::string(500000, 'p'));
  const int port = server->port();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  std::vector<RawConnection> held;
  for (int i = 0; i < 200; ++i) {
    held.emplace_back(port);
    ASSERT_TRUE(held.back().send("GET /events HTTP/1.1\r\n" + host + "\r\n"));
  }
  // Each has heard its first event: all 200 are open streams.
  for (RawConnection& c : held) ASSERT_NE(c.read_some(Ms(10000)), "");
  // Slow ones, a byte at a time; silent ones; one that never reads its page.
  for (int i = 0; i < 16; ++i) {
    held.emplace_back(port);
    held.back().send("G");
  }
  for (int i = 0; i < 16; ++i) held.emplace_back(port);
  held.emplace_back(port);
  held.back().send("GET / HTTP/1.1\r\n" + host + "\r\n");
  std::atomic<bool> done{false};
  std::thread others([&] {
    // Another origin's page asking for the events again and again.
    while (!done) {
      const std::string refused =
          get(port, "/events", "Origin: http://evil.example\r\nAccept: text/event-stream\r\n");
      EXPECT_EQ(refused.substr(0, 22), "HTTP/1.1 403 Forbidden");
    }
  });
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    const std::string page = get(port, "/");
    const int64_t ms = ms_since(start);
    EXPECT_EQ(split_answer(page).body.size(), 500000u);
    EXPECT_LT(ms, 1000) << "a fresh GET / took " << ms << " ms";
  }
  done = true;
  others.join();
  const Clock::time_point start = Clock::now();
  server->stop();
  const int64_t ms = ms_since(start);
  EXPECT_LT(ms, 1000) << "the stop took " << ms << " ms";
  // Each connection is ended.
  for (RawConnection& c : held) {
    bool closed = false;
    c.read_to_end(Ms(5000), &closed);
    EXPECT_TRUE(closed);
  }
}

// A client that does not send its head whole in time is dropped, however
// slowly it keeps sending; one that never reads its answer is dropped once
// the answer stalls.
TEST(PageServer, SlowAndSilentClientsAreDropped) {
  PageServer::Limits limits;
  limits.head = Ms(300);
  limits.progress = Ms(300);
  const auto server = serving(std::string(20 << 20, 'p'), limits);
  const int port = server->port();
  RawConnection silent(port), slow(port), not_reading(port);
  ASSERT_TRUE(
      not_reading.send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n"));
  const Clock::time_point start = Clock::now();
  const std::string request = "GET / HTTP/1.1\r\n";
  for (size_t i = 0; i < request.size() && slow.send(request.substr(i, 1)); ++i) {
    std::this_thread::sleep_for(Ms(50));
  }
  bool closed = false;
  EXPECT_EQ(slow.read_to_end(Ms(5000), &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(silent.read_to_end(Ms(5000), &closed), "");
  EXPECT_TRUE(closed);
  const int64_t ms = ms_since(start);
  EXPECT_GE(ms, 300);
  EXPECT_LT(ms, 3000);
  // The one that did not read: its connection is closed well before the
  // page's 20 MB could have gone.
  std::this_thread::sleep_for(Ms(1000));
  const std::string got = not_reading.read_to_end(Ms(5000), &closed);
  EXPECT_TRUE(closed);
  EXPECT_LT(got.size(), 20u << 20);
}

// Beyond its caps the server says it is busy: a connection too many, and
// an events stream too many.
TEST(PageServer, ConnectionsAndStreamsBeyondTheCapAreBusy) {
  PageServer::Limits limits;
  limits.max_connections = 4;
  limits.max_streams = 2;
  const auto server = serving("pagina", limits);
  const int port = server->port();
  const std::string busy = "HTTP/1.1 503 Service Unavailable\r\n";
  const std::string events =
      "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  std::vector<RawConnection> held;
  for (int i = 0; i < 2; ++i) {
    held.emplace_back(port);
    held.back().send(events);
    ASSERT_EQ(held.back().read_some(Ms(5000)).substr(0, 17), "HTTP/1.1 200 OK\r\n");
  }
  {
    RawConnection third(port);
    third.send(events);
    EXPECT_EQ(third.read_to_end(Ms(5000)).substr(0, busy.size()), busy);
  }
  held.emplace_back(port);
  held.emplace_back(port);
  // Four connections now: the fifth is busy, and is answered at once.
  std::this_thread::sleep_for(Ms(100));
  RawConnection fifth(port);
  EXPECT_EQ(fifth.read_to_end(Ms(5000)).substr(0, busy.size()), busy);
  // One stream gone: there is room again.
  held.erase(held.begin());
  std::this_thread::sleep_for(Ms(100));
  EXPECT_EQ(split_answer(get(port, "/")).body, "pagina");
}

// With no descriptor to spare, the server leaves the waiting connections in
// the queue rather than spin on them, and takes them once it can.
TEST(PageServer, OutOfDescriptorsItWaitsAndGoesOn) {
  const auto server = serving("pagina");
  const int port = server->port();
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // Every descriptor this process may have is taken.
  rlimit low = limit;
  low.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd = dup(2); fd >= 0; fd = dup(2)) taken.push_back(fd);
  // Connections from another process, which has descriptors of its own.
  const pid_t client = fork();
  if (client == 0) {
    for (const int fd : taken) close(fd);
    for (int i = 0; i < 8; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    pause();
    _exit(0);
  }
  // The process's CPU time while the test's thread sleeps: the server's.
  const auto cpu_ms = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
  };
  std::this_thread::sleep_for(Ms(100));
  const auto before = cpu_ms();
  std::this_thread::sleep_for(Ms(500));
  const auto spent = cpu_ms() - before;
  for (const int fd : taken) close(fd);
  EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  kill(client, SIGKILL);
  waitpid(client, nullptr, 0);
  EXPECT_LT(spent, 250) << "ms of CPU in half a second";
  EXPECT_EQ(split_answer(get(port, "/")).body, "pagina");
}

}  // namespace
}  // namespace scengen
