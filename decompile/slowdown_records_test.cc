/*
 * Lays each list of records into a 400-cell model with memo_rallentamento, then reads them back
 * with slowdown_records and slowdown_row. The rows must match what is expected, including cases
 * where the row written back differs from the record laid. These are a metre inside a cell, a
 * position at 1500, and a flag set with no approach cells laid.
 */
#include "decompile/slowdown_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scengen {
namespace {

// The cells of the records laid out by the builder, given back as rows.
TEST(SlowdownRecords, RowsTable) {
  struct Row {
    const char* what;
    std::vector<SlowdownRecord> laid;
    std::vector<std::string> rows;
  };
  // Each case gives the records laid, in order, and the rows expected back in the order of their
  // start cells.
  const Row rows[] = {
      {"a start on a cell's first metre keeps its position",
       {{6650, 60, 800, 2, 1, 14}},
       {"rallentamento,    6650,   60,   800,  2, 1,  14"}},
      {"any metre in the cell comes back as its first",
       {{6672, 60, 800, 2, 0, 0}},
       {"rallentamento,    6650,   60,   800,  2, 0,   0"}},
      {"a warning board before start cell 31 needs 1501",
       {{1510, 30, 200, 0, 0, 0}},
       {"rallentamento,    1501,   30,   200,  0, 0,   0"}},
      {"no warning board at 1500",
       {{1500, 30, 200, 0, 1, 0}},
       {"rallentamento,    1500,   30,   200,  0, 0,   0"}},
      {"the end in the start cell is length 0",
       {{4000, 100, 0, 1, 0, 0}},
       {"rallentamento,    4000,  100,     0,  1, 0,   0"}},
      {"an end before the start",
       {{4000, 100, -300, 1, 0, 0}},
       {"rallentamento,    4000,  100,  -300,  1, 0,   0"}},
      {"each start with its own end, by their words",
       {{4000, 100, 2000, 1, 0, 0}, {5000, 60, 200, 1, 0, 0}},
       {"rallentamento,    4000,  100,  2000,  1, 0,   0",
        "rallentamento,    5000,   60,   200,  1, 0,   0"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TrackModel m;
    m.cells.resize(400);
    m.last_cell = 399;
    // Every record must lay without error, or the cells read back mean nothing.
    for (const SlowdownRecord& s : r.laid) memo_rallentamento(m, s);
    ASSERT_EQ(m.error_code, 0);
    std::vector<std::string> got;
    for (const SlowdownRecord& s : slowdown_records(m.cells)) got.push_back(slowdown_row(s));
    EXPECT_EQ(got, r.rows);
  }
}

}  // namespace
}  // namespace scengen
