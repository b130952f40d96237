#include "import/ends_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "import/plan_pen.h"

namespace scengen {
namespace {

class EndsFit {
 public:
  // `line` is the smoothed track, every metre; `points` the track's own,
  // and `point_at` the metre of `line` nearest each, never falling back.
  EndsFit(const Polyline& line, const Polyline& points, const std::vector<size_t>& point_at,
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

  const Polyline& line_;
  const Polyline& points_;
  const std::vector<size_t>& point_at_;
  int64_t reach_;
  bool look_on_;
};

}  // namespace

std::vector<RouteRun> fit_ends(const std::vector<CurvatureRun>& runs, const Polyline& line,
                               const Polyline& points, const std::vector<size_t>& point_at,
                               int64_t reach, bool scattered) {
  return EndsFit(line, points, point_at, reach, scattered).fit(runs);
}

}  // namespace scengen
