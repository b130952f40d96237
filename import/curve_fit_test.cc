#include "import/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

#include "scenario/line_text.h"
#include "test/plan_track.h"

namespace scengen {

namespace {

std::string rows_of(const std::vector<CurveRecord>& curves) {
  std::string out;
  for (const CurveRecord& c : curves) {
    out += c.keyword() + " " + std::to_string(c.start) + " " + std::to_string(c.length) + "\n";
  }
  return out;
}

using testing::draw_plan;
using testing::plane_track_of;

CurveRecord row(int64_t start, int64_t length, int curve_class, bool left) {
  CurveRecord c;
  c.start = start;
  c.length = length;
  c.curve_class = curve_class;
  c.left = left;
  return c;
}

// A track drawn from a plan gives back its rows exactly: one curve of each
// class and side between two straights, a straight line, a curve shorter
// than 50 m, two curves that meet, with points every metre and every 10 m.
TEST(CurveFit, ATrackDrawnFromRowsGivesThemBack) {
  std::vector<std::vector<CurveRecord>> cases = {{}};
  for (int c = 1; c <= 6; ++c) {
    for (bool left : {false, true}) cases.push_back({row(700, 400, c, left)});
  }
  // A curve shorter than 50 m, two classes that meet and an S.
  cases.push_back({row(700, 30, 6, false)});
  cases.push_back({row(700, 300, 4, true), row(1000, 200, 5, true)});
  cases.push_back({row(700, 300, 5, false), row(1000, 300, 4, true)});
  for (const auto& curves : cases) {
    for (int every : {1, 10}) {
      SCOPED_TRACE((curves.empty() ? "straight" : curves[0].keyword()) + " every " +
                   std::to_string(every));
      const CurveFit fit = fit_curves(plane_track_of(draw_plan(curves, 2000), {}, every));
      EXPECT_EQ(rows_of(fit.curves), rows_of(curves));
      EXPECT_EQ(fit.route_length, 2000);
    }
  }
}

// The carried line's curve and gradient rows, read from its text.
std::vector<CurveRecord> carried_curves() {
  std::vector<CurveRecord> curves;
  for (const std::string& line : line_text()) {
    if (line.rfind("curva", 0) != 0) continue;
    CurveRecord c;
    char side = 0;
    int curve_class = 0;
    long long start = 0, length = 0;
    if (std::sscanf(line.c_str(), "curva%c%d, %lld , %lld", &side, &curve_class, &start, &length) ==
        4) {
      c.start = start;
      c.length = length;
      c.curve_class = curve_class;
      c.left = side == 's';
      curves.push_back(c);
    }
  }
  return curves;
}

// The largest distance, metre by metre, between two plans.
double largest_gap(const testing::DrawnPlan& a, const testing::DrawnPlan& b) {
  double gap = 0;
  for (size_t m = 0; m < std::min(a.x.size(), b.x.size()); ++m) {
    gap = std::max(gap, std::hypot(a.x[m] - b.x[m], a.y[m] - b.y[m]));
  }
  return gap;
}

// The carried line's plan as a track: the plan drawn from the fitted rows
// stays within 5 m of it at every metre, with a point every metre or every
// 10 m.
TEST(CurveFit, TheCarriedLineComesBackWithin5m) {
  const std::vector<CurveRecord> carried = carried_curves();
  ASSERT_EQ(carried.size(), 162u);
  const testing::DrawnPlan plan = draw_plan(carried, 96000);
  for (int every : {1, 10}) {
    SCOPED_TRACE(every);
    const CurveFit fit = fit_curves(plane_track_of(plan, {}, every));
    EXPECT_EQ(fit.route_length, 96000);
    EXPECT_LE(largest_gap(draw_plan(fit.curves, fit.route_length), plan), 5.0);
    EXPECT_EQ(rows_of(fit.curves), rows_of(carried));
  }
}

// The largest distance from a metre of one plan to the other plan, either
// way: how far apart the two lines are drawn, wherever their route metres
// fall.
double largest_distance(const testing::DrawnPlan& a, const testing::DrawnPlan& b) {
  double gap = 0;
  for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    const testing::DrawnPlan& p = *from;
    const testing::DrawnPlan& q = *to;
    size_t h = 0;
    for (size_t m = 0; m < p.x.size(); ++m) {
      auto d2 = [&](size_t i) {
        const double dx = p.x[m] - q.x[i];
        const double dy = p.y[m] - q.y[i];
        return dx * dx + dy * dy;
      };
      while (h + 1 < q.x.size() && d2(h + 1) <= d2(h)) ++h;
      while (h > 0 && d2(h - 1) < d2(h)) --h;
      gap = std::max(gap, std::sqrt(d2(h)));
    }
  }
  return gap;
}

// The carried line's plan with every point scattered by 3 m (a normal
// scatter in each coordinate), a point every metre or every 10 m: the plan
// drawn from the fitted rows stays within 30 m of the carried one, turned as
// the fit turned the track to start along coordinate 1 (the start's heading,
// from scattered points, is off by a little), and no curve row is shorter
// than 50 m. The route is longer than the carried one by under 1 %: the
// fitted classes lengthen the steps less.
TEST(CurveFit, AScatteredTrackStaysWithin30mInRowsOf50mOrMore) {
  const testing::DrawnPlan carried = draw_plan(carried_curves(), 96000);
  for (int every : {1, 10}) {
    SCOPED_TRACE(every);
    PlaneTrack track = plane_track_of(carried, {}, every);
    std::mt19937 random(7);
    std::normal_distribution<double> scatter(0, 3);
    for (size_t i = 0; i < track.east.size(); ++i) {
      track.east[i] += scatter(random);
      track.north[i] += scatter(random);
    }
    const CurveFit fit = fit_curves(track);
    testing::DrawnPlan turned = carried;
    const double c = std::cos(fit.heading);
    const double s = std::sin(fit.heading);
    for (size_t m = 0; m < turned.x.size(); ++m) {
      turned.x[m] = carried.x[m] * c - carried.y[m] * s;
      turned.y[m] = carried.x[m] * s + carried.y[m] * c;
    }
    EXPECT_LE(largest_distance(draw_plan(fit.curves, fit.route_length), turned), 30.0);
    EXPECT_NEAR(static_cast<double>(fit.route_length), 96000, 960);
    for (const CurveRecord& r : fit.curves) EXPECT_GE(r.length, 50) << rows_of({r});
  }
}

}  // namespace
}  // namespace scengen
