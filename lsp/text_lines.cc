/*
 * Converts between the bytes a file holds and the UTF-8 the client shows, and maps columns between
 * the two. TextLines finds every line start once, when it is built. line() slices a line out
 * without its end, and character() gives one character's byte length and client units.
 * client_column and byte_column walk a line with character(), and client_column keeps its last
 * stop in counted_ so that rising calls on one line go on from there instead of counting again.
 */
#include "lsp/text_lines.h"

#include "inspect/utf8.h"

namespace scengen {

bool valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = utf8_length(bytes, i);
    // A zero length marks a byte that starts no valid sequence, and one such byte makes the answer
    // false. An empty input is true.
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string file_bytes(std::string_view utf8, bool latin1) {
  if (!latin1) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // C2 80 .. C3 BF: U+0080 to U+00FF.
    if ((b == 0xC2 || b == 0xC3) && utf8_length(utf8, i) == 2) {
      const auto c = static_cast<unsigned char>(utf8[i + 1]);
      // The lead byte's low two bits are the code point's top two: C3 A8 gives (3 << 6) | 0x28 =
      // 0xE8.
      out += static_cast<char>(((b & 0x03) << 6) | (c & 0x3F));
      i += 2;
    } else {
      // ASCII and any longer sequence are copied byte by byte, so a character beyond U+00FF stays
      // UTF-8.
      out += utf8[i];
      ++i;
    }
  }
  return out;
}

std::string shown_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    if (const size_t n = utf8_length(bytes, i); n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      append_latin1(&out, static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return out;
}

TextLines::TextLines(std::string_view bytes, bool latin1) : bytes_(bytes), latin1_(latin1) {
  starts_.push_back(0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // CR LF is one line end: stepping onto the LF pushes a single start after it, so "a\r\nb" has
    // starts 0 and 3.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    // A text ending in a line end gets an empty last line: "x\r\n…\r\n" counts 3.
    if (bytes[i] == '\r' || bytes[i] == '\n') starts_.push_back(i + 1);
  }
}

std::string_view TextLines::line(size_t n) const {
  if (n >= starts_.size()) return {};
  // The next start lies past this line's end bytes, which the loop below trims.
  size_t end = n + 1 < starts_.size() ? starts_[n + 1] : bytes_.size();
  const size_t start = starts_[n];
  while (end > start && (bytes_[end - 1] == '\n' || bytes_[end - 1] == '\r')) --end;
  return bytes_.substr(start, end - start);
}

void TextLines::character(std::string_view line, size_t i, PositionEncoding encoding, size_t* bytes,
                          int64_t* units) const {
  const auto b = static_cast<unsigned char>(line[i]);
  // ASCII is one byte and one unit in either encoding. A four-byte UTF-8 sequence is two UTF-16
  // units, a surrogate pair.
  if (b < 0x80) {
    *bytes = 1;
    *units = 1;
  } else if (latin1_) {
    // One Latin-1 byte: two UTF-8 bytes, one UTF-16 unit.
    *bytes = 1;
    *units = encoding == PositionEncoding::kUtf8 ? 2 : 1;
  } else if (const size_t n = utf8_length(line, i); n > 0) {
    *bytes = n;
    *units = encoding == PositionEncoding::kUtf8 ? static_cast<int64_t>(n) : (n == 4 ? 2 : 1);
  } else {
    // A byte that is no UTF-8: the client has it as one replacement
    // character, U+FFFD, three UTF-8 bytes.
    *bytes = 1;
    *units = encoding == PositionEncoding::kUtf8 ? 3 : 1;
  }
}

int64_t TextLines::client_column(size_t n, size_t byte, PositionEncoding encoding) const {
  const std::string_view text = line(n);
  size_t i = 0;
  int64_t column = 0;
  // Resume only on the same line and encoding with the stop not past the asked byte. Asked for
  // byte 6 and then byte 2, the count starts again from 0.
  if (counted_.line == n && counted_.encoding == encoding && counted_.byte <= byte) {
    i = counted_.byte;
    column = counted_.column;
  }
  // Stops at the first character start at or past `byte`, or at the line's end when `byte` lies
  // past it.
  while (i < text.size() && i < byte) {
    size_t bytes = 0;
    int64_t units = 0;
    character(text, i, encoding, &bytes, &units);
    column += units;
    i += bytes;
  }
  counted_ = {n, encoding, i, column};
  return column;
}

size_t TextLines::byte_column(size_t n, int64_t column, PositionEncoding encoding) const {
  const std::string_view text = line(n);
  size_t i = 0;
  int64_t at = 0;
  while (i < text.size()) {
    size_t bytes = 0;
    int64_t units = 0;
    character(text, i, encoding, &bytes, &units);
    // A column inside a character stops before it: UTF-8 column 5 of "città" gives byte 4.
    if (at + units > column) break;
    at += units;
    i += bytes;
  }
  return i;
}

}  // namespace scengen
