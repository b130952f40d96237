#pragma once

// A place in a text as the compiler counts it: the line from 1 and the byte
// column from 1. The server turns the client's positions into these and
// back; everything under it works in bytes.

namespace scengen {

struct TextPosition {
  int line = 1;
  int column = 1;

  bool operator==(const TextPosition&) const = default;
};

}  // namespace scengen
