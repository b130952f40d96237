#include "decompile/text_rows.h"

namespace scengen {

std::string right(int64_t n, int width) {
  std::string s = std::to_string(n);
  if (s.size() < static_cast<size_t>(width))
    s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace scengen
