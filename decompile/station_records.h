#pragma once

// The station records that give back the station items 1 upward, with
// their stop cells and approach marks. The span length S comes from the
// span's start: P - number_1 for kinds 5 to 8, twice that for the others;
// the time from number_4 as hours, minutes and seconds (a negative one as
// seconds alone).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/track_model.h"
#include "decompile/compiled_scenario.h"

namespace scengen {

struct StationRecord {
  int64_t p = 0;
  uint8_t kind = 0;
  int64_t s = 0;
  uint8_t byte_1 = 0, byte_5 = 0, byte_4 = 0;
  int16_t word_1 = 0, word_2 = 0;
  uint8_t byte_2 = 0;
  int16_t word_3 = 0, word_4 = 0, word_5 = 0;
  uint8_t byte_3 = 0;
  int64_t hours = 0, minutes = 0, seconds = 0;
  std::string name;
};

// The stations: the items from 1 up that hold more than a text, or that a
// stop cell names; the first that does neither ends them.
std::vector<StationRecord> station_records(const std::array<Item, kItemCount>& items,
                                           const std::vector<Cell>& cells);

// What the compiler makes of station `number` (1 up): its item, its
// approach marks and its stop cell.
void put_station(TrackModel& model, int number, const StationRecord& r);

// The row. A name with a comma, blanks at its ends or a double quote in
// front is written between double quotes; *name_fits is false when even
// those cannot hold it (a line break, or a double quote as well):
// "stazione,    8450, 12,  300,  0, 0, 0,  1,1,0,  4,1,1,   60,  17,26, 0, BORGO".
std::string station_row(const StationRecord& r, bool* name_fits);

}  // namespace scengen
