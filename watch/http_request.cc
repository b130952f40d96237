#include "watch/http_request.h"

#include <algorithm>

namespace scengen {
namespace {

// The characters of a method or a field name (a "token").
bool token_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_token(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), token_char);
}

// A control byte other than the tab; bytes from 0x80 up pass as they are.
bool control(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The request line: 200, or the status that refuses it.
int read_request_line(std::string_view line, HttpRequest* request) {
  const size_t first = line.find(' ');
  if (first == std::string_view::npos) return 400;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return 400;
  const std::string_view method = line.substr(0, first);
  const std::string_view target = line.substr(first + 1, second - first - 1);
  const std::string_view version = line.substr(second + 1);
  if (!is_token(method) || target.empty() || target.front() != '/') return 400;
  if (std::any_of(target.begin(), target.end(), [](char c) {
        return control(c) || c == ' ' || c == '\t' || static_cast<unsigned char>(c) >= 0x80;
      })) {
    return 400;
  }
  if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' ||
      version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9') {
    return 400;
  }
  if (version != "HTTP/1.0" && version != "HTTP/1.1") return 505;
  request->method = method;
  request->target = target;
  request->version = version;
  return 200;
}

// One field line: 200, or 400.
int read_field(std::string_view line, HttpRequest* request) {
  // A line that starts with a blank would continue the one before it, a
  // folding no client needs any longer.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return 400;
  const std::string_view name = line.substr(0, colon);
  if (!is_token(name)) return 400;
  const std::string_view value = trimmed(line.substr(colon + 1));
  if (std::any_of(value.begin(), value.end(), control)) return 400;
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
  request->fields.emplace_back(std::move(lowered), std::string(value));
  return 200;
}

}  // namespace

size_t HttpRequest::count(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; }));
}

std::optional<std::string_view> HttpRequest::field(std::string_view name) const {
  for (const auto& [n, v] : fields) {
    if (n == name) return std::string_view(v);
  }
  return std::nullopt;
}

HeadRead read_head(std::string_view bytes) {
  HeadRead read;
  // The line ends, each without its CR: the head is complete at the first
  // empty line.
  std::vector<std::string_view> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    if (lines.empty() && line.size() > kLongestRequestLine) {
      read.status = 414;
      return read;
    }
    if (at > kLongestHead) {
      read.status = 400;
      return read;
    }
    if (line.empty() && !lines.empty()) {
      read.status = 200;
      break;
    }
    lines.push_back(line);
  }
  if (read.status == 0) {
    if (lines.empty() && bytes.size() > kLongestRequestLine) read.status = 414;
    if (bytes.size() > kLongestHead) read.status = 400;
    return read;
  }
  // A CR may only end a line.
  for (const std::string_view line : lines) {
    if (line.find('\r') != std::string_view::npos) {
      read.status = 400;
      return read;
    }
  }
  read.status = read_request_line(lines.front(), &read.request);
  for (size_t i = 1; i < lines.size() && read.status == 200; ++i) {
    read.status = read_field(lines[i], &read.request);
  }
  if (read.status != 200) read.request = HttpRequest{};
  return read;
}

}  // namespace scengen
