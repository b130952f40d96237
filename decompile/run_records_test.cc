#include "decompile/run_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scengen {
namespace {

std::string rows_of(RunField field, const std::vector<RunRecord>& records) {
  std::string s;
  for (const RunRecord& r : records) s += run_row(field, r) + "\n";
  return s;
}

// 80 km/h from 0 and 60 from 5000 fill cells 0 to 99 with 16 and 100 to
// last_cell - 3 with 12; the records come back, and fill the same.
TEST(RunRecords, SpeedsComeBackAndFillTheSame) {
  std::vector<Cell> cells(206);
  put_runs(cells, RunField::kSpeed, {{0, 80}, {5000, 60}});
  EXPECT_EQ(cells[99].speed_limit, 16);
  EXPECT_EQ(cells[100].speed_limit, 12);
  EXPECT_EQ(cells[202].speed_limit, 12);
  EXPECT_EQ(cells[203].speed_limit, 0);
  const std::vector<RunRecord> records = run_records(cells, RunField::kSpeed);
  EXPECT_EQ(rows_of(RunField::kSpeed, records),
            "velocita,       0,    80\nvelocita,    5000,    60\n");
  std::vector<Cell> again(206);
  put_runs(again, RunField::kSpeed, records);
  EXPECT_TRUE(again == cells);
}

// A record in cell last_cell - 2 is the only one that reaches it; and cells
// before the first record keep 0.
TEST(RunRecords, AdhesionFromLateStartToTheLastFilledCell) {
  std::vector<Cell> cells(206);
  put_runs(cells, RunField::kAdhesion, {{120, 100}, {10150, 90}});
  EXPECT_EQ(cells[1].adhesion, 0);
  EXPECT_EQ(cells[2].adhesion, 100);
  EXPECT_EQ(cells[203].adhesion, 90);
  const std::vector<RunRecord> records = run_records(cells, RunField::kAdhesion);
  EXPECT_EQ(rows_of(RunField::kAdhesion, records),
            "aderenza,   0,      0\naderenza, 100,    100\naderenza,10150,     90\n");
  std::vector<Cell> again(206);
  put_runs(again, RunField::kAdhesion, records);
  EXPECT_TRUE(again == cells);
}

// The last three cells, which records out of order fill by walking past
// the run's end: one record in cell last_cell - 2 for each of them up to
// the last that holds a value, and the fill comes out the same.
TEST(RunRecords, TheLastCellsComeBackAsRecordsInTheirFirst) {
  const struct {
    uint8_t tail[3];
    const char* rows;  // after "aderenza,   0,      0" and "aderenza,  50,    100"
  } cases[] = {
      {{100, 100, 100}, "aderenza,10150,    100\naderenza,10150,    100\naderenza,10150,    100\n"},
      {{100, 100, 0}, "aderenza,10150,    100\naderenza,10150,    100\n"},
      {{100, 0, 0}, "aderenza,10150,    100\n"},
      {{0, 90, 0}, "aderenza,10150,      0\naderenza,10150,     90\n"},
      {{0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    std::vector<Cell> cells(206);
    for (size_t i = 1; i < 203; ++i) cells[i].adhesion = 100;
    for (size_t k = 0; k < 3; ++k) cells[203 + k].adhesion = c.tail[k];
    const std::vector<RunRecord> records = run_records(cells, RunField::kAdhesion);
    EXPECT_EQ(rows_of(RunField::kAdhesion, records),
              std::string("aderenza,   0,      0\naderenza,  50,    100\n") + c.rows);
    std::vector<Cell> again(206);
    put_runs(again, RunField::kAdhesion, records);
    EXPECT_TRUE(again == cells);
  }
}

}  // namespace
}  // namespace scengen
