#include "import/smoothed_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace scengen {
namespace {

// A circle's arc of radius 500 m, turning clockwise, a point every 10 m:
// clean, and scattered by 3 m in each coordinate.
TEST(SmoothedTrack, ScatterWindowAndCurvature) {
  std::vector<double> x, y;
  for (int m = 0; m <= 3000; m += 10) {
    const double a = m / 500.0;
    x.push_back(500 - 500 * std::cos(a));
    y.push_back(500 * std::sin(a));
  }
  const SmoothedTrack clean = smooth_track(x, y);
  EXPECT_LT(clean.scatter, 0.05);
  EXPECT_EQ(clean.half_window, 10);  // the points' spacing
  EXPECT_NEAR(clean.curvature[1500], 0.002, 0.00002);

  std::mt19937 random(5);
  std::normal_distribution<double> scatter(0, 3);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] += scatter(random);
    y[i] += scatter(random);
  }
  const SmoothedTrack scattered = smooth_track(x, y);
  EXPECT_NEAR(scattered.scatter, 3, 0.6);
  EXPECT_NEAR(scattered.half_window, 120, 24);
  EXPECT_NEAR(scattered.curvature[1500], 0.002, 0.0003);
}

}  // namespace
}  // namespace scengen
