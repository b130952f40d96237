#pragma once

// A text's lines, and the columns the client counts in them. The compiler
// counts bytes of the text as its file holds it; the client counts UTF-8
// bytes or UTF-16 units of the text as it shows it. The two differ where
// the file holds Latin-1: a byte 0xE8 is one character, which the client
// has as the two UTF-8 bytes C3 A8 or one UTF-16 unit.
//
// Worked example, the line "città, 5" held as UTF-8 (c i t t C3 A0 , …):
// byte column 6 (the comma, from 0) is UTF-8 column 6 and UTF-16 column 5.
// Held as Latin-1 (c i t t E0 , …) the comma is byte column 5, UTF-8
// column 6 and UTF-16 column 5.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scengen {

enum class PositionEncoding { kUtf8, kUtf16 };

// Whether every byte of `bytes` is part of a valid UTF-8 sequence.
bool valid_utf8(std::string_view bytes);

// The bytes a file would hold for a buffer the client sends as UTF-8: as
// they are, or with each character U+0080 to U+00FF as its one Latin-1
// byte when the file holds Latin-1 (`latin1`). A character beyond U+00FF,
// which Latin-1 cannot hold, stays in UTF-8.
std::string file_bytes(std::string_view utf8, bool latin1);

// Bytes shown as UTF-8: each valid UTF-8 sequence kept, every other byte
// taken as the Latin-1 character of the same number.
std::string shown_utf8(std::string_view bytes);

// A view of the bytes, which must outlive it.
class TextLines {
 public:
  TextLines(std::string_view bytes, bool latin1);

  // Lines from 0; a line ends with CR LF, LF or a lone CR, not included.
  size_t count() const { return starts_.size(); }
  std::string_view line(size_t n) const;

  // The client's column (from 0) of byte `byte` (from 0) of line `n`; past
  // the line's end, its end. Asked in the order of the text, as tokens and
  // hints are, each answer goes on from the last: a line of a million
  // items is counted once, not once an item.
  int64_t client_column(size_t n, size_t byte, PositionEncoding encoding) const;
  // The byte (from 0) of the client's column `column` on line `n`; within
  // a character, its first byte; past the end, the line's end.
  size_t byte_column(size_t n, int64_t column, PositionEncoding encoding) const;

 private:
  // The length in bytes of the character at line[i] and its length in
  // the client's units.
  void character(std::string_view line, size_t i, PositionEncoding encoding, size_t* bytes,
                 int64_t* units) const;

  std::string_view bytes_;
  bool latin1_;
  std::vector<size_t> starts_;
  // Where the last client_column stopped: its line, encoding, byte (at a
  // character's start) and column.
  struct Counted {
    size_t line = static_cast<size_t>(-1);
    PositionEncoding encoding = PositionEncoding::kUtf16;
    size_t byte = 0;
    int64_t column = 0;
  };
  mutable Counted counted_;
};

}  // namespace scengen
