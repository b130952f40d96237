#include "watch/page_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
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

// An events connection hears of each page published after it opened, and
// ends when the server stops.
TEST(PageServer, EventsTellOfEachPageAndEndWithTheServer) {
  PageServer server;
  std::string err;
  ASSERT_TRUE(server.bind(0, &err)) << err;
  server.publish("1");
  server.start();

  std::promise<void> opened, told;
  std::string events, content_type;
  std::thread listener([&] {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(30, 0);
    bool first = true, reloaded = false;
    const auto res = client.Get(
        "/events",
        [&](const httplib::Response& r) {
          content_type = r.get_header_value("Content-Type");
          return true;
        },
        [&](const char* data, size_t n) {
          events.append(data, n);
          if (first) opened.set_value();
          if (!reloaded && events.find("data: 3\n\n") != std::string::npos) {
            reloaded = true;
            told.set_value();
          }
          first = false;
          return true;
        });
    (void)res;
  });
  ASSERT_EQ(opened.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  server.publish("2");
  server.publish("3");
  // Each publish wakes the connection; the second may come before the first
  // is sent, and then one event tells of both.
  told.get_future().wait_for(std::chrono::seconds(30));
  server.stop();
  listener.join();
  EXPECT_EQ(content_type, "text/event-stream");
  EXPECT_EQ(events.rfind("retry: 1000\n\n", 0), 0u) << events;
  EXPECT_NE(events.find("event: reload\ndata: 3\n\n"), std::string::npos) << events;
  EXPECT_EQ(events.find("data: 1\n"), std::string::npos) << "a page published before it opened";
}

}  // namespace
}  // namespace scengen
