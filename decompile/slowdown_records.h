#pragma once

// The slowdown records that give back the slowdown cells: each start cell
// (kind 3) with the nearest end cell (kind 2) after it that keeps the same
// words, or before it when none does, or none when the end went into the
// start cell (length 0); the warning board and the approach cells follow
// from the start. The position chosen is 50 (s - 1) for the start cell s,
// or 1501 where only that puts a warning before start cell 31.

#include <string>
#include <vector>

#include "compiler/slowdowns.h"
#include "compiler/track_model.h"

namespace scengen {

// In the order of their start cells.
std::vector<SlowdownRecord> slowdown_records(const std::vector<Cell>& cells);

// "rallentamento,    6650,   60,   800,  0, 1,   0"
std::string slowdown_row(const SlowdownRecord& r);

}  // namespace scengen
