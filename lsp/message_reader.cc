/*
 * Splits a byte stream into framed messages. feed appends bytes to one buffer. next looks from
 * start_ for the header's empty line, reads Content-Length, and returns the body or an error,
 * moving start_ past what it used. A body too large is passed over: partly from the buffer, and
 * the rest through skipping_, which feed counts down before buffering. Bytes before start_ are
 * erased only in feed, once they make up half the buffer.
 */
#include "lsp/message_reader.h"

#include <algorithm>
#include <charconv>

namespace scengen {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Compares ASCII letters without case, since header names ignore case: "content-length" matches.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The Content-Length of a header block, or why there is none.
std::optional<size_t> content_length(std::string_view header, std::string* error) {
  std::optional<size_t> length;
  while (!header.empty()) {
    const size_t end = header.find("\r\n");
    const std::string_view line = header.substr(0, end);
    // A last line without CR LF is taken whole, which ends the loop.
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 2);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      *error = "header line without a colon";
      return std::nullopt;
    }
    // Other headers such as Content-Type are passed over; when Content-Length repeats, the last
    // one counts.
    if (!same_letters(trimmed(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = trimmed(line.substr(colon + 1));
    size_t n = 0;
    // from_chars for size_t takes no sign, so "-1" fails. "1x" stops before the x and fails the
    // end check.
    const auto [end_of_number, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end_of_number != value.data() + value.size()) {
      *error = "Content-Length is not a number";
      return std::nullopt;
    }
    length = n;
  }
  if (!length) *error = "header without Content-Length";
  return length;
}

}  // namespace

void MessageReader::feed(std::string_view bytes) {
  // Bytes still owed to an oversized body are dropped before anything is buffered.
  if (skipping_ > 0) {
    const size_t n = std::min(skipping_, bytes.size());
    skipping_ -= n;
    bytes.remove_prefix(n);
  }
  // What was read is let go before the buffer grows.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<Framed> MessageReader::next() {
  const std::string_view unread = std::string_view(buffer_).substr(start_);
  const size_t blank = unread.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    // The limit plus 3 lets a header of exactly kMaxHeaderBytes wait for its "\r\n\r\n" when only
    // "\r\n\r" has come.
    if (unread.size() <= kMaxHeaderBytes + 3) return std::nullopt;
    // Keeps the last three bytes: they may begin the empty line.
    start_ += unread.size() - 3;
    return Framed{false, "", "header longer than " + std::to_string(kMaxHeaderBytes) + " bytes"};
  }
  if (blank > kMaxHeaderBytes) {
    start_ += blank + 4;
    return Framed{false, "", "header longer than " + std::to_string(kMaxHeaderBytes) + " bytes"};
  }
  std::string error;
  const std::optional<size_t> length = content_length(unread.substr(0, blank), &error);
  if (!length) {
    start_ += blank + 4;
    return Framed{false, "", error};
  }
  if (*length > kMaxMessageBytes) {
    // Passed over, as far as it has come and as it comes.
    const size_t here = std::min(*length, unread.size() - blank - 4);
    skipping_ = *length - here;
    start_ += blank + 4 + here;
    return Framed{false, "",
                  "message of " + std::to_string(*length) + " bytes, more than " +
                      std::to_string(kMaxMessageBytes)};
  }
  // Waits for the whole body. start_ stays where it is, so the header is read again on the next
  // call.
  if (unread.size() - blank - 4 < *length) return std::nullopt;
  Framed framed{true, std::string(unread.substr(blank + 4, *length)), ""};
  start_ += blank + 4 + *length;
  return framed;
}

}  // namespace scengen
