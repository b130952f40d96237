/*
 * Test assertions that two readings of a line plan agree exactly. Doubles are compared as raw
 * 64-bit patterns, and walks are compared field by field through the survey's curves, bounds and
 * points.
 */
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "inspect/plan_survey.h"
#include "output/line_plan_file.h"

namespace scengen::testing {

// The plan read for drawing holds the plan read whole: the same values, bit
// for bit, with NaN for each empty element.
inline void expect_same_points(const LinePlan& plan, const PlanPoints& points) {
  // ASSERT returns from the function on a mismatch, so the loop below runs only when both sides
  // end at the same metre.
  ASSERT_EQ(points.last_metre(), plan.last_metre);
  for (int q = 0; q < 2; ++q) {
    for (int64_t m = 0; m <= plan.last_metre; ++m) {
      const PlanValue v = plan.at(m, q);
      // An empty element has no value whose bits could be compared, so any NaN is accepted there.
      if (v.tag == PlanTag::kEmpty) {
        ASSERT_TRUE(std::isnan(points.at(m, q))) << q << " " << m;
      } else {
        // Comparing bit patterns tells 0.0 from -0.0, which == counts as equal, and catches a NaN
        // where a value should stand.
        ASSERT_EQ(std::bit_cast<uint64_t>(points.at(m, q)), std::bit_cast<uint64_t>(v.value))
            << q << " " << m;
      }
    }
  }
}

inline void expect_same_bits(double a, double b) {
  EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << a << " " << b;
}

// Two walks alike, bit for bit.
inline void expect_same_walk(const PlanWalk& a, const PlanWalk& b) {
  EXPECT_EQ(a.last_metre, b.last_metre);
  const PlanSurvey &s = a.survey, &t = b.survey;
  // Curve and point counts use ASSERT because the loops below index both sides with the same i.
  ASSERT_EQ(s.curves.size(), t.curves.size());
  for (size_t i = 0; i < s.curves.size(); ++i) {
    EXPECT_EQ(s.curves[i].start, t.curves[i].start) << i;
    EXPECT_EQ(s.curves[i].end, t.curves[i].end) << i;
    expect_same_bits(s.curves[i].curvature, t.curves[i].curvature);
  }
  expect_same_bits(s.min_x, t.min_x);
  expect_same_bits(s.max_x, t.max_x);
  expect_same_bits(s.min_y, t.min_y);
  expect_same_bits(s.max_y, t.max_y);
  EXPECT_EQ(s.unusable, t.unusable);
  ASSERT_EQ(a.points.size(), b.points.size());
  for (size_t i = 0; i < a.points.size(); ++i) {
    EXPECT_EQ(a.points[i].metre, b.points[i].metre) << i;
    expect_same_bits(a.points[i].x, b.points[i].x);
    expect_same_bits(a.points[i].y, b.points[i].y);
  }
}

}  // namespace scengen::testing
