/*
 * Tests reduction_records on a 200-cell model with a slowdown, a signal and a warning board. Each
 * row stamps its wanted marks into a copy of the model's cells and expects the listed records.
 * Those records are then put into a fresh copy of the model, and every cell must equal the wanted
 * ones.
 */
#include "decompile/reduction_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scengen {
namespace {

// 200 cells: a slowdown at 120 km/h from cell 100 to 110, whose passes
// mark 95, 89 and 82; a warning board in cell 160, whose look-back marks
// 149 before the signal in cell 150.
TrackModel slowdown_and_signal() {
  TrackModel m;
  m.explain_enabled = false;
  m.warnings_enabled = false;
  m.cells.resize(200);
  m.last_cell = 199;
  m.cells[100].kind = kSlowdownStart;
  m.cells[100].value_a = 120;
  m.cells[110].kind = kSlowdownEnd;
  m.cells[110].value_a = 120;
  m.cells[150].kind = kSignal;
  m.cells[160].kind = kSlowdownWarning;
  return m;
}

// A negative value makes a mark without a value and leaves value_a untouched.
struct Mark {
  int64_t cell;
  int16_t value;  // -1: a mark without a value
};

// Writes "cell:value " for each record, trailing space included, to match the rows' strings.
std::string text_of(const std::vector<ReductionRecord>& records) {
  std::string s;
  for (const ReductionRecord& r : records)
    s += std::to_string(r.cell) + ":" + std::to_string(r.value) + " ";
  return s;
}

TEST(ReductionMarks, RecordsTable) {
  struct Row {
    const char* what;
    std::vector<Mark> wanted;
    const char* records;
  };
  // In the row with marks of 180 at 94 and 95, the first difference is at cell 94. A record at 94
  // or one at 95 would each reproduce the cells. Cell 94 is tried first and wins, because a later
  // candidate that reaches only as far does not replace it.
  const Row rows[] = {
      {"the passes' own marks", {{95, 180}, {89, 180}, {82, 180}, {149, 180}}, ""},
      {"a mark where the passes put none",
       {{60, 180}, {95, 180}, {89, 180}, {82, 180}, {149, 180}},
       "60:180 "},
      {"a record in the passes' cell moves their mark on",
       {{95, 60}, {94, 180}, {89, 180}, {82, 180}, {149, 180}},
       "95:60 "},
      {"a mark of 180 next to a pass's mark",
       {{95, 180}, {94, 180}, {89, 180}, {82, 180}, {149, 180}},
       "94:180 "},
      {"a record before the signal moves the look-back's mark",
       {{95, 180}, {89, 180}, {82, 180}, {149, 60}, {148, 180}},
       "149:60 "},
      {"a value above 180 stays when the look-back finds room",
       {{95, 180}, {89, 180}, {82, 180}, {149, 200}, {148, 180}},
       "149:200 "},
      {"a mark without a value", {{50, -1}, {95, 180}, {89, 180}, {82, 180}, {149, 180}}, "50:0 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TrackModel model = slowdown_and_signal();
    std::vector<Cell> wanted = model.cells;
    for (const Mark& m : r.wanted) {
      Cell& c = wanted[static_cast<size_t>(m.cell)];
      c.kind = m.value < 0 ? kReductionMarkWithoutValue : kReductionMark;
      if (m.value >= 0) c.value_a = m.value;
    }
    const std::vector<ReductionRecord> records = reduction_records(model, wanted);
    EXPECT_EQ(text_of(records), r.records);
    TrackModel again = model;
    put_reductions(again, records);
    // Whole cells are compared, so a record that changes anything beyond the marks also fails.
    EXPECT_TRUE(again.cells == wanted);
  }
}

// Cell 199 is metre 9950; the two numbers are right-aligned to widths 8 and 6.
TEST(ReductionMarks, Row) { EXPECT_EQ(reduction_row({199, 180}), "abbattimento,    9950,   180"); }

}  // namespace
}  // namespace scengen
