/*
 * Finds the squared distance from a point to a polyline by a local search. It walks forward from
 * the hint while the next point is no farther, so ties walk on, then back while the one before is
 * strictly nearer. It keeps that index in *hint and measures the segments on either side of it.
 */
#include "import/polyline.h"

#include <algorithm>

namespace scengen {

double polyline_distance2(const double* x, const double* y, size_t n, double px, double py,
                          size_t* hint) {
  auto point2 = [&](size_t i) {
    const double dx = px - x[i];
    const double dy = py - y[i];
    return dx * dx + dy * dy;
  };
  auto segment2 = [&](size_t i) {
    const double sx = x[i + 1] - x[i];
    const double sy = y[i + 1] - y[i];
    const double len2 = sx * sx + sy * sy;
    // A zero-length segment is measured to its point, which avoids dividing by zero.
    if (len2 == 0) return point2(i);
    const double t = std::clamp(((px - x[i]) * sx + (py - y[i]) * sy) / len2, 0.0, 1.0);
    const double dx = px - (x[i] + t * sx);
    const double dy = py - (y[i] + t * sy);
    return dx * dx + dy * dy;
  };
  // A hint past the end starts at the last point.
  size_t i = std::min(*hint, n - 1);
  double d = point2(i);
  while (i + 1 < n) {
    const double next = point2(i + 1);
    if (next > d) break;
    d = next;
    ++i;
  }
  while (i > 0) {
    const double before = point2(i - 1);
    if (before >= d) break;
    d = before;
    --i;
  }
  *hint = i;
  if (i > 0) d = std::min(d, segment2(i - 1));
  if (i + 1 < n) d = std::min(d, segment2(i));
  return d;
}

}  // namespace scengen
