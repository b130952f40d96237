#pragma once

// The speed reductions ("abbattimento") of the train text. The final passes
// put reduction marks of their own (kind 12, value 180); a mark they would
// put is left to them, and only the others are written as records: every
// mark without a value (kind 13) or with a value other than 180, and every
// mark of 180 that the passes, run over the cells with the records in,
// would not put there. A record in a cell where the passes would mark moves
// their mark on by a cell, and the marks after it with it; so the passes
// are run again with each record chosen, and at the first cell where the
// marks still differ the record that takes the difference farthest is
// added.

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/track_model.h"

namespace scengen {

struct ReductionRecord {
  int64_t cell = 0;
  int64_t value = 0;  // 0 for a mark without a value
};

// `model` holds every record but the reductions; `wanted` the cells to give
// back. In the order of their cells.
std::vector<ReductionRecord> reduction_records(const TrackModel& model,
                                               const std::vector<Cell>& wanted);

// The record's cell, and the passes' marks, as the compile leaves them.
void put_reductions(TrackModel& model, const std::vector<ReductionRecord>& records);

// "abbattimento,    9950,   180"
std::string reduction_row(const ReductionRecord& r);

}  // namespace scengen
