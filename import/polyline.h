#pragma once

// A line of points in the plane, and the nearest of its points to another
// point, searched from where the last search ended.

#include <cstddef>
#include <utility>
#include <vector>

namespace scengen {

// The squared distance from (px, py) to the polyline of the n points (x, y)
// near *hint, which moves to the nearest point: it walks on while the
// points come nearer, so a line that passes near itself further on is not
// taken for that later part.
double polyline_distance2(const double* x, const double* y, size_t n, double px, double py,
                          size_t* hint);

// A polyline kept: the smoothed track, the track's points, the plan.
class Polyline {
 public:
  Polyline(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {}

  size_t size() const { return x_.size(); }
  double x(size_t i) const { return x_[i]; }
  double y(size_t i) const { return y_[i]; }

  double distance2(double px, double py, size_t* hint) const {
    return polyline_distance2(x_.data(), y_.data(), x_.size(), px, py, hint);
  }

 private:
  std::vector<double> x_, y_;
};

}  // namespace scengen
