/*
 * Turns a request head that has been read whole into what the server should answer. The checks run
 * in a fixed order: a single Host naming this machine and port, then the method and path, then,
 * for /events only, the Origin and the page number from the query. So a foreign Host is 421 even
 * on an unknown path, and the page itself is served whatever Origin came with it.
 */
#include "watch/page_requests.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace scengen {
namespace {

// Folds only ASCII letters, so bytes from 0x80 up must match exactly.
bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto low = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
           return low(x) == low(y);
         });
}

bool this_machine(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  for (const std::string_view name : {"127.0.0.1", "localhost", "[::1]"}) {
    if (same_letters(host, std::string(name) + suffix)) return true;
    if (port == 80 && same_letters(host, name)) return true;
  }
  return false;
}

// "page=N" among the query's parameters: N, or 0 when absent or no number.
uint64_t shown_page(std::string_view query) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view param = query.substr(0, amp);
    // Only the first "page=" parameter counts. Values such as "-1", "12x", an empty value, or one
    // past the range of uint64_t make from_chars fail or stop early, so they give 0.
    if (param.substr(0, 5) == "page=") {
      const std::string_view digits = param.substr(5);
      uint64_t n = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return 0;
}

PageRequest refused(int status) {
  PageRequest r;
  r.status = status;
  return r;
}

}  // namespace

PageRequest page_request(const HttpRequest& request, int port) {
  // Both a missing Host and a repeated one are 400, which also guarantees that field("host") below
  // has a value.
  if (request.count("host") != 1) return refused(400);
  const std::string_view host = *request.field("host");
  if (!this_machine(host, port)) return refused(421);

  const std::string_view target = request.target;
  const size_t question = target.find('?');
  const std::string_view path = target.substr(0, question);
  const std::string_view query =
      question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  const bool get = request.method == "GET", head = request.method == "HEAD";
  // The method is compared case-sensitively, so "get" is 404, as is "//events".
  if ((!get && !head) || (path != "/" && path != "/events")) return refused(404);

  PageRequest r;
  r.head_only = head;
  if (path == "/") {
    r.kind = PageRequest::Kind::kPage;
    return r;
  }
  if (request.count("origin") > 1) return refused(403);
  if (const auto origin = request.field("origin");
      origin && !same_letters(*origin, "http://" + std::string(host))) {
    return refused(403);
  }
  r.kind = PageRequest::Kind::kEvents;
  r.shown_page = shown_page(query);
  return r;
}

}  // namespace scengen
