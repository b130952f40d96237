#pragma once

// The rows' ends, one after the other from the start. Each run of the
// track's curvature ends, in route metres, where the plan drawn so far
// passes the metre of the track where the run ends; that end then moves to
// where the plan stays nearest the track: the sum of the squared distances
// over the metres around it and up to 400 m past it is least. An end moves
// at most `reach` metres.
//
// More sweeps move each end again. In the first, a curve row may become up
// to 10 m shorter than 50 m, and on a clean track then in a second up to
// 30 m, so that a row at its shortest can move as a whole, one end after the
// other; in the last, every curve row that was 50 m long is so again. A
// straight is no row and may be as short as it likes. Where the points
// scatter, the window runs on 1000 m, or over the whole straight after the
// end; on a clean track, 600 m in the later sweeps.

#include <cstdint>
#include <vector>

#include "import/curvature_runs.h"
#include "import/polyline.h"

namespace scengen {

// A run of route metres drawn with one curvature, in the route's order.
struct RouteRun {
  int curve = 0;
  int64_t length = 0;
  bool kept_short = false;
  int64_t shortest = 1;  // metres it keeps while its ends are fitted
};

// The runs in route metres from metre 2. `line` is the smoothed track, a
// point every metre, whose metres the runs' `first` and `length` count;
// `points` the track's own points and `point_at` the metre of `line`
// nearest each, never falling back; `reach` how far an end may move;
// `scattered` whether the points scatter about the line.
std::vector<RouteRun> fit_ends(const std::vector<CurvatureRun>& runs, const Polyline& line,
                               const Polyline& points, const std::vector<size_t>& point_at,
                               int64_t reach, bool scattered);

}  // namespace scengen
