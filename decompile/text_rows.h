#pragma once

// The decompiled texts' rows: numbers right-aligned in the widths of the
// carried rows, wider numbers taking the room they need.

#include <cstdint>
#include <string>

namespace scengen {

// n right-aligned in `width` characters: right(80, 6) is "    80".
std::string right(int64_t n, int width);

}  // namespace scengen
