#pragma once

// The line speed and adhesion runs of the train text, from the cells: a
// record at 0 with cell 0's value, and one at 50 c for every cell c whose
// value differs from the cell before, up to the last cell the fills write
// (last_cell - 3); then, in cell last_cell - 2, one record for each of the
// last three cells up to the last that holds a value, which only records
// there reach (each further one writes the value before it into the next
// cell, as records out of order walk past the run's end).

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/track_model.h"

namespace scengen {

struct RunRecord {
  int64_t position = 0;
  int64_t value = 0;  // km/h for the speed, the adhesion as stored
};

enum class RunField { kSpeed, kAdhesion };

std::vector<RunRecord> run_records(const std::vector<Cell>& cells, RunField field);

// The compiler's fills: each value from its record's cell up to the next
// record's, the last one to last_cell - 3 (or to its own cell past it).
void put_runs(std::vector<Cell>& cells, RunField field, const std::vector<RunRecord>& records);

// "velocita,       0,    80" and "aderenza,   0,    100"
std::string run_row(RunField field, const RunRecord& r);

}  // namespace scengen
