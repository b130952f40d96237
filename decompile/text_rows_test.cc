#include "decompile/text_rows.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

TEST(TextRows, RightAlignedTable) {
  const struct {
    int64_t n;
    int width;
    const char* text;
  } rows[] = {
      {80, 6, "    80"}, {0, 1, "0"}, {-3, 2, "-3"}, {1000000, 4, "1000000"}, {-50, 8, "     -50"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(right(r.n, r.width), r.text);
  }
}

}  // namespace
}  // namespace scengen
