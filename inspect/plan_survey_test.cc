#include "inspect/plan_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "output/byte_writer.h"
#include "scenario/line_text.h"
#include "test/parse_texts.h"
#include "test/same_points.h"

namespace scengen {
namespace {

// The curves as every metre's turn by atan2 tells them, the threshold and
// the nearest class taken as they are written: what survey_plan must give,
// however it gets there.
std::vector<CurveView> curves_by_atan2(const PlanPoints& plan, int32_t last_metre) {
  static constexpr double kClasses[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
  std::vector<CurveView> curves;
  const int64_t last = std::min<int64_t>(last_metre, plan.last_metre() - 2);
  for (int64_t m = 2; m <= last; ++m) {
    if (!plan.usable(m - 2) || !plan.usable(m - 1) || !plan.usable(m)) continue;
    const double ax = plan.at(m - 1, 0) - plan.at(m - 2, 0);
    const double ay = plan.at(m - 1, 1) - plan.at(m - 2, 1);
    const double bx = plan.at(m, 0) - plan.at(m - 1, 0);
    const double by = plan.at(m, 1) - plan.at(m - 1, 1);
    const double turn = -std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (!(std::fabs(turn) >= 0.00005)) continue;
    double k = kClasses[0];
    for (double c : kClasses) {
      if (std::fabs(std::fabs(turn) - c) < std::fabs(std::fabs(turn) - k)) k = c;
    }
    k = std::copysign(k, turn);
    if (!curves.empty() && curves.back().end == m - 1 && curves.back().curvature == k) {
      curves.back().end = static_cast<int32_t>(m);
    } else {
      curves.push_back({static_cast<int32_t>(m - 1), static_cast<int32_t>(m), k});
    }
  }
  return curves;
}

// Plans that turn by every amount near the threshold and the classes'
// midpoints, on either side, with steps from subnormal to near the largest
// double, reversals, gaps, NaNs and infinities: the curves are those that
// atan2 at every metre gives, bit for bit.
TEST(PlanSurvey, CurvesAreThoseEveryMetresTurnGives) {
  const double turns[] = {0, 1e-9, 4.9e-5, 4.99989e-5, 4.9999e-5, 4.99995e-5, 5e-5, 5.00001e-5,
                          5.0001e-5, 5.01e-5, 1e-4, 1.49999e-4, 1.5e-4, 1.50001e-4, 2e-4, 3e-4,
                          3.0001e-4, 4e-4, 7e-4, 1e-3, 1.5e-3, 2e-3, 2.5e-3, 3e-3, 3.5e-3, 4e-3,
                          0.01, 0.5, 1.6, 3.14159, 3.1415926,
                          // Below a midpoint by less than the turn's tangent exceeds the turn:
                          // the tangent is past the midpoint, the turn is not.
                          2.5e-3 - 2e-9, 1.5e-3 - 5e-10, 7e-4 - 5e-11, 4.99999999999e-5};
  const double steps[] = {1, 0.3, 50, 1e-300, 1e-310, 1e-150, 1e150, 1e300};
  std::mt19937 rng(20261213);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    LinePlan plan;
    plan.last_metre = 7000 + static_cast<int64_t>(pick(3000));
    const size_t n = static_cast<size_t>(plan.last_metre + 1);
    plan.values.resize(2 * n);
    double x = 0, y = 0, heading = 0, step = 1, turn = 0;
    for (size_t m = 0; m < n; ++m) {
      // Runs of one turn, as a curve, and now and then another step.
      if (pick(40) == 0) turn = turns[pick(std::size(turns))] * (pick(2) == 0 ? -1 : 1);
      // Every third plan all finite and of ordinary steps, its last metre
      // now and then far out: its extent is whole and tells each fault.
      if (pick(200) == 0) step = steps[pick(round % 3 == 0 ? 3 : std::size(steps))];
      if (pick(500) == 0) x = y = 0;
      heading += turn;
      x += step * std::sin(heading);
      y += step * std::cos(heading);
      double px = x, py = y;
      if (round % 6 == 0 && m + 1 == n) px = 1e7;
      switch (round % 3 == 0 ? 4 : pick(3000)) {
        case 0:
          px = std::nan("");
          break;
        case 1:
          py = HUGE_VAL;
          break;
        case 2:
          px = 1.7e308;
          break;
        case 3:
          py = -1.7e308;
          break;
      }
      plan.values[m] = {PlanTag::kDouble, px};
      plan.values[n + m] = {PlanTag::kDouble, py};
      if (round % 3 != 0 && pick(3000) == 0) plan.values[n + m] = {};
    }
    const PlanPoints points(plan);
    // To the plan's last metre, past the curves' reach, or short of it.
    const int32_t last = static_cast<int32_t>(plan.last_metre) - static_cast<int32_t>(pick(4));
    const std::vector<CurveView> expected = curves_by_atan2(points, last);
    const PlanSurvey survey = survey_plan(points, last);
    const std::vector<CurveView>& curves = survey.curves;
    // The extent, as a fold from metre 0 up to the first metre that lacks
    // a finite coordinate.
    int64_t unusable = -1;
    double min_x = points.at(0, 0), max_x = min_x, min_y = points.at(0, 1), max_y = min_y;
    for (int64_t m = 0; m <= last; ++m) {
      if (!points.usable(m)) {
        unusable = m;
        break;
      }
      min_x = std::min(min_x, points.at(m, 0)), max_x = std::max(max_x, points.at(m, 0));
      min_y = std::min(min_y, points.at(m, 1)), max_y = std::max(max_y, points.at(m, 1));
    }
    EXPECT_EQ(survey.unusable, unusable);
    if (unusable < 0) {
      testing::expect_same_bits(survey.min_x, min_x);
      testing::expect_same_bits(survey.max_x, max_x);
      testing::expect_same_bits(survey.min_y, min_y);
      testing::expect_same_bits(survey.max_y, max_y);
    }
    ASSERT_EQ(curves.size(), expected.size());
    for (size_t i = 0; i < curves.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(curves[i].start, expected[i].start);
      EXPECT_EQ(curves[i].end, expected[i].end);
      EXPECT_EQ(curves[i].curvature, expected[i].curvature);
    }
  }
}

// A plan of curves of every class and side, each joining the next or
// parted from it by a straight, with a gap and a NaN in the route.
LinePlan plan_of_curves() {
  static constexpr double kClasses[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
  std::mt19937 rng(20261213);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  LinePlan plan;
  plan.last_metre = 9000;
  const size_t n = static_cast<size_t>(plan.last_metre + 1);
  plan.values.resize(2 * n);
  double x = 0, y = 0, heading = 0, turn = 0;
  for (size_t m = 0; m < n; ++m) {
    if (pick(60) == 0) turn = pick(4) == 0 ? 0 : kClasses[pick(6)] * (pick(2) == 0 ? -1 : 1);
    heading += turn;
    x += std::sin(heading);
    y += std::cos(heading);
    plan.values[m] = {PlanTag::kDouble, x};
    plan.values[n + m] = {PlanTag::kDouble, y};
  }
  plan.values[4321] = {};
  plan.values[n + 6000] = {PlanTag::kDouble, std::nan("")};
  return plan;
}

// The metres a polyline along each curve takes: its start, one in `step`
// metres after it, and its end.
std::vector<int64_t> curve_metres(const std::vector<CurveView>& curves, int64_t step) {
  std::vector<int64_t> metres;
  for (const CurveView& c : curves) {
    for (int64_t m = c.start; m < c.end; m += step) metres.push_back(m);
    metres.push_back(c.end);
  }
  return metres;
}

// However the metres are split into blocks, the walk is the walk of the
// whole plan: the same survey, bit for bit, and the same points. The
// points kept are those asked for that the plan has, and those of the
// curves' polylines, each the plan's own point.
TEST(PlanSurvey, AWalkInBlocksIsTheWalkWhole) {
  const testing::Parsed carried = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  LinePlan carried_plan;
  std::string err;
  ASSERT_TRUE(read_line_plan(bytes_of([&](ByteWriter& w) { write_line_plan(carried.model, w); }),
                             &carried_plan, &err))
      << err;
  const LinePlan curved = plan_of_curves();
  const struct {
    const char* name;
    PlanPoints points;
    int32_t last_metre;
  } plans[] = {
      {"carried", PlanPoints(carried_plan), 96000},
      {"curves", PlanPoints(curved), 8998},
      {"curves, surveyed short", PlanPoints(curved), 5000},
  };
  for (const auto& plan : plans) {
    for (const int64_t step : {0, 1, 7, 125}) {
      SCOPED_TRACE(std::string(plan.name) + ", step " + std::to_string(step));
      const int64_t last = plan.points.last_metre();
      // Repeats, metres out of the plan and the plan's own ends.
      PlanWalkWants wants{{-5, 0, 17, 17, 3, last, last + 1, 4321, 4000, 250, 9999999}, step};
      const PlanWalk whole = walk_plan(plan.points, plan.last_metre, wants);
      EXPECT_EQ(whole.last_metre, last);
      std::vector<int64_t> kept = curve_metres(whole.survey.curves, step == 0 ? 1 : step);
      if (step == 0) kept.clear();
      for (int64_t m : wants.metres) {
        if (m >= 0 && m <= last) kept.push_back(m);
      }
      std::sort(kept.begin(), kept.end());
      kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
      ASSERT_EQ(whole.points.size(), kept.size());
      for (size_t i = 0; i < kept.size(); ++i) {
        const PlanPoint p = whole.points[i];
        ASSERT_EQ(p.metre, kept[i]);
        testing::expect_same_bits(p.x, plan.points.at(p.metre, 0));
        testing::expect_same_bits(p.y, plan.points.at(p.metre, 1));
        EXPECT_EQ(whole.at(p.metre).metre, p.metre);
      }
      EXPECT_TRUE(std::isnan(whole.at(-5).x));
      for (const size_t block : {1, 2, 3, 1000, 6553}) {
        SCOPED_TRACE(block);
        PlanWalker walker(last, plan.last_metre, wants);
        for (int64_t first = 0; first <= last; first += static_cast<int64_t>(block)) {
          const size_t n = std::min<size_t>(block, static_cast<size_t>(last + 1 - first));
          walker.metres(plan.points.coordinate(0) + first, plan.points.coordinate(1) + first, n);
        }
        testing::expect_same_walk(walker.finish(), whole);
      }
    }
  }
}

}  // namespace
}  // namespace scengen
