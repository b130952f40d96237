/*
 * Builds request heads as text, reads them with read_head, and checks what page_request answers.
 * The first table covers the Host and port, the second the Origin rule on /events, and the third
 * the paths, the methods, HEAD, and the page number parsed from the query.
 */
#include "watch/page_requests.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

using Kind = PageRequest::Kind;

// The request of a head's text; its fields follow the request line.
PageRequest asked(const std::string& line, const std::string& fields, int port = 8000) {
  // Each field in `fields` carries its own CR LF; the extra CR LF appended here is the blank line
  // that ends the head. Expecting status 200 means that a malformed test head fails at this point,
  // not later as a wrong refusal.
  const HeadRead read = read_head(line + "\r\n" + fields + "\r\n");
  EXPECT_EQ(read.status, 200) << line;
  return page_request(read.request, port);
}

// Only this machine's names, with the server's own port.
TEST(PageRequests, TheHostMustBeThisMachineAndItsPort) {
  struct Case {
    std::string fields;
    int port;
    int status;  // 0: the page
  };
  // Port 80 is the only case where a bare name passes. A leading zero, a trailing dot, another
  // loopback address, or an empty value are each refused with 421; no Host, or two of them, is
  // 400.
  const Case cases[] = {
      {"Host: 127.0.0.1:8000\r\n", 8000, 0},
      {"Host: localhost:8000\r\n", 8000, 0},
      {"Host: LocalHost:8000\r\n", 8000, 0},
      {"Host: [::1]:8000\r\n", 8000, 0},
      {"Host: 127.0.0.1\r\n", 80, 0},  // a browser leaves the default port out
      {"Host: localhost\r\n", 80, 0},
      {"Host: 127.0.0.1:80\r\n", 80, 0},
      {"Host: 127.0.0.1\r\n", 8000, 421},
      {"Host: localhost\r\n", 8000, 421},
      {"Host: 127.0.0.1:8001\r\n", 8000, 421},
      {"Host: 127.0.0.1:08000\r\n", 8000, 421},
      {"Host: evil.example\r\n", 8000, 421},
      {"Host: evil.example:8000\r\n", 8000, 421},
      {"Host: 127.0.0.2:8000\r\n", 8000, 421},
      {"Host: localhost.:8000\r\n", 8000, 421},
      {"Host: [::1]\r\n", 8000, 421},
      {"Host: \r\n", 8000, 421},
      {"", 8000, 400},
      {"Host: 127.0.0.1:8000\r\nHost: 127.0.0.1:8000\r\n", 8000, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields + " on port " + std::to_string(c.port));
    // Every case asks for /, where no Origin rule applies, so only the Host and the server's port
    // decide the outcome.
    const PageRequest r = asked("GET / HTTP/1.1", c.fields, c.port);
    EXPECT_EQ(r.kind, c.status == 0 ? Kind::kPage : Kind::kRefused);
    EXPECT_EQ(r.status, c.status);
  }
}

// The events go to the page's own origin, or to a client that names none.
TEST(PageRequests, TheEventsOnlyToThePagesOwnOrigin) {
  struct Case {
    std::string fields;
    int status;  // 0: the events
  };
  // The case with two identical Origins is still 403, because of the count check. The last case is
  // 421, not 403, which shows that the Host is judged before the Origin.
  const Case cases[] = {
      {"Host: 127.0.0.1:8000\r\n", 0},
      {"Host: 127.0.0.1:8000\r\nOrigin: http://127.0.0.1:8000\r\n", 0},
      {"Host: localhost:8000\r\nOrigin: http://localhost:8000\r\n", 0},
      {"Host: localhost:8000\r\nOrigin: HTTP://LOCALHOST:8000\r\n", 0},
      {"Host: localhost:8000\r\nOrigin: http://127.0.0.1:8000\r\n", 403},
      {"Host: 127.0.0.1:8000\r\nOrigin: http://evil.example\r\n", 403},
      {"Host: 127.0.0.1:8000\r\nOrigin: https://127.0.0.1:8000\r\n", 403},
      {"Host: 127.0.0.1:8000\r\nOrigin: http://127.0.0.1:8001\r\n", 403},
      {"Host: 127.0.0.1:8000\r\nOrigin: null\r\n", 403},
      {"Host: 127.0.0.1:8000\r\nOrigin: http://127.0.0.1:8000\r\nOrigin: http://127.0.0.1:8000\r\n",
       403},
      {"Host: evil.example:8000\r\nOrigin: http://evil.example:8000\r\n", 421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const PageRequest r = asked("GET /events HTTP/1.1", c.fields);
    EXPECT_EQ(r.kind, c.status == 0 ? Kind::kEvents : Kind::kRefused);
    EXPECT_EQ(r.status, c.status);
  }
  // The page itself is no one's secret from another origin's form or link.
  EXPECT_EQ(asked("GET / HTTP/1.1", "Host: 127.0.0.1:8000\r\nOrigin: http://evil.example\r\n").kind,
            Kind::kPage);
}

TEST(PageRequests, PathsMethodsAndThePageShown) {
  struct Case {
    std::string line;
    Kind kind;
    int status;
    bool head_only;
    uint64_t shown;
  };
  // A page number that is not a plain decimal within range comes back as 0, just like an absent
  // one.
  const Case cases[] = {
      {"GET / HTTP/1.1", Kind::kPage, 0, false, 0},
      {"GET /?x=1 HTTP/1.1", Kind::kPage, 0, false, 0},
      {"HEAD / HTTP/1.1", Kind::kPage, 0, true, 0},
      {"GET /events HTTP/1.1", Kind::kEvents, 0, false, 0},
      {"GET /events?page=12 HTTP/1.1", Kind::kEvents, 0, false, 12},
      {"GET /events?x=1&page=7 HTTP/1.1", Kind::kEvents, 0, false, 7},
      {"GET /events?page=x HTTP/1.1", Kind::kEvents, 0, false, 0},
      {"GET /events?page=-1 HTTP/1.1", Kind::kEvents, 0, false, 0},
      {"GET /events?page=99999999999999999999999 HTTP/1.1", Kind::kEvents, 0, false, 0},
      {"HEAD /events HTTP/1.1", Kind::kEvents, 0, true, 0},
      {"GET /index.html HTTP/1.1", Kind::kRefused, 404, false, 0},
      {"GET /events/x HTTP/1.1", Kind::kRefused, 404, false, 0},
      {"GET //events HTTP/1.1", Kind::kRefused, 404, false, 0},
      {"POST / HTTP/1.1", Kind::kRefused, 404, false, 0},
      {"DELETE /events HTTP/1.1", Kind::kRefused, 404, false, 0},
      {"get / HTTP/1.1", Kind::kRefused, 404, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The Host is fixed to match port 8000 so that only the request line varies between cases.
    const PageRequest r = asked(c.line, "Host: 127.0.0.1:8000\r\n");
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.head_only, c.head_only);
    EXPECT_EQ(r.shown_page, c.shown);
  }
}

}  // namespace
}  // namespace scengen
