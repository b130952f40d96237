#include "decompile/text_rows.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

TEST(TextRows, RightAlignsEachFieldInItsWidth) {
  struct Case {
    int64_t value;
    size_t width;
    std::string expected;
  };
  const Case cases[] = {
      {600, 5, "  600"}, {-7, 5, "   -7"}, {0, 3, "  0"}, {1234567, 5, "1234567"}, {12, 0, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(right_aligned(c.value, c.width), c.expected);
  }
}

TEST(TextRows, JoinsKeywordAndFieldsWithCommas) {
  EXPECT_EQ(text_row("pendenza", {right_aligned(10200, 7), right_aligned(16, 5)}),
            "pendenza,  10200,   16");
  EXPECT_EQ(text_row("x", {right_aligned(1, 2), empty_field(2), right_aligned(0, 3)}),
            "x, 1,  ,  0");
  EXPECT_EQ(text_row("[fine]", {}), "[fine]");
}

}  // namespace
}  // namespace scengen
