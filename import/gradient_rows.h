#pragma once

// The gradient rows from a track's heights over its route metres: per mille,
// whole numbers, one row for each 50 m cell where the gradient changes, the
// cells before the first row level.

#include <cstdint>
#include <vector>

namespace scengen {

struct GradientRow {
  int64_t position = 0;   // a multiple of 50
  int64_t per_mille = 0;  // the rise over the cell's 50 route metres, times 20, rounded
  bool operator==(const GradientRow&) const = default;
};

// `route_metre` and `ele` hold one entry per track point, route metres
// rising; the rows cover route metres 0 to `route_length`. With `window` 0
// the height at a cell's end is the one between the points around it; a
// logger's track, whose points scatter along the line as well as across,
// gives a `window`: the height there is then the straight line fitted by
// least squares to the heights of the points within `window` metres of it,
// or, with fewer than two such points, the one between the points around.
std::vector<GradientRow> gradient_rows(const std::vector<double>& route_metre,
                                       const std::vector<double>& ele, int64_t route_length,
                                       double window = 0);

}  // namespace scengen
