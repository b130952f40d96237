/*
 * Checks that signal records rebuilt from single cells print the expected rows and pack back,
 * through signal_words and approach_mark, into the very words, time and mark they came from. A
 * second test checks that signal_order puts two signals with overlapping marks in the order that
 * keeps them.
 */
#include "decompile/signal_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scengen {
namespace {

// The canonical record among those that pack into the same cell.
TEST(SignalRecords, CanonicalDigitsTable) {
  // One case: the cell and its index, the mark seen for it (or none), and the row its record must
  // print.
  struct Row {
    const char* what;
    int64_t index;
    Cell cell;
    std::optional<SeenMark> mark;
    const char* row;
  };
  // Builds a signal cell from the four words and the time; every other field keeps its default.
  const auto cell = [](int16_t a, int16_t b, int16_t c, int16_t d, uint8_t time) {
    Cell x;
    x.kind = kSignal;
    x.value_a = a;
    x.value_b = b;
    x.value_c = c;
    x.value_d = d;
    x.signal_time = time;
    return x;
  };
  // The position is 50 (index - 1), so index 134 gives 6650. The negative case traces as floor(-3
  // / 10) = -1 and -3 - (-10) = 7, printed as s1 -1 and d1 7.
  const Row rows[] = {
      {"the carried first signal", 134, cell(50, 10, 0, 3, 0), SeenMark{4, 34},
       "segnale,    6650,   1, 5, 1,  0, 0,    0,  0,0,0, 0"},
      {"value_a 52 is s1 5 and d1 2", 134, cell(52, 10, 0, 3, 0), SeenMark{4, 34},
       "segnale,    6650,   1, 5, 1,  0, 0,    0,  2,0,0, 0"},
      {"a negative word keeps its last digit", 134, cell(-3, 0, 0, 3, 0), SeenMark{4, 34},
       "segnale,    6650,   1,-1, 0,  0, 0,    0,  7,0,0, 0"},
      {"rapp above the aspects", 1470, cell(22, 30, 0, 16, 0), SeenMark{4, 64},
       "segnale,   73450,   2, 2, 3,  0, 1,    0,  2,0,0, 0"},
      {"the mark tells 12 from rapp 1 and 2", 300, cell(0, 0, 0, 12, 0), SeenMark{4, 124},
       "segnale,   14950,   2, 0, 0,  0, 0,    6,  0,0,0, 0"},
      {"without a mark value_d is rapp and its last digit", 300, cell(0, 0, 0, 12, 0), std::nullopt,
       "segnale,   14950,   0, 0, 0,  0, 1,    2,  0,0,0, 0"},
      {"dx after sx 2", 1681, cell(42, 11, 0, 8, 0), SeenMark{4, 84},
       "segnale,   84000,   2, 4, 1,  0, 0,    2,  2,1,0, 0"},
      {"a time makes sx 2", 300, cell(0, 0, 0, 3, 150), SeenMark{4, 34},
       "segnale,   14950,   2, 0, 0,  0, 0,   -3,  0,0,0,150"},
      {"a time of 101 may have been 1 to 101", 300, cell(0, 0, 0, 6, 101), SeenMark{4, 64},
       "segnale,   14950,   2, 0, 0,  0, 0,    0,  0,0,0,101"},
      {"a time below 101 came from 256 more", 300, cell(0, 0, 0, 6, 50), SeenMark{4, 64},
       "segnale,   14950,   2, 0, 0,  0, 0,    0,  0,0,0,306"},
      {"a signal in cell 0", 0, cell(30, 0, 0, 3, 0), std::nullopt,
       "segnale,     -50,   1, 3, 0,  0, 0,    0,  0,0,0, 0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The record must print the row and also pack back into the cell's words and time unchanged.
    const SignalRecord record = signal_record(r.index, r.cell, r.mark);
    EXPECT_EQ(signal_row(record), r.row);
    const SignalWords words = signal_words(record);
    EXPECT_EQ(words.value_a, r.cell.value_a);
    EXPECT_EQ(words.value_b, r.cell.value_b);
    EXPECT_EQ(words.value_c, r.cell.value_c);
    EXPECT_EQ(words.value_d, r.cell.value_d);
    EXPECT_EQ(words.signal_time, r.cell.signal_time);
    // The mark is checked only where a case gives one. Without one, rapp and m come from value_d
    // alone.
    if (r.mark) {
      EXPECT_EQ(approach_mark(record, r.mark->k), r.mark->value);
    }
  }
}

// Two signals whose marks meet: the one in cell 104 (sx 2) was written
// first, so the one in cell 100 (sx 1) keeps all four of its marks and
// goes last; cell 104 keeps its marks in cells 102 and 100 only.
TEST(SignalRecords, OrderWhereMarksMeet) {
  std::vector<Cell> cells(120);
  cells[100].kind = kSignal;
  cells[100].value_d = 3;
  cells[104].kind = kSignal;
  cells[104].value_d = 6;
  // Trace: for cell 104 the marks in 96 and 98 give an aspect sum of 54 and the one in 100 gives
  // 6, so 104 cannot go last. All four of 100's marks give 3, so 100 goes last and covers 92 to
  // 98. Then 104 keeps 100 and 102, both giving 6.
  const uint8_t marks[][2] = {{102, 61}, {100, 62}, {98, 31}, {96, 32}, {94, 33}, {92, 34}};
  for (const auto& m : marks) cells[m[0]].approach_mark = m[1];
  const std::vector<PlacedSignal> order = signal_order(cells);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].index, 104);
  ASSERT_TRUE(order[0].mark.has_value());
  EXPECT_EQ(order[0].mark->k, 2);
  EXPECT_EQ(order[0].mark->value, 62);
  EXPECT_EQ(order[1].index, 100);
  ASSERT_TRUE(order[1].mark.has_value());
  EXPECT_EQ(order[1].mark->k, 4);
  EXPECT_EQ(order[1].mark->value, 34);
}

}  // namespace
}  // namespace scengen
