#include "app/word_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

TEST(WordWrap, BreaksAtTheSeventyNinthColumn) {
  const std::string ten = "aaaaaaaaa ";  // nine letters and a blank: ten columns
  const std::string seventy = ten + ten + ten + ten + ten + ten + ten;
  const std::string seventy_nine = seventy + "aaaaaaaaa";
  struct Case {
    const char* what;
    std::string words;
    std::size_t column, indent;
    std::string expected;
  };
  const Case cases[] = {
      {"79 columns fit", seventy_nine, 0, 4, seventy_nine + "\n"},
      {"the 80th breaks", seventy_nine + "a", 0, 4, seventy.substr(0, 69) + "\n    aaaaaaaaaa\n"},
      {"the first line goes on from the column", "ab cd", 76, 2, "ab\n  cd\n"},
      {"runs of blanks are one", "ab   cd", 0, 0, "ab cd\n"},
      {"a blank in brackets does not break", "ab [--train CODE]", 70, 4,
       "ab\n    [--train CODE]\n"},
      // "à" is two bytes and one column: 77 letters, a blank and "à" fit in 79.
      {"a UTF-8 character is one column", std::string(77, 'a') + " à", 0, 0,
       std::string(77, 'a') + " à\n"},
      {"nothing", "", 5, 5, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wrapped(c.words, c.column, c.indent), c.expected);
  }
}

}  // namespace
}  // namespace scengen
