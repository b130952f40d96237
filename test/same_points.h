#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "output/line_plan_file.h"

namespace scengen::testing {

// The plan read for drawing holds the plan read whole: the same values, bit
// for bit, with NaN for each empty element.
inline void expect_same_points(const LinePlan& plan, const PlanPoints& points) {
  ASSERT_EQ(points.last_metre(), plan.last_metre);
  for (int q = 0; q < 2; ++q) {
    for (int64_t m = 0; m <= plan.last_metre; ++m) {
      const PlanValue v = plan.at(m, q);
      if (v.tag == PlanTag::kEmpty) {
        ASSERT_TRUE(std::isnan(points.at(m, q))) << q << " " << m;
      } else {
        ASSERT_EQ(std::bit_cast<uint64_t>(points.at(m, q)), std::bit_cast<uint64_t>(v.value))
            << q << " " << m;
      }
    }
  }
}

}  // namespace scengen::testing
