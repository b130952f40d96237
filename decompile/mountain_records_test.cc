/*
 * Checks that mountain records read back from cells stamp those same cells again. stamped sizes a
 * 5000 m model and applies memo_montagna for each record in order. Each case reads the stamped
 * cells with mountains_from_cells and expects the listed records with no refusals. It then stamps
 * the records it read back and compares the result cell by cell. The second test plants markers
 * where no span puts them and expects one refusal for each, ordered by cell.
 */
#include "decompile/mountain_records.h"

#include <gtest/gtest.h>

#include "compiler/mountains.h"

namespace scengen {
namespace {

// The cells of a 5000 m line after these mountain records.
std::vector<Cell> stamped(const std::vector<MountainRecord>& records) {
  TrackModel model;
  size_model(model, 5000);
  for (const MountainRecord& r : records) {
    memo_montagna(model, static_cast<int32_t>(r.inizio), static_cast<int32_t>(r.fine),
                  static_cast<int32_t>(r.tipo));
  }
  return model.cells;
}

TEST(MountainRecords, SpansFromTypesAndMarkers) {
  struct Case {
    const char* what;
    std::vector<MountainRecord> in;
    std::vector<MountainRecord> expected;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"with and without markers",
       {{800, 2050, 12}, {2400, 2600, 1}},
       {{800, 2050, 12}, {2400, 2600, 1}}},
      {"off the 50 m steps", {{810, 1990, 11}}, {{800, 2000, 11}}},
      {"forced to 3, markers kept",
       {{800, 1000, 1}, {1100, 1400, 14}},
       {{800, 1000, 1}, {1100, 1400, 13}}},
      // The plain fourth cell 23 ends the first span's markers before the
      // marker in cell 24 shows the second one's step.
      {"two spans of 3 that touch, markers out of step",
       {{800, 1050, 13}, {1050, 1400, 13}},
       {{800, 1000, 13}, {1000, 1050, 3}, {1050, 1400, 13}}},
      {"another type right after",
       {{800, 1000, 2}, {1000, 800, 0}, {1000, 1400, 1}},
       {{800, 1000, 2}, {1000, 800, 0}, {1000, 1400, 1}}},
      {"a type above 10 without markers", {{800, 1000, -240}}, {{800, 1000, -240}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refusals refused;
    const std::vector<MountainRecord> out = mountains_from_cells(stamped(c.in), &refused);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(refused, Refusals{});
    // Cells are compared rather than records: inputs off the 50 m steps, or with type 14, read
    // back as different records but must stamp identical cells.
    EXPECT_TRUE(stamped(out) == stamped(c.in));
  }
}

TEST(MountainRecords, RefusesAMarkerNoSpanSets) {
  std::vector<Cell> cells = stamped({{800, 2000, 12}});
  // Cell 100 is metre 5000, well past the span, which begins at cell 16 (800 / 50).
  cells[100].kind = kMountainMarker;
  cells[17].kind = kMountainMarker;  // the span's second cell
  Refusals refused;
  mountains_from_cells(cells, &refused);
  EXPECT_EQ(refused, (Refusals{"cell 17: kind 11, a marker out of step with its mountain span",
                               "cell 100: kind 11, a marker outside every mountain span"}));
}

}  // namespace
}  // namespace scengen
