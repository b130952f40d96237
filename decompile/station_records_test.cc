/*
 * Puts a single station into a fresh model as station 1, reads it back with station_records and
 * prints it with station_row. Each case checks the row and whether the name fits.
 */
#include "decompile/station_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scengen {
namespace {

// Fixes byte_3 at 60 and the time at 17:26:00, which every expected row shows as "60,  17,26, 0".
StationRecord station(int64_t p, uint8_t kind, int64_t s, uint8_t byte_4, std::string name) {
  StationRecord r;
  r.p = p;
  r.kind = kind;
  r.s = s;
  r.byte_4 = byte_4;
  r.byte_3 = 60;
  r.hours = 17;
  r.minutes = 26;
  r.name = std::move(name);
  return r;
}

// A first station put as the compiler puts it, given back as its row.
TEST(StationRecords, RowsTable) {
  struct Row {
    const char* what;
    StationRecord put;
    const char* row;
    bool fits;
  };
  // In the expected rows, byte_5 stays 0 because station 1 and any S under 600 clear it. byte_4
  // comes back only in the second case, through its span, since kinds 5 to 8 clear it.
  const Row rows[] = {
      {"a stop of kind 12 at 8450", station(8450, 12, 300, 0, "BORGO SAN VITALE"),
       "stazione,    8450, 12,  300,  0, 0, 0,  0,0,0,  0,0,0,   60,  17,26, 0, BORGO SAN VITALE",
       true},
      {"the first station's byte_4, cleared, told by its span", station(0, 12, 800, 1, "ALFA"),
       "stazione,       0, 12,  800,  0, 0, 1,  0,0,0,  0,0,0,   60,  17,26, 0, ALFA", true},
      {"kinds 5 to 8 clear byte_4 and take S whole", station(3400, 5, 200, 1, "Q"),
       "stazione,    3400,  5,  200,  0, 0, 0,  0,0,0,  0,0,0,   60,  17,26, 0, Q", true},
      {"a comma in the name is quoted", station(8450, 27, 200, 0, "BORGO, ALTO"),
       "stazione,    8450, 27,  200,  0, 0, 0,  0,0,0,  0,0,0,   60,  17,26, 0, \"BORGO, ALTO\"",
       true},
      {"blanks at its ends are quoted", station(8450, 27, 200, 0, " SPAZIO"),
       "stazione,    8450, 27,  200,  0, 0, 0,  0,0,0,  0,0,0,   60,  17,26, 0, \" SPAZIO\"", true},
      {"a quote and a comma cannot be written", station(8450, 27, 200, 0, "\"A\", B"),
       "stazione,    8450, 27,  200,  0, 0, 0,  0,0,0,  0,0,0,   60,  17,26, 0, \"\"A\", B\"",
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TrackModel m;
    m.cells.resize(400);
    m.last_cell = 399;
    // As number 1, the item's byte_4 and byte_5 are cleared whatever the record holds.
    put_station(m, 1, r.put);
    const std::vector<StationRecord> back = station_records(m.items, m.cells);
    // Exactly one record must come back: the item after station 1 has to end the list.
    ASSERT_EQ(back.size(), 1u);
    bool fits = true;
    EXPECT_EQ(station_row(back[0], &fits), r.row);
    EXPECT_EQ(fits, r.fits);
  }
}

}  // namespace
}  // namespace scengen
