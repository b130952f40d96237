/*
 * Checks curvature_runs on piecewise-constant curvature profiles and nearest_curve on single
 * values. profile expands stretches into one curvature per metre, and runs_of prints the result as
 * first+length:curve, with "!" for kept_short, so each expected string lists every run in order.
 */
#include "import/curvature_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

// A curvature profile of stretches: {metres, curvature}.
std::vector<double> profile(const std::vector<std::pair<int, double>>& stretches) {
  std::vector<double> k;
  // A stretch of zero metres adds nothing.
  for (auto [metres, curvature] : stretches)
    k.insert(k.end(), static_cast<size_t>(metres), curvature);
  return k;
}

std::string runs_of(const std::vector<CurvatureRun>& runs) {
  std::string out;
  for (const CurvatureRun& r : runs) {
    // Each run ends with a space, so the expected strings do too, and an empty result prints as
    // "".
    out += std::to_string(r.first) + "+" + std::to_string(r.length) + ":" +
           std::to_string(r.curve) + (r.kept_short ? "!" : "") + " ";
  }
  return out;
}

// Worked through: 15 m at 0.008 turn 0.12 rad; on a clean track class 6 (0.003) needs 40 m, so the
// run grows by 25, taking 12 from the run before and 13 from the one after, giving 88+40 and
// 128+87, kept short since 40 < 50. Scattered, 30 m at 0.002 turn 0.06: classes 6 and 5 would need
// 20 m and 30 m, both under 45, so class 4 at 60 m, taking 15 from each side.
TEST(CurvatureRuns, ClassesOfTheCurvatureIn50mRunsOrLonger) {
  const struct {
    const char* name;
    std::vector<std::pair<int, double>> stretches;
    double straight_below;
    bool scattered;
    std::string runs;  // first+length:curve, "!" where kept short
  } cases[] = {
      {"a curve of class 5 to the left",
       {{100, 0}, {200, -0.002}, {100, 0}},
       0.00005,
       false,
       "0+100:0 100+200:-5 300+100:0 "},
      // The metres between classes go to the two sides, split where their
      // classes turn as much: 10 m sweeping from 0 to 0.002 turn 0.01, as
      // 5 m of class 5.
      {"a smoothed start",
       {{100, 0}, {10, 0.001}, {200, 0.002}},
       0.00005,
       false,
       "0+105:0 105+205:5 "},
      {"a straight of 20 m between two curves stays",
       {{100, 0.002}, {20, 0}, {100, 0.002}},
       0.00005,
       false,
       "0+100:5 100+20:0! 120+100:5 "},
      {"30 m of class 1 turn 0.003 rad: straight",
       {{100, 0}, {30, 0.0001}, {100, 0}},
       0.00005,
       false,
       "0+230:0 "},
      {"30 m of class 5 on a clean track stay",
       {{100, 0}, {30, 0.002}, {100, 0}},
       0.00005,
       false,
       "0+100:0 100+30:5! 130+100:0 "},
      // 0.06 rad: class 6 would take 20 m, class 5 30 m, class 4 60 m.
      {"30 m of class 5 on a scattered track become 60 m of class 4",
       {{100, 0}, {30, 0.002}, {100, 0}},
       0.00005,
       true,
       "0+85:0 85+60:4 145+85:0 "},
      // 0.12 rad: 40 m of class 6, the sharpest there is.
      {"15 m turning 0.12 rad on a clean track",
       {{100, 0}, {15, 0.008}, {100, 0}},
       0.00005,
       false,
       "0+88:0 88+40:6! 128+87:0 "},
      {"15 m turning 0.12 rad on a scattered track: 60 m of class 5",
       {{100, 0}, {15, 0.008}, {100, 0}},
       0.00005,
       true,
       "0+78:0 78+60:5 138+77:0 "},
      {"under the straight threshold",
       {{100, 0}, {300, 0.0001}, {100, 0}},
       0.00015,
       true,
       "0+500:0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With blur 0 the neighbours' smoothing spread adds nothing, so a run's own turn alone decides
    // its class.
    EXPECT_EQ(runs_of(curvature_runs(profile(c.stretches), 0, c.straight_below, c.scattered)),
              c.runs);
  }
}

TEST(CurvatureRuns, NearestCurve) {
  const struct {
    double k;
    int curve;
  } cases[] = {{0, 0},       {0.00004, 0}, {0.00006, 1},  {-0.00016, -2}, {0.0007, 3},
               {0.00071, 4}, {0.0025, 5},  {-0.0026, -6}, {0.01, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(nearest_curve(c.k), c.curve);
  }
}

}  // namespace
}  // namespace scengen
