#include "watch/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

// Whole heads, and heads that break the grammar, each with the status it
// is read with.
TEST(HttpRequest, AHeadIsReadOnlyWhenWholeAndWellFormed) {
  struct Case {
    std::string bytes;
    int status;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8000\r\n\r\n", 200},
      {"GET / HTTP/1.1\nHost: a\n\n", 200},  // LF alone
      {"HEAD /events?page=3 HTTP/1.0\r\n\r\n", 200},
      {"GET / HTTP/1.1\r\nHost: a\r\n", 0},  // not whole yet
      {"GET / HTTP/1.1", 0},
      {"", 0},
      {"\r\n\r\n", 400},                              // no request line
      {"GET / HTTP/1.1 x\r\n\r\n", 400},              // a blank too many
      {"GET  / HTTP/1.1\r\n\r\n", 400},               // no target
      {"GET http://a/ HTTP/1.1\r\n\r\n", 400},        // not a path
      {"GET /\x01 HTTP/1.1\r\n\r\n", 400},            // a control byte
      {"GET /\xc3\xa8 HTTP/1.1\r\n\r\n", 400},        // a byte no URI has
      {"G(T / HTTP/1.1\r\n\r\n", 400},                // no method
      {"GET / HTTP/1.1\r\nHost a\r\n\r\n", 400},      // no colon
      {"GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},    // a blank before it
      {"GET / HTTP/1.1\r\n: a\r\n\r\n", 400},         // no name
      {"GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", 400},  // folded
      {"GET / HTTP/1.1\r\nA: b\x7f\r\n\r\n", 400},    // a control byte
      {"GET / HTTP/1.1\r\nA: b\rc\r\n\r\n", 400},     // a CR inside
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET / HTTP/1.10\r\n\r\n", 400},
      {"GET / http/1.1\r\n\r\n", 400},
      {"GET /" + std::string(kLongestRequestLine, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"GET /" + std::string(kLongestRequestLine, 'a'), 414},  // too long before it ends
      {"GET / HTTP/1.1\r\nA: " + std::string(kLongestHead, 'b') + "\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nA: " + std::string(kLongestHead, 'b'), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 60));
    const HeadRead read = read_head(c.bytes);
    EXPECT_EQ(read.status, c.status);
    if (read.status != 200) {
      EXPECT_EQ(read.request.method, "");
    }
  }
}

TEST(HttpRequest, FieldsKeepTheirOrderWithNamesInLowerCase) {
  const HeadRead read = read_head(
      "GET /events?page=3 HTTP/1.1\r\n"
      "Host:127.0.0.1:8000\r\n"
      "ORIGIN: \t http://localhost:8000 \r\n"
      "X-Empty:\r\n"
      "host: other\r\n"
      "\r\n"
      "bytes after the head");
  ASSERT_EQ(read.status, 200);
  const HttpRequest& r = read.request;
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.target, "/events?page=3");
  EXPECT_EQ(r.version, "HTTP/1.1");
  using Fields = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(r.fields, (Fields{{"host", "127.0.0.1:8000"},
                              {"origin", "http://localhost:8000"},
                              {"x-empty", ""},
                              {"host", "other"}}));
  EXPECT_EQ(r.count("host"), 2u);
  EXPECT_EQ(r.field("host"), "127.0.0.1:8000");
  EXPECT_EQ(r.field("x-empty"), "");
  EXPECT_EQ(r.field("cookie"), std::nullopt);
}

}  // namespace
}  // namespace scengen
