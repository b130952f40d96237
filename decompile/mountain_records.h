#pragma once

// The mountain records told from the cells: each span of one mountain type,
// with markers when a marker (kind 11) lies in it on every fourth cell. A
// marker out of step with its span's start, or the first one after a fourth
// cell left plain, begins a new span three cells before it; so does a fourth
// cell left plain after markers, for a span without them. A span that the compile would force to
// type 3 (it starts 150 m or less after the record before it) and is not of type 3 gets an empty
// record before it that ends 200 m before it begins.

#include <cstdint>
#include <vector>

#include "decompile/compiled_scenario.h"

namespace scengen {

struct MountainRecord {
  int64_t inizio = 0;
  int64_t fine = 0;
  int64_t tipo = 0;
  bool operator==(const MountainRecord&) const = default;
};

// The records in the order to write them; what they cannot give back (a
// marker outside every span, a span too late to start, more than 80
// records) is added to *refused.
std::vector<MountainRecord> mountains_from_cells(const std::vector<Cell>& cells, Refusals* refused);

}  // namespace scengen
