#include "import/start_heading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace scengen {
namespace {

// A straight track 3 km long on a bearing of 30 degrees: over the chord of
// a clean one the heading is exact; from points scattered by 3 m, the least
// squares find it within a thousandth of a radian.
TEST(StartHeading, AlongTheFirstStraight) {
  const double bearing = 30 * 3.14159265358979323846 / 180;
  std::vector<double> east, north, ground;
  for (int m = 0; m <= 3000; m += 10) {
    east.push_back(m * std::sin(bearing));
    north.push_back(m * std::cos(bearing));
    ground.push_back(m);
  }
  const SmoothedTrack clean = smooth_track(east, north);
  const std::vector<CurvatureRun> straight = {{0, 3000, 0, false}};
  EXPECT_NEAR(start_heading(clean, straight), bearing, 1e-12);

  std::mt19937 random(3);
  std::normal_distribution<double> scatter(0, 3);
  for (size_t i = 1; i < east.size(); ++i) {
    east[i] += scatter(random);
    north[i] += scatter(random);
  }
  const SmoothedTrack scattered = smooth_track(east, north);
  const double chord = start_heading(scattered, straight);
  EXPECT_NEAR(fitted_heading(east, north, ground, straight, chord), bearing, 0.001);
}

}  // namespace
}  // namespace scengen
