/*
 * Checks the text-list rules case by case: which entries are rendered and how, which are refused
 * with which message, how many lines a list takes, and that a write replaces the file or keeps it
 * as the render succeeds or fails.
 */
#include "app/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Allocated on the heap because a list holds over a thousand strings; it fails the calling test,
// without stopping it, when the lines do not fit.
std::unique_ptr<TextList> list_of(const std::vector<std::string>& lines) {
  auto list = std::make_unique<TextList>();
  std::string err;
  EXPECT_TRUE(fill_text_list(lines, list.get(), &err)) << err;
  return list;
}

TEST(TextFile, RendersTheEntriesBeforeTheFirstExactMarkerEachWithCrLf) {
  struct Case {
    const char* name;
    std::function<void(TextList&)> fill;
    std::string bytes;
  };
  // With the marker only at entry 1000, each of the 1000 default empty entries before it renders
  // as a bare CR LF, 2000 bytes in all.
  std::string empty_lines;  // entries 0..999 of a list whose marker is its last entry
  for (int i = 0; i < 1000; ++i) empty_lines += "\r\n";
  const Case cases[] = {
      {"every line ends with CR LF, the marker is not written",
       [](TextList& l) {
         l = *list_of({"uno", "", "  tre ", ""});
       },
       "uno\r\n\r\n  tre \r\n\r\n"},
      {"no lines give an empty file",
       [](TextList& l) {
         l = *list_of({});
         EXPECT_EQ(l[0], kEndMarker);
       },
       ""},
      {"only the exact marker ends the file",
       [](TextList& l) {
         l[0] = "a";
         l[1] = "riferimento fine del file ";  // not the marker: a trailing blank
         l[2] = "Riferimento fine del file";   // not the marker: case differs
         l[3] = std::string(kEndMarker);
         l[4] = "never written";
       },
       "a\r\nriferimento fine del file \r\nRiferimento fine del file\r\n"},
      {"the last entry may hold the marker", [](TextList& l) { l[1000] = std::string(kEndMarker); },
       empty_lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = std::make_unique<TextList>();
    c.fill(*list);
    // bytes starts non-empty, so an empty expected result proves that the render overwrote it.
    std::string bytes = "x", err;
    ASSERT_TRUE(render_text_list(*list, &bytes, &err)) << err;
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(TextFile, RefusesWhatCannotBeWrittenAsItStands) {
  struct Case {
    const char* name;
    std::function<void(TextList&)> fill;
    std::string error;
  };
  const Case cases[] = {
      {"no marker", [](TextList& l) { l[0] = "a"; }, "the text list has no end marker"},
      {"non-ASCII",
       [](TextList& l) {
         l[0] = "ok";
         l[1] = "Localit\xc3\xa0";
         l[2] = kEndMarker;
       },
       "entry 1 is not a line of 7-bit ASCII"},
      {"line break inside",
       [](TextList& l) {
         l[0] = "a\r\nb";
         l[1] = kEndMarker;
       },
       "entry 0 is not a line of 7-bit ASCII"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextList list;
    c.fill(list);
    std::string bytes, err;
    EXPECT_FALSE(render_text_list(list, &bytes, &err));
    EXPECT_EQ(err, c.error);
  }
}

TEST(TextFile, TooManyLinesForTheList) {
  auto list = std::make_unique<TextList>();
  std::string err;
  // 1000 lines plus the marker exactly fill the list; one more line is refused, and the message
  // counts the list's entries, the marker's slot included.
  EXPECT_TRUE(fill_text_list(std::vector<std::string>(1000, "x"), list.get(), &err));
  EXPECT_FALSE(fill_text_list(std::vector<std::string>(1001, "x"), list.get(), &err));
  EXPECT_EQ(err, "1001 lines do not fit into a text list of 1001 entries with its end marker");
}

TEST(TextFile, ALongerOlderFileIsReplacedWhole) {
  TempDir dir;
  // The old content is longer than the new, so any leftover bytes would show if the file were not
  // replaced whole.
  write_file(dir / "t.txt", std::string(10000, 'z'));
  std::string err;
  ASSERT_TRUE(write_text_list(dir / "t.txt", *list_of({"nuovo"}), &err)) << err;
  EXPECT_EQ(read_file(dir / "t.txt"), "nuovo\r\n");
}

TEST(TextFile, AListWithoutMarkerWritesNothing) {
  TempDir dir;
  write_file(dir / "t.txt", "old\r\n");
  TextList list;
  std::string err;
  EXPECT_FALSE(write_text_list(dir / "t.txt", list, &err));
  // The message is the render's reason behind write_text_list's prefix, and the old file stays
  // because nothing is written when the render fails.
  EXPECT_EQ(err, "cannot write " + (dir / "t.txt").string() + ": the text list has no end marker");
  EXPECT_EQ(read_file(dir / "t.txt"), "old\r\n");
}

}  // namespace
}  // namespace scengen
