#include "lsp/text_lines.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

// "città, 5": the comma and the 5 in each way of holding and counting.
TEST(TextLines, ClientColumnsOfTheBytesAndBack) {
  const struct {
    const char* name;
    std::string bytes;
    bool latin1;
    PositionEncoding encoding;
    size_t comma_byte;
    int64_t comma_column;
  } cases[] = {
      {"UTF-8 file, UTF-16 columns", "citt\xC3\xA0, 5", false, PositionEncoding::kUtf16, 6, 5},
      {"UTF-8 file, UTF-8 columns", "citt\xC3\xA0, 5", false, PositionEncoding::kUtf8, 6, 6},
      {"Latin-1 file, UTF-16 columns", "citt\xE0, 5", true, PositionEncoding::kUtf16, 5, 5},
      {"Latin-1 file, UTF-8 columns", "citt\xE0, 5", true, PositionEncoding::kUtf8, 5, 6},
      {"beyond the BMP: two UTF-16 units", "\xF0\x9F\x9A\x82, 5", false, PositionEncoding::kUtf16,
       4, 2},
      {"a stray byte in a UTF-8 file: U+FFFD", "\xFF, 5", false, PositionEncoding::kUtf8, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "x\r\n" + c.bytes + "\r\n";  // the lines keep a view of it
    const TextLines lines(text, c.latin1);
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_EQ(lines.client_column(1, c.comma_byte, c.encoding), c.comma_column);
    EXPECT_EQ(lines.byte_column(1, c.comma_column, c.encoding), c.comma_byte);
    EXPECT_EQ(lines.byte_column(1, c.comma_column + 2, c.encoding), c.comma_byte + 2);
    // Past the end: the line's end.
    EXPECT_EQ(lines.byte_column(1, 1000, c.encoding), c.bytes.size());
  }
  // Asked out of order, after answers that went on from the last.
  const TextLines lines("\xC3\xA0\xC3\xA0\xC3\xA0", false);
  EXPECT_EQ(lines.client_column(0, 6, PositionEncoding::kUtf16), 3);
  EXPECT_EQ(lines.client_column(0, 2, PositionEncoding::kUtf16), 1);
  EXPECT_EQ(lines.client_column(0, 4, PositionEncoding::kUtf16), 2);
  EXPECT_EQ(lines.client_column(0, 4, PositionEncoding::kUtf8), 4);
  // Inside a character: its first byte.
  EXPECT_EQ(TextLines("citt\xC3\xA0", false).byte_column(0, 5, PositionEncoding::kUtf8), 4u);
}

TEST(TextLines, LinesEndWithCrLfLfOrALoneCr) {
  const TextLines lines("a\r\nb\nc\rd", false);
  ASSERT_EQ(lines.count(), 4u);
  EXPECT_EQ(lines.line(0), "a");
  EXPECT_EQ(lines.line(1), "b");
  EXPECT_EQ(lines.line(2), "c");
  EXPECT_EQ(lines.line(3), "d");
  EXPECT_EQ(lines.line(4), "");
}

TEST(TextLines, FileBytesOfABuffer) {
  // U+00E0 becomes its Latin-1 byte; U+20AC, which Latin-1 has not, stays.
  EXPECT_EQ(file_bytes("citt\xC3\xA0 \xE2\x82\xAC", true), "citt\xE0 \xE2\x82\xAC");
  EXPECT_EQ(file_bytes("citt\xC3\xA0", false), "citt\xC3\xA0");
  EXPECT_TRUE(valid_utf8("citt\xC3\xA0"));
  EXPECT_FALSE(valid_utf8("citt\xE0"));
  EXPECT_EQ(shown_utf8("citt\xE0"), "citt\xC3\xA0");
}

}  // namespace
}  // namespace scengen
