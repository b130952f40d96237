#pragma once

// The heading of a track at its start, clockwise from north: the plan starts
// along its coordinate 1, so the track is turned back by it. Over a chord
// along the first straight run of a clean track; where the points scatter,
// by least squares: the line through the points of a first straight of
// 200 m or more, else the heading at which the plan drawn from the first
// runs lies nearest the track's first 2000 m.

#include <vector>

#include "import/curvature_runs.h"
#include "import/smoothed_track.h"

namespace scengen {

// The heading at the track's start, clockwise from y: along the first run
// when it is straight (up to 1000 m of it), else over its first metres.
double start_heading(const SmoothedTrack& t, const std::vector<CurvatureRun>& runs);

// For a track whose points scatter, the heading at the start over a chord
// is as scattered: the heading, within 0.1 rad of that, at which the plan
// drawn from the runs lies nearest the track's points over its first
// 2000 m (the least sum of squared distances).
double fitted_heading(const std::vector<double>& east, const std::vector<double>& north,
                      const std::vector<double>& ground, const std::vector<CurvatureRun>& runs,
                      double chord);

}  // namespace scengen
