#include "app/console.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace scengen {
namespace {

std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

TEST(Console, StatusLineIsShownAndErasedOnATerminal) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Console console(f, true);
    console.show_status(kWaitLabel);
  }  // the destructor erases it
  EXPECT_EQ(contents(f), "Attendere\r         \r");
  std::fclose(f);
}

TEST(Console, NothingIsPrintedOtherwise) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Console console(f, false);
    console.show_status(kWaitLabel);
    console.clear_status();
  }
  EXPECT_EQ(contents(f), "");
  std::fclose(f);
}

// A block of report lines is printed as it is, on a clean line: on a
// terminal the status line goes first; elsewhere there was none.
TEST(Console, ReportLinesFollowAnErasedStatusLine) {
  const struct {
    bool terminal;
    std::string printed;
  } cases[] = {
      {true, "Attendere\r         \rL:1:1: avviso: m [n]\n    1 | x\n      | ^\n"},
      {false, "L:1:1: avviso: m [n]\n    1 | x\n      | ^\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terminal);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    {
      Console console(f, c.terminal);
      EXPECT_EQ(console.terminal(), c.terminal);
      console.show_status(kWaitLabel);
      console.report_lines("L:1:1: avviso: m [n]\n    1 | x\n      | ^\n");
    }
    EXPECT_EQ(contents(f), c.printed);
    std::fclose(f);
  }
}

}  // namespace
}  // namespace scengen
