#pragma once

// A track's curvature, metre by metre, told as runs of the compiler's
// curvature classes: straight, or one of the six classes to either side.
//
// Each metre first takes the class nearest to its curvature, or straight.
// Then, shortest first, a run shorter than 50 m gives its metres to its two
// neighbours, the first ones to the run before it and the rest to the run
// after it, split where their classes turn as much as it did; that is how
// the metres where a smoothed curve sweeps from one class to the next go.
// Where that would lose more turn than 0.005 rad (the gentlest class's over
// 50 m; on a scattered track, what its wavering curvature turns over the
// smoothing's width, if more), the run keeps a class of its own:
//   - on a clean track, the class nearest its curvature, for as many metres
//     as turn as much: the track really turns that sharply, and the row may
//     be shorter than 50 m;
//   - on a scattered track, where a short run is the smoothing's, the
//     sharpest class that turns as much over 50 m or more.
// A straight run of 10 m or more is a straight of the track and stays; so
// does a shorter one between curves whose turns its metres cannot share.

#include <cstdint>
#include <vector>

namespace scengen {

inline constexpr int64_t kShortestRow = 50;

struct CurvatureRun {
  int64_t first = 0;   // the metre it starts at
  int64_t length = 0;  // metres
  int curve = 0;       // 0 straight, 1..6 a class bending clockwise ("d"), -1..-6 anticlockwise
  bool kept_short = false;  // shorter than kShortestRow as the track has it: a sharp
                            // turn, or a straight between two curves
};

// The curvature k per metre of a signed class: curvature_of(-4) is -0.001.
double curvature_of(int curve);

// The signed class nearest to `k`.
int nearest_curve(double k);

// Runs that cover every metre of `curvature`, in order; `blur` is how many
// metres the smoothing spreads a change of curvature to either side. A
// metre whose curvature is under `straight_below` is straight, whatever
// class is nearest: a scattered track's curvature wavers that much on a
// straight. `scattered`: the track's points scatter about the line.
std::vector<CurvatureRun> curvature_runs(const std::vector<double>& curvature, int64_t blur,
                                         double straight_below, bool scattered);

}  // namespace scengen
