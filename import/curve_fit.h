#pragma once

// The curve rows that make the compiler's plan follow a track. The plan is
// drawn metre by metre from the origin heading along coordinate 1, straight
// on or turned by one of six curvatures to either side, and each curve step
// lengthens every later step by sqrt(1 + k * k): route metres are not metres
// on the ground. The fit lays the track so that it starts at the origin in
// the plan's heading, chooses the rows, and maps each track point to its
// route metre through the plan drawn from them.

#include <cstdint>
#include <vector>

#include "decompile/plan_curves.h"
#include "import/track_plane.h"

namespace scengen {

struct CurveFit {
  std::vector<CurveRecord> curves;  // in order of position, none overlapping
  int64_t route_length = 0;         // the route metre where the plan reaches the track's end
  std::vector<double> route_metre;  // of each track point: where the plan passes nearest
  std::vector<double> plan_east;    // the track's points in the plan's coordinates:
  std::vector<double> plan_north;   // coordinate 0 and coordinate 1
  double scatter = 0;               // metres the track's points stray from its line, about
  double heading = 0;               // the track's at its start, clockwise from north: the plan's
                                    // coordinates are the plane's turned back by it
};

CurveFit fit_curves(const PlaneTrack& track);

}  // namespace scengen
