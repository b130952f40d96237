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

// Points that scatter more than this about the line are a logger's fixes:
// a track drawn from a plan or a map scatters by next to nothing.
inline constexpr double kScattered = 0.05;

struct SmoothedTrack {
  std::vector<double> x;  // every metre along the smoothed track
  std::vector<double> y;
  std::vector<double> curvature;  // radians per metre at each, clockwise positive
  double scatter = 0;             // metres: how far the fixes stray from the line, about
  int half_window = 0;            // metres: the smoothing's half-width

  bool scattered() const { return scatter >= kScattered; }
};

// `x` and `y` are the points in a plane with y 90 degrees anticlockwise of
// x; two at least.
SmoothedTrack smooth_track(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace scengen
