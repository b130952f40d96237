#include "import/start_heading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "import/plan_pen.h"
#include "import/polyline.h"

namespace scengen {

double start_heading(const SmoothedTrack& t, const std::vector<CurvatureRun>& runs) {
  const auto last = static_cast<int64_t>(t.x.size()) - 1;
  int64_t reach = std::max(2, t.half_window / 2);
  // Short of the run's end by the smoothing's width, which rounds the
  // track there into the curve.
  if (!runs.empty() && runs[0].curve == 0) {
    reach = std::max<int64_t>(runs[0].length - 2 * t.half_window, reach);
  }
  const auto j = static_cast<size_t>(std::clamp<int64_t>(reach, 1, std::min<int64_t>(last, 1000)));
  return std::atan2(t.x[j] - t.x[0], t.y[j] - t.y[0]);
}

double fitted_heading(const std::vector<double>& east, const std::vector<double>& north,
                      const std::vector<double>& ground, const std::vector<CurvatureRun>& runs,
                      double chord) {
  // Along a first straight of 200 m or more: the line through its points,
  // short of its end by 50 m (where the smoothing rounds it into the curve),
  // fitted by least squares across it.
  if (!runs.empty() && runs[0].curve == 0 && runs[0].length >= 200) {
    double n = 0, se = 0, sn = 0;
    size_t j = 0;
    for (; j < east.size() && ground[j] <= static_cast<double>(runs[0].length - 50); ++j) {
      n += 1;
      se += east[j];
      sn += north[j];
    }
    if (j >= 10) {
      const double me = se / n, mn = sn / n;
      double ee = 0, nn = 0, en = 0;
      for (size_t i = 0; i < j; ++i) {
        ee += (east[i] - me) * (east[i] - me);
        nn += (north[i] - mn) * (north[i] - mn);
        en += (east[i] - me) * (north[i] - mn);
      }
      // The direction of greatest spread, (sin h, cos h), turned to point
      // along the chord.
      double h = 0.5 * std::atan2(2 * en, nn - ee);
      if (std::cos(h - chord) < 0) h += 3.14159265358979323846;
      return h;
    }
  }

  std::vector<double> px = {0, 0}, py = {0, 1};
  PlanPen pen;
  for (const CurvatureRun& r : runs) {
    for (int64_t m = 0; m < r.length && pen.along < 2000; ++m) {
      pen.step(curvature_of(r.curve));
      px.push_back(pen.x1);
      py.push_back(pen.y1);
    }
  }
  size_t points = 1;
  while (points < east.size() && ground[points] < pen.along) ++points;
  std::vector<double> tx(px.size()), ty(py.size());
  auto cost = [&](double heading) {
    const double c = std::cos(heading);
    const double s = std::sin(heading);
    // The plan turned by the heading, about metre 0 at the first point.
    for (size_t m = 0; m < px.size(); ++m) {
      tx[m] = east[0] + px[m] * c + py[m] * s;
      ty[m] = north[0] - px[m] * s + py[m] * c;
    }
    const Polyline plan(tx, ty);
    size_t hint = 0;
    double sum = 0;
    for (size_t j = 0; j < points; ++j) sum += plan.distance2(east[j], north[j], &hint);
    return sum;
  };
  double best = chord;
  double best_cost = cost(chord);
  for (double d = -0.1; d <= 0.1; d += 0.005) {
    const double c = cost(chord + d);
    if (c < best_cost) {
      best_cost = c;
      best = chord + d;
    }
  }
  // Golden section within a step either side.
  double lo = best - 0.005, hi = best + 0.005;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  double ca = cost(a), cb = cost(b);
  for (int i = 0; i < 40; ++i) {
    if (ca < cb) {
      hi = b;
      b = a;
      cb = ca;
      a = hi - g * (hi - lo);
      ca = cost(a);
    } else {
      lo = a;
      a = b;
      ca = cb;
      b = lo + g * (hi - lo);
      cb = cost(b);
    }
  }
  return (lo + hi) / 2;
}

}  // namespace scengen
