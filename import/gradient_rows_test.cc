#include "import/gradient_rows.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

// Heights over route metres give one row where a 50 m cell's gradient
// changes, the per mille rounded half to even; the cells before the first
// row are level. The last cell may be shorter than 50 m.
TEST(GradientRows, OneRowWhereTheCellsGradientChanges) {
  const struct {
    const char* name;
    std::vector<double> at, ele;
    int64_t length;
    std::vector<GradientRow> rows;
  } cases[] = {
      {"level", {0, 300}, {500, 500}, 300, {}},
      {"level, then 10 per mille from 100 m", {0, 100, 300}, {500, 500, 502}, 300, {{100, 10}}},
      {"down 12 per mille, then up 7",
       {0, 100, 200},
       {400, 398.8, 399.5},
       200,
       {{0, -12}, {100, 7}}},
      {"between points, the height interpolated",
       {0, 25, 75, 100},
       {0, 0.25, 0.75, 1},
       100,
       {{0, 10}}},
      // 0.025 m over 50 m is 0.5 per mille, rounded to 0; 0.075 m is 1.5, to 2.
      {"half a per mille rounded to even", {0, 50, 100}, {0, 0.025, 0.1}, 100, {{50, 2}}},
      {"a last cell of 20 m", {0, 50, 70}, {0, 0, 0.1}, 70, {{50, 5}}},
      {"points at one route metre count as their mean height",
       {0, 50, 50, 100},
       {0, 0.4, 0.6, 1},
       100,
       {{0, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gradient_rows(c.at, c.ele, c.length), c.rows);
  }
}

// A logger's heights, by least squares over the points within the window
// of each cell's end: a climb of 12 per mille whose points' route metres
// stray by up to 5 m, which heights read between two points would give
// back as 11 to 13, comes back as 12.
TEST(GradientRows, ScatteredPointsByLeastSquares) {
  std::vector<double> at, ele;
  for (int i = 0; i <= 300; ++i) {
    const double stray = (i * 7919 % 21 - 10) / 2.0;  // -5 to 5 m
    at.push_back(10.0 * i + (i == 0 || i == 300 ? 0 : stray));
    ele.push_back(400 + 0.012 * 10 * i);
  }
  EXPECT_NE(gradient_rows(at, ele, 3000), (std::vector<GradientRow>{{0, 12}}));
  // The first cell, whose window holds points on one side only, may come
  // out a per mille off; every cell after it is 12.
  const std::vector<GradientRow> rows = gradient_rows(at, ele, 3000, 50);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), 2u);
  EXPECT_LE(rows.back().position, 50);
  EXPECT_EQ(rows.back().per_mille, 12);
}

}  // namespace
}  // namespace scengen
