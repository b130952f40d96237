/*
 * Turns a track's heights over route metres into whole per-mille gradient rows, one for each 50 m
 * cell whose gradient differs from the cell before. Heights first merges points that share a route
 * metre into one point at their mean height. It then gives the height at any route metre, either
 * from a least-squares line over the points within the window or by interpolating between the
 * points on either side. gradient_rows reads that height at both ends of each cell and keeps only
 * the rows where the rounded value changes.
 */
#include "import/gradient_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace scengen {
namespace {

// The height at route metre `r`, between the points around it; before the
// first and after the last, theirs.
class Heights {
 public:
  // The route metres must rise, as the header requires; merging runs of equal ones then leaves at_
  // strictly rising, which the binary searches and the interpolation's division need.
  Heights(const std::vector<double>& route_metre, const std::vector<double>& ele, double window)
      : window_(window) {
    // Points at the same route metre count as one, their mean height.
    for (size_t j = 0; j < route_metre.size();) {
      size_t k = j;
      double sum = 0;
      while (k < route_metre.size() && route_metre[k] == route_metre[j]) sum += ele[k++];
      at_.push_back(route_metre[j]);
      height_.push_back(sum / static_cast<double>(k - j));
      j = k;
    }
  }

  double operator()(double r) const {
    if (window_ > 0) {
      // Least squares over the points within the window, about r.
      const auto from = std::lower_bound(at_.begin(), at_.end(), r - window_);
      const auto to = std::upper_bound(at_.begin(), at_.end(), r + window_);
      // x is measured from r, so the line's intercept is the height at r. For points at r-10 with
      // height 1 and r+10 with height 3: n=2, sx=0, sy=4, sxx=200, spread=400, giving
      // (4*200-0)/400 = 2.
      if (to - from >= 2) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (auto i = from; i != to; ++i) {
          const double x = *i - r;
          const double y = height_[static_cast<size_t>(i - at_.begin())];
          n += 1;
          sx += x;
          sy += y;
          sxx += x * x;
          sxy += x * y;
        }
        const double spread = n * sxx - sx * sx;
        if (spread > 0) return (sy * sxx - sx * sxy) / spread;
      }
    }
    // A route metre before the first point takes the first point's height. One at or past the last
    // point takes the last point's height.
    const auto it = std::upper_bound(at_.begin(), at_.end(), r);
    if (it == at_.begin()) return height_.front();
    if (it == at_.end()) return height_.back();
    const auto i = static_cast<size_t>(it - at_.begin());
    // With points at 25 m (0.25) and 75 m (0.75), r = 50 gives t = 0.5 and a height of 0.5.
    const double t = (r - at_[i - 1]) / (at_[i] - at_[i - 1]);
    return height_[i - 1] + t * (height_[i] - height_[i - 1]);
  }

 private:
  double window_;
  std::vector<double> at_;
  std::vector<double> height_;
};

}  // namespace

std::vector<GradientRow> gradient_rows(const std::vector<double>& route_metre,
                                       const std::vector<double>& ele, int64_t route_length,
                                       double window) {
  std::vector<GradientRow> rows;
  // Empty or mismatched input gives no rows, which reads as level throughout.
  if (route_metre.empty() || route_metre.size() != ele.size()) return rows;
  const Heights height(route_metre, ele, window);
  // Starting from 0 means level cells before the first change give no row.
  int64_t previous = 0;
  for (int64_t start = 0; start < route_length; start += 50) {
    const int64_t end = std::min(start + 50, route_length);
    const double rise = height(static_cast<double>(end)) - height(static_cast<double>(start));
    // Under the default rounding mode, nearbyint rounds halves to even. A short last cell divides
    // by its own length: a 0.1 m rise over 50 to 70 m gives 0.1*1000/20 = 5.
    const auto per_mille =
        static_cast<int64_t>(std::nearbyint(rise * 1000 / static_cast<double>(end - start)));
    if (per_mille == previous) continue;
    rows.push_back({start, per_mille});
    previous = per_mille;
  }
  return rows;
}

}  // namespace scengen
