#include "watch/page_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace scengen {
namespace {

// The page at /, never cached; anything else is not found.
TEST(PageServer, ServesThePagePublishedLastAtTheRootOnly) {
  PageServer server;
  std::string err;
  ASSERT_TRUE(server.bind(0, &err)) << err;
  server.publish("<p>uno</p>");
  server.start();
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(10, 0);
  server.publish("<p>due</p>");
  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<p>due</p>");
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  for (const char* path : {"/Prova_R1.html", "/index.html", "/events/x"}) {
    SCOPED_TRACE(path);
    const auto other = client.Get(path);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
  }
}

// The events of one connection: what came until the server ended it, with
// the Content-Type, after `then` ran once it was open.
struct Heard {
  std::string content_type;
  std::string events;
};
Heard hear_events(const PageServer& server, const httplib::Headers& headers,
                  const std::function<void()>& then) {
  Heard heard;
  std::promise<void> opened;
  std::thread listener([&] {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(30, 0);
    bool first = true;
    client.Get(
        "/events", headers,
        [&](const httplib::Response& r) {
          heard.content_type = r.get_header_value("Content-Type");
          return true;
        },
        [&](const char* data, size_t n) {
          heard.events.append(data, n);
          if (first) opened.set_value();
          first = false;
          return true;
        });
  });
  if (opened.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready) then();
  listener.join();
  return heard;
}

// An events connection hears of the next page published after it opened,
// and ends there; one that comes back with the id it heard last is told at
// once of a page published meanwhile; the server's stop ends the others.
TEST(PageServer, EventsTellOfTheNextPageAndEnd) {
  PageServer server;
  std::string err;
  ASSERT_TRUE(server.bind(0, &err)) << err;
  server.publish("1");
  server.start();

  Heard heard = hear_events(server, {}, [&] { server.publish("2"); });
  EXPECT_EQ(heard.content_type, "text/event-stream");
  EXPECT_EQ(heard.events, "retry: 1000\n\nid: 2\nevent: reload\ndata: 2\n\n");

  server.publish("3");
  heard = hear_events(server, {{"Last-Event-ID", "2"}}, [] {});
  EXPECT_EQ(heard.events, "retry: 1000\n\nid: 3\nevent: reload\ndata: 3\n\n");

  // Up to date, or an id that is no page's: nothing until the stop.
  for (const char* id : {"3", "x", "99"}) {
    SCOPED_TRACE(id);
    PageServer other;
    ASSERT_TRUE(other.bind(0, &err)) << err;
    other.publish("1");
    other.publish("2");
    other.publish("3");
    other.start();
    heard = hear_events(other, {{"Last-Event-ID", id}}, [&] { other.stop(); });
    EXPECT_EQ(heard.events, "retry: 1000\n\n");
  }
}

}  // namespace
}  // namespace scengen
