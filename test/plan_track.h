#pragma once

// Tracks made from plans: the curve rows drawn with the compiler's own plan
// code, and the plan's metres taken as a track's points in a plane (or
// placed on the ellipsoid as a GPX file), with heights that climb by each
// 50 m cell's gradient.

#include <cstdint>
#include <string>
#include <vector>

#include "decompile/plan_curves.h"
#include "import/gradient_rows.h"
#include "import/track_plane.h"

namespace scengen::testing {

struct DrawnPlan {
  std::vector<double> x;  // coordinate 0 of metres 0 .. route length
  std::vector<double> y;  // coordinate 1
};

// The plan the compiler draws for a route of `route_length` m with these
// curve rows.
DrawnPlan draw_plan(const std::vector<CurveRecord>& curves, int64_t route_length);

// The heights of metres 0 .. route length: `start` at metre 0, then the
// gradient of each metre's cell (as the rows give it, 0 before the first).
std::vector<double> heights_of(const std::vector<GradientRow>& rows, int64_t route_length,
                               double start);

// Every `every`-th metre of the plan as a track in the plane, with its
// heights when `heights` is not empty; the route's last metre always.
PlaneTrack plane_track_of(const DrawnPlan& plan, const std::vector<double>& heights, int every);

// The same points placed on the ellipsoid around (lat0, lon0), as a GPX
// file with one track; every point moved in each coordinate by a normal scatter of `jitter`
// metres, from a generator seeded with `seed`.
std::string gpx_of(const DrawnPlan& plan, const std::vector<double>& heights, int every,
                   double lat0, double lon0, double jitter = 0, unsigned seed = 1);

}  // namespace scengen::testing
