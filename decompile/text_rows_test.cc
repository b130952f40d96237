/*
 * Tests the row helpers: right alignment across widths, joining a keyword and fields with commas,
 * comment_safe names, and the general block's value format.
 */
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
  // The minus sign takes a place in the width. A value wider than its width, or a width of 0,
  // comes back whole.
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
  // A blank field keeps its width between the commas, so "x, 1,  ,  0" holds two blanks in its
  // second field.
  EXPECT_EQ(text_row("x", {right_aligned(1, 2), empty_field(2), right_aligned(0, 3)}),
            "x, 1,  ,  0");
  // A keyword with no fields gets no comma, as the section lines need.
  EXPECT_EQ(text_row("[fine]", {}), "[fine]");
}

// A name in a comment line: what would end the item or the general block,
// and what is not printable ASCII, becomes "_".
TEST(TextRows, CommentSafeNames) {
  const struct {
    std::string name, safe;
  } cases[] = {
      {"Colle.gpx", "Colle.gpx"},
      {"docs/examples/Pievelunga.gpx", "docs/examples/Pievelunga.gpx"},
      {"a,b [c] \"d\".gpx", "a_b _c_ _d_.gpx"},
      {"Cl\xc3\xa8s.gpx", "Cl__s.gpx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(comment_safe(c.name), c.safe);
  }
  EXPECT_EQ(general_value(96000), "    96000");
}

}  // namespace
}  // namespace scengen
