#pragma once

// A track as the fit sees it: a point every metre along it, the scatter of a
// logger's fixes smoothed away, and its curvature at each of those metres.
//
// The smoothing averages the track over a window whose half-width follows
// the scatter of its points: 3 m for a track drawn from a plan, about 40
// times the scatter for a logger's (120 m for fixes scattered by 3 m), at most
// 250 m, and at least the usual distance between two points. It runs twice, the second time along
// the first one's length, since a scattered track is longer than the line it follows.

#include <vector>

namespace scengen {

struct SmoothedTrack {
  std::vector<double> x;  // every metre along the smoothed track
  std::vector<double> y;
  std::vector<double> curvature;  // radians per metre at each, clockwise positive
  double scatter = 0;             // metres: how far the fixes stray from the line, about
  int half_window = 0;            // metres: the smoothing's half-width
};

// `x` and `y` are the points in a plane with y 90 degrees anticlockwise of
// x; two at least.
SmoothedTrack smooth_track(const std::vector<double>& x, const std::vector<double>& y);

// The points every `step` metres along the polyline (x, y), its last point
// added when the length is no whole number of steps.
void resample(const std::vector<double>& x, const std::vector<double>& y, double step,
              std::vector<double>* out_x, std::vector<double>* out_y);

}  // namespace scengen
