#include "import/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "import/curvature_runs.h"
#include "import/ends_fit.h"
#include "import/plan_pen.h"
#include "import/polyline.h"
#include "import/smoothed_track.h"
#include "import/start_heading.h"

namespace scengen {
namespace {

// The curvature under which a metre counts as straight: half the gentlest
// class's, or, where the points scatter, three times the wavering of the
// curvature along the straights, to at most class 3's own curvature. The
// wavering: a quarter of the metres have curvature under 0.32 times it
// where at least a quarter of the line is straight.
double straight_below(const SmoothedTrack& t) {
  const double gentlest = curvature_of(1) / 2;
  if (!t.scattered() || t.curvature.size() < 4) return gentlest;
  std::vector<double> size(t.curvature.size());
  for (size_t i = 0; i < size.size(); ++i) size[i] = std::abs(t.curvature[i]);
  auto quarter = size.begin() + static_cast<std::ptrdiff_t>(size.size() / 4);
  std::nth_element(size.begin(), quarter, size.end());
  return std::clamp(3 * *quarter / 0.3186, gentlest, curvature_of(3));
}

// Turned by -heading about the first point, so the track starts along y.
void turn(double heading, std::vector<double>* x, std::vector<double>* y) {
  const double c = std::cos(heading);
  const double s = std::sin(heading);
  const double x0 = (*x)[0];
  const double y0 = (*y)[0];
  for (size_t i = 0; i < x->size(); ++i) {
    const double dx = (*x)[i] - x0;
    const double dy = (*y)[i] - y0;
    (*x)[i] = dx * c - dy * s;
    (*y)[i] = dx * s + dy * c;
  }
}

}  // namespace

CurveFit fit_curves(const PlaneTrack& track) {
  SmoothedTrack smooth = smooth_track(track.east, track.north);
  const auto blur = 2 * static_cast<int64_t>(smooth.half_window);
  // The classes are curvatures per route metre, and a route metre of the
  // plan is a step that each curve metre before it lengthened: ln(step)
  // grows by k * k / 2 a route metre, so by curvature^2 * step / 2 a metre
  // of track. A track of the maximum line's curves has steps of 1.3 m by
  // 200 km, where class 6 bends a metre of track by only 0.0023.
  std::vector<double> route_curvature(smooth.curvature.size());
  double step = 1;
  for (size_t i = 0; i < route_curvature.size(); ++i) {
    route_curvature[i] = smooth.curvature[i] * step;
    step += smooth.curvature[i] * smooth.curvature[i] * step * step / 2;
  }
  std::vector<CurvatureRun> runs =
      curvature_runs(route_curvature, blur, straight_below(smooth), smooth.scattered());
  double heading = start_heading(smooth, runs);
  if (smooth.scattered()) {
    heading = fitted_heading(track.east, track.north, track.ground, runs, heading);
  }

  CurveFit fit;
  fit.heading = heading;
  fit.scatter = smooth.scatter;
  fit.plan_east = track.east;
  fit.plan_north = track.north;
  turn(heading, &fit.plan_east, &fit.plan_north);
  turn(heading, &smooth.x, &smooth.y);
  const Polyline line(smooth.x, smooth.y);
  const Polyline points(fit.plan_east, fit.plan_north);
  std::vector<size_t> point_at(points.size());
  {
    size_t h = 0;
    for (size_t j = 0; j < points.size(); ++j) {
      const size_t before = h;
      line.distance2(points.x(j), points.y(j), &h);
      h = std::max(h, before);
      point_at[j] = h;
    }
  }

  const std::vector<RouteRun> route =
      fit_ends(runs, line, points, point_at, std::clamp<int64_t>(smooth.half_window + 30, 40, 300),
               smooth.scattered());

  // The plan from the rows, metre by metre (metres 0 and 1 first), on to
  // where it passes the track's end by 1000 m.
  std::vector<double> px = {0, 0}, py = {0, 1};
  {
    PlanPen pen;
    for (const RouteRun& r : route) {
      for (int64_t m = 0; m < r.length; ++m) {
        pen.step(curvature_of(r.curve));
        px.push_back(pen.x1);
        py.push_back(pen.y1);
      }
    }
    const double end_at = pen.along + 1000;
    while (pen.along < end_at) {
      pen.step(0);
      px.push_back(pen.x1);
      py.push_back(pen.y1);
    }
  }

  // Each point of the track at the plan metre nearest to it, searched on
  // from the last point's; the route ends at the track's last point.
  fit.route_metre.resize(fit.plan_east.size());
  const Polyline plan(px, py);
  size_t hint = 0;
  double before = 0;
  for (size_t j = 0; j < fit.plan_east.size(); ++j) {
    const double ex = fit.plan_east[j];
    const double ey = fit.plan_north[j];
    plan.distance2(ex, ey, &hint);
    // The fraction of a metre: the point's projection on the steps around.
    double at = static_cast<double>(hint);
    for (size_t i : {hint > 0 ? hint - 1 : hint, hint}) {
      if (i + 1 >= px.size()) continue;
      const double sx = px[i + 1] - px[i];
      const double sy = py[i + 1] - py[i];
      const double t = ((ex - px[i]) * sx + (ey - py[i]) * sy) / (sx * sx + sy * sy);
      if (t >= 0 && t <= 1) at = static_cast<double>(i) + t;
    }
    before = std::max(before, at);
    fit.route_metre[j] = before;
  }
  fit.route_length = static_cast<int64_t>(std::llround(fit.route_metre.back()));

  // The rows up to the route's end.
  int64_t metre = 2;  // the first metre a row can bend
  for (const RouteRun& r : route) {
    if (metre > fit.route_length) break;
    const int64_t length = std::min(r.length, fit.route_length - metre + 1);
    if (r.curve != 0) {
      CurveRecord c;
      c.start = metre - 1;
      c.length = length;
      c.curve_class = std::abs(r.curve);
      c.left = r.curve < 0;
      fit.curves.push_back(c);
    }
    metre += r.length;
  }
  return fit;
}

}  // namespace scengen
