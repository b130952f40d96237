#include "import/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "import/curvature_runs.h"
#include "import/plan_pen.h"
#include "import/smoothed_track.h"

namespace scengen {
namespace {

// Points that scatter more than this are a logger's fixes.
constexpr double kScattered = 0.05;

// A run of route metres drawn with one curvature, in the route's order.
struct RouteRun {
  int curve = 0;
  int64_t length = 0;
  bool kept_short = false;
  int64_t shortest = 1;  // metres it keeps while its ends are fitted
};

// The squared distance from (px, py) to the polyline of the n points (x, y)
// near *hint, which moves to the nearest point: it walks on while the
// points come nearer, so a line that passes near itself further on is not
// taken for that later part.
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
    if (len2 == 0) return point2(i);
    const double t = std::clamp(((px - x[i]) * sx + (py - y[i]) * sy) / len2, 0.0, 1.0);
    const double dx = px - (x[i] + t * sx);
    const double dy = py - (y[i] + t * sy);
    return dx * dx + dy * dy;
  };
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

// A polyline kept: the smoothed track, the track's points, the plan.
class TrackLine {
 public:
  TrackLine(std::vector<double> x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {}

  size_t size() const { return x_.size(); }
  double x(size_t i) const { return x_[i]; }
  double y(size_t i) const { return y_[i]; }

  double distance2(double px, double py, size_t* hint) const {
    return polyline_distance2(x_.data(), y_.data(), x_.size(), px, py, hint);
  }

 private:
  std::vector<double> x_, y_;
};

// The heading at the track's start, clockwise from y: along the first run
// when it is straight (up to 1000 m of it), else over its first metres.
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

// The curvature under which a metre counts as straight: half the gentlest
// class's, or, where the points scatter, three times the wavering of the
// curvature along the straights, to at most the middle of class 3. The
// wavering: a quarter of the metres have curvature under 0.32 times it
// where at least a quarter of the line is straight.
double straight_below(const SmoothedTrack& t) {
  const double gentlest = curvature_of(1) / 2;
  if (t.scatter < kScattered || t.curvature.size() < 4) return gentlest;
  std::vector<double> size(t.curvature.size());
  for (size_t i = 0; i < size.size(); ++i) size[i] = std::abs(t.curvature[i]);
  auto quarter = size.begin() + static_cast<std::ptrdiff_t>(size.size() / 4);
  std::nth_element(size.begin(), quarter, size.end());
  return std::clamp(3 * *quarter / 0.3186, gentlest, curvature_of(3));
}

// For a track whose points scatter, the heading at the start over a chord
// is as scattered: the heading, within 0.1 rad of that, at which the plan
// drawn from the runs lies nearest the track's points over its first
// 2000 m (the least sum of squared distances).
double fitted_heading(const std::vector<double>& east, const std::vector<double>& north,
                      const std::vector<double>& ground, const std::vector<CurvatureRun>& runs,
                      double chord) {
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
    const TrackLine plan(tx, ty);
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

// The rows' ends, one after the other from the start. Each run of the
// track's curvature ends, in route metres, where the plan drawn so far
// passes the metre of the track where the run ends; that end then moves to
// where the plan stays nearest the track: the sum of the squared distances
// over the metres around it and up to 400 m past it is least. An end moves
// at most `reach` metres.
//
// More sweeps move each end again. In the first, a curve row may become up
// to 10 m shorter than 50 m, and on a clean track then in a second up to
// 30 m, so that a row at its shortest can move as a whole, one end after the
// other; in the last, every curve row that was 50 m long is so again. A straight is no row and may
// be as short as it likes.
class EndsFit {
 public:
  // `line` is the smoothed track, every metre; `points` the track's own,
  // and `point_at` the metre of `line` nearest each, never falling back.
  EndsFit(const TrackLine& line, const TrackLine& points, const std::vector<size_t>& point_at,
          int64_t reach, bool look_on)
      : line_(line), points_(points), point_at_(point_at), reach_(reach), look_on_(look_on) {}

  std::vector<RouteRun> fit(const std::vector<CurvatureRun>& runs) {
    std::vector<RouteRun> route;
    for (const CurvatureRun& r : runs) {
      RouteRun out;
      out.curve = r.curve;
      out.kept_short = r.kept_short;
      out.shortest = r.curve == 0 || r.kept_short ? 1 : std::min(r.length, kShortestRow);
      out.length = r.length;  // for now: the track's metres
      route.push_back(out);
    }
    // First sweep: each run as long as it takes to reach its end on the
    // track, the next one as long as the track's, for now.
    PlanPen pen;
    size_t hint = 0;
    for (size_t b = 0; b < route.size(); ++b) {
      const int64_t end = runs[b].first + runs[b].length;
      PlanPen p = pen;
      size_t h = hint;
      int64_t length = 0;
      while (static_cast<int64_t>(h) < end - 1 && h + 1 < line_.size()) {
        p.step(curvature_of(route[b].curve));
        line_.distance2(p.x1, p.y1, &h);
        ++length;
        if (length > runs[b].length * 3 / 2 + 50) break;  // the plan has lost the track
      }
      route[b].length = std::max<int64_t>(1, length);
      if (b + 1 < route.size()) {
        route[b + 1].length = runs[b + 1].length;
        move_end(&route, b, pen, hint, 10);
      }
      for (int64_t m = 0; m < route[b].length; ++m) {
        pen.step(curvature_of(route[b].curve));
        line_.distance2(pen.x1, pen.y1, &hint);
      }
    }
    if (!look_on_) sweep(&route, 30);
    sweep(&route);
    // A curve row still shorter than 50 m that the track does not have (on
    // a scattered track, none) takes the next gentler class for as many metres as turn as much, and
    // the ends move once more.
    bool softened = false;
    for (size_t b = 0; b < route.size(); ++b) {
      RouteRun& r = route[b];
      while (r.curve != 0 && (!r.kept_short || look_on_) && std::abs(r.curve) > 1 &&
             r.length < kShortestRow) {
        const int gentler = std::abs(r.curve) - 1;
        const auto length = static_cast<int64_t>(
            std::llround(static_cast<double>(r.length) * curvature_of(std::abs(r.curve)) /
                         curvature_of(gentler)));
        // The metres it gains come from the run after it, or before it.
        RouteRun* from =
            b + 1 < route.size() && route[b + 1].length > length - r.length + 1
                ? &route[b + 1]
                : (b > 0 && route[b - 1].length > length - r.length + 1 ? &route[b - 1] : nullptr);
        if (from == nullptr) break;
        from->length -= length - r.length;
        r.length = length;
        r.curve = r.curve > 0 ? gentler : -gentler;
        r.shortest = std::min(length, kShortestRow);
        softened = true;
      }
    }
    if (softened) sweep(&route);
    return route;
  }

 private:
  // Each end moved once more, from the start, every curve row keeping the
  // metres it must.
  void sweep(std::vector<RouteRun>* route, int64_t slack = 0) {
    PlanPen pen;
    size_t hint = 0;
    for (size_t b = 0; b + 1 < route->size(); ++b) {
      move_end(route, b, pen, hint, slack);
      for (int64_t m = 0; m < (*route)[b].length; ++m) {
        pen.step(curvature_of((*route)[b].curve));
        line_.distance2(pen.x1, pen.y1, &hint);
      }
    }
  }

  // The end between runs b and b + 1 moved, the plan standing at run b's
  // start.
  void move_end(std::vector<RouteRun>* runs, size_t b, const PlanPen& pen, size_t hint,
                int64_t slack) {
    RouteRun& here = (*runs)[b];
    RouteRun& next = (*runs)[b + 1];
    const int64_t keep_here = std::max<int64_t>(1, here.shortest - slack);
    const int64_t keep_next = std::max<int64_t>(1, next.shortest - slack);
    const int64_t lo = std::max(-reach_, keep_here - here.length);
    const int64_t hi = std::min(reach_, next.length - keep_next);
    // The metres before the window are the same for every end.
    const int64_t before = std::max<int64_t>(0, here.length + std::min<int64_t>(lo, 0) - 1);
    PlanPen at = pen;
    size_t at_hint = hint;
    for (int64_t m = 0; m < before; ++m) {
      at.step(curvature_of(here.curve));
      line_.distance2(at.x1, at.y1, &at_hint);
    }
    // The window runs on past the end: where the points scatter, 1000 m
    // through the runs after it as they stand, or the whole straight after
    // it (up to 20 km), since the heading a run leaves shows only over a
    // long way, and one metre of class 6 more or less turns the line by
    // 0.003 rad, 25 m over 8 km; else 400 m, to the next run's end at most,
    // as the runs after it are not yet fitted and would pull this end off.
    const int64_t past =
        look_on_
            ? std::max<int64_t>(1000, next.curve == 0 ? std::min<int64_t>(next.length, 20000) : 0)
            : std::max<int64_t>(std::min<int64_t>(next.length, 400), slack == 10 ? 0 : 600);
    const int64_t window = here.length - before + past;
    // The curvature `m` metres into the window with the end moved by
    // `shift`.
    auto curve_at = [&](int64_t m, int64_t shift) {
      int64_t left = m - (here.length + shift - before);
      if (left < 0) return here.curve;
      left -= next.length - shift;
      if (left < 0) return next.curve;
      for (size_t r = b + 2; r < runs->size(); ++r) {
        left -= (*runs)[r].length;
        if (left < 0) return (*runs)[r].curve;
      }
      return 0;
    };
    // The track's points along the window, the same for every end: those
    // whose nearest metre of the smoothed track lies between the ones
    // nearest where the window starts and where it ends as the rows stand.
    size_t from = at_hint;
    {
      PlanPen p = at;
      for (int64_t m = 0; m < window; ++m) {
        p.step(curvature_of(curve_at(m, 0)));
        line_.distance2(p.x1, p.y1, &from);
      }
    }
    const auto first = static_cast<size_t>(
        std::lower_bound(point_at_.begin(), point_at_.end(), at_hint) - point_at_.begin());
    const auto end_points = static_cast<size_t>(
        std::upper_bound(point_at_.begin(), point_at_.end(), from) - point_at_.begin());
    std::vector<double> wx, wy;
    auto cost = [&](int64_t shift) {
      PlanPen p = at;
      wx.assign(1, p.x1);
      wy.assign(1, p.y1);
      // On 20 m past the window, so that its last points have the plan
      // beside them.
      for (int64_t m = 0; m < window + 20; ++m) {
        p.step(curvature_of(curve_at(m, shift)));
        wx.push_back(p.x1);
        wy.push_back(p.y1);
      }
      size_t h = 0;
      double sum = 0;
      for (size_t j = first; j < end_points; ++j) {
        sum += polyline_distance2(wx.data(), wy.data(), wx.size(), points_.x(j), points_.y(j), &h);
      }
      return sum;
    };
    // A row that the first sweep left short must grow back: then 0 is no
    // choice, and the nearest one is where the search starts.
    int64_t best = lo > hi ? hi : std::clamp<int64_t>(0, lo, hi);
    if (lo < hi) {
      double best_cost = cost(best);
      auto consider = [&](int64_t s) {
        if (s < lo || s > hi || s == best) return;
        const double c = cost(s);
        if (c < best_cost) {
          best_cost = c;
          best = s;
        }
      };
      // The first sweep looks all over its reach; on a clean track the later
      // ones, whose ends are near, 8 m either side.
      if (slack == 10 || look_on_) {
        for (int64_t s = lo; s <= hi; s += 8) consider(s);
        consider(hi);
      } else {
        consider(best - 8);
        consider(best + 8);
      }
      for (int64_t step : {4, 2, 1}) {
        const int64_t centre = best;
        consider(centre - step);
        consider(centre + step);
      }
    }
    // Whatever the rows wanted, neither run ends empty.
    best = std::clamp<int64_t>(best, 1 - here.length, next.length - 1);
    here.length += best;
    next.length -= best;
  }

  const TrackLine& line_;
  const TrackLine& points_;
  const std::vector<size_t>& point_at_;
  int64_t reach_;
  bool look_on_;
};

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
      curvature_runs(route_curvature, blur, straight_below(smooth), smooth.scatter >= kScattered);
  double heading = start_heading(smooth, runs);
  if (smooth.scatter >= kScattered) {
    heading = fitted_heading(track.east, track.north, track.ground, runs, heading);
  }

  CurveFit fit;
  fit.heading = heading;
  fit.plan_east = track.east;
  fit.plan_north = track.north;
  turn(heading, &fit.plan_east, &fit.plan_north);
  turn(heading, &smooth.x, &smooth.y);
  const TrackLine line(smooth.x, smooth.y);
  const TrackLine points(fit.plan_east, fit.plan_north);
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
      EndsFit(line, points, point_at, std::clamp<int64_t>(smooth.half_window + 30, 40, 300),
              smooth.scatter >= kScattered)
          .fit(runs);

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
  const TrackLine plan(px, py);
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
