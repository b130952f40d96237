#pragma once

// The head of an HTTP/1.x request as the page server reads it: the request
// line and the header fields, up to the blank line that ends them. The
// server reads nothing after the head (it answers GET and HEAD only, and
// closes each connection after its answer).
//
// Lines end with CR LF, or LF alone as many clients allow. A head that
// breaks the grammar is refused rather than guessed at: fields folded onto
// a following line, a name with a blank or nothing before the colon, a
// control byte in a value, a version other than HTTP/1.0 and HTTP/1.1.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scengen {

// A request line longer than this is answered 414 (URI Too Long).
inline constexpr size_t kLongestRequestLine = 8192;
// A whole head longer than this is answered 400.
inline constexpr size_t kLongestHead = 16384;

struct HttpRequest {
  std::string method;   // "GET"
  std::string target;   // "/events?page=3"
  std::string version;  // "HTTP/1.1"
  // Names in lower case, values without the blanks around them, in the
  // order they came.
  std::vector<std::pair<std::string, std::string>> fields;

  // How many fields have this name (lower case).
  size_t count(std::string_view name) const;
  // The first field of this name, if any.
  std::optional<std::string_view> field(std::string_view name) const;
};

struct HeadRead {
  // 0 while the head is not complete; 200 when `request` holds it; else
  // the status to refuse it with: 400, 414 or 505.
  int status = 0;
  HttpRequest request;
};

// Reads the head from the first bytes a client sent, as far as they have
// come: incomplete heads give status 0 until they pass a limit.
HeadRead read_head(std::string_view bytes);

}  // namespace scengen
