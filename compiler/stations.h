#pragma once

#include <cstdint>
#include <optional>

#include "compiler/parse_context.h"

namespace scengen {

// A station's stop span, from number_1 to number_2 of its item, by kind K
// from position P and span length S:
//   K 5 or 6   P - S .. P + 150
//   K 7 or 8   P - S .. P + S
//   otherwise  P - S / 2 .. P + S / 2, 50 m further when byte_4 is not 0.
// S is read as a multiple of 100, so S / 2 is exact: kind 12 with S 300 at
// 8450 spans 8300 to 8600, or 8300 to 8650 with byte_4 1.
struct StopSpan {
  int64_t first = 0;
  int64_t last = 0;
};
StopSpan stop_span(uint8_t kind, int64_t p, int64_t s, uint8_t byte_4);

// Kinds below 25 stop, in the cell round(last / 50 - 1) of their span's end
// (stop_cell); the others are passed without a stop or marks.
inline bool station_stops(uint8_t kind) { return kind < 25; }

// A stopping station marks the four cells before its stop 81..84, nearest
// first, unless it is of kind 5 or 6.
inline bool station_marks(uint8_t kind) { return station_stops(kind) && kind != 5 && kind != 6; }

// The cell of mark 80 + f (f 1 to 4) before the stop of a span that ends at
// e: round(e / 50 - f - 1), nullopt when that falls on cell 1 or below. The
// span -300 to 300 stops in cell 5 and marks cells 4, 3 and 2 only.
std::optional<int64_t> stop_mark_cell(int64_t e, int f);

// The station record of the train text, its keyword just read: 17 items
// into items(station_number), then the stop span, the approach marks and
// the stop cell. Returns kRead to go on (with *leave set when the station
// lies beyond the cells, code 15), kStopped after an error that ends the
// parse, kFailed for a run-time failure. The stop cell is written whatever
// it held.
ParseOutcome read_station(ParseContext& ctx, bool* leave);

}  // namespace scengen
