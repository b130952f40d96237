#include "import/polyline.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

// The nearest point is searched on from the hint while the points come
// nearer: a line that turns back past its start is not taken for its later
// part, and the distance is to the segments beside the nearest point.
TEST(Polyline, DistanceFromTheHintOn) {
  // Out along y to (0, 100), across to (10, 100), back down to (10, 0).
  std::vector<double> x, y;
  for (int i = 0; i <= 100; ++i) x.push_back(0), y.push_back(i);
  for (int i = 1; i <= 10; ++i) x.push_back(i), y.push_back(100);
  for (int i = 99; i >= 0; --i) x.push_back(10), y.push_back(i);
  const Polyline line(x, y);
  const struct {
    const char* name;
    double px, py;
    size_t hint, distance2, hint_after;
  } cases[] = {
      {"beside the first leg, ties walked on", 3, 50.5, 0, 9, 51},
      {"nearer the last leg, found from the first", 7, 20, 0, 49, 20},
      {"the last leg, from a hint on it", 7, 20, 190, 9, 190},
      {"past the end", 10, -5, 210, 25, 210},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t hint = c.hint;
    EXPECT_DOUBLE_EQ(line.distance2(c.px, c.py, &hint), static_cast<double>(c.distance2));
    EXPECT_EQ(hint, c.hint_after);
  }
}

}  // namespace
}  // namespace scengen
