#include "import/ends_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "import/plan_pen.h"

namespace scengen {
namespace {

std::string runs_of(const std::vector<RouteRun>& runs) {
  std::string out;
  for (const RouteRun& r : runs)
    out += std::to_string(r.curve) + "+" + std::to_string(r.length) + " ";
  return out;
}

// The plan of these runs, from metre 0, as a clean track: a point every
// metre, which is also the line the runs' metres count.
Polyline track_of(const std::vector<std::pair<int, int64_t>>& runs) {
  std::vector<double> x = {0, 0}, y = {0, 1};
  PlanPen pen;
  for (auto [curve, length] : runs) {
    for (int64_t m = 0; m < length; ++m) {
      pen.step(curvature_of(curve));
      x.push_back(pen.x1);
      y.push_back(pen.y1);
    }
  }
  return Polyline(x, y);
}

// Runs whose ends lie off the track's by up to 12 m come back to them: a
// curve row of 300 m whose ends are both late, and one of 50 m, at its
// shortest, which can only move whole.
TEST(EndsFit, EndsComeBackToTheTracks) {
  const Polyline line = track_of({{0, 698}, {-4, 300}, {0, 500}, {5, 50}, {0, 700}});
  std::vector<size_t> point_at;
  for (size_t i = 0; i < line.size(); ++i) point_at.push_back(i);
  const std::vector<CurvatureRun> rough = {{0, 710, 0, false},
                                           {710, 297, -4, false},
                                           {1007, 500, 0, false},
                                           {1507, 50, 5, false},
                                           {1557, 694, 0, false}};
  EXPECT_EQ(runs_of(fit_ends(rough, line, line, point_at, 40, false)),
            "0+698 -4+300 0+500 5+50 0+700 ");
}

}  // namespace
}  // namespace scengen
