#include "inspect/plan_survey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scengen {
namespace {

// The six curvatures a curve record can give.
constexpr double kClasses[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// The class of a metre on a curve, from its turn's tangent t = |cross| / dot
// (dot > 0), without atan2. The turn atan(t) lies between t (1 - t² / 3)
// and t, so for t below 0.004 within 0.0006 % of t, and atan2 and the
// division round by no more than an ulp or two: the turn is within 0.01 %
// of t. Where t is clear of each midpoint between classes by 0.02 % and
// above 0.0000501, the turn reaches the threshold and its nearest class is
// t's. False where t is not so clear; then atan2 decides.
struct ClearTangents {
  double above, below;  // t in (above, below): surely this class
};
constexpr ClearTangents kClear[] = {
    {0.0000501, 0.00015 * 0.9998},      {0.00015 * 1.0002, 0.0003 * 0.9998},
    {0.0003 * 1.0002, 0.0007 * 0.9998}, {0.0007 * 1.0002, 0.0015 * 0.9998},
    {0.0015 * 1.0002, 0.0025 * 0.9998}, {0.0025 * 1.0002, 0.004},
};

bool class_of_tangent(double t, double* k) {
  for (size_t c = 0; c < std::size(kClear); ++c) {
    if (t < kClear[c].below) {
      if (!(t > kClear[c].above)) return false;
      *k = kClasses[c];
      return true;
    }
  }
  return false;
}

// A turn's tangent below this is a straight (see turn_class()).
constexpr double kStraightTangent = 0.000049999;
constexpr double kSmallestDot = 1e-280;  // dot × the bound still a normal number

// Whether a step (bx, by) after the step (ax, ay) turns, by 0.00005 or
// more, and if so *k, the class nearest its turn, positive clockwise.
bool turn_class(double ax, double ay, double bx, double by, double* k) {
  // Most metres are on straights, where atan2 need not tell by how little
  // they turn: with dot > 0 the turn is atan(|cross| / dot), never more
  // than |cross| / dot, so |cross| < dot × 0.000049999 (the product rounded
  // by at most 2^-53 of it) keeps it below 0.000049999 × (1 + 2^-53), far
  // under 0.00005 even with an ulp or two of error in atan2. Elsewhere (on
  // curves, near the threshold, where dot is tiny or negative, and where
  // cross or dot is not a finite number) atan2 decides as ever.
  const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
  if (dot > kSmallestDot && std::fabs(cross) < dot * kStraightTangent) return false;
  // Clockwise turns have a negative cross product with coordinate 1 up;
  // a curve record's k is positive for them.
  if (dot > kSmallestDot && class_of_tangent(std::fabs(cross) / dot, k)) {
    *k = std::copysign(*k, -cross);
    return true;
  }
  const double turn = -std::atan2(cross, dot);
  if (!(std::fabs(turn) >= 0.00005)) return false;
  *k = kClasses[0];
  for (double c : kClasses) {
    if (std::fabs(std::fabs(turn) - c) < std::fabs(std::fabs(turn) - *k)) *k = c;
  }
  *k = std::copysign(*k, turn);
  return true;
}

}  // namespace

PlanPoint PlanWalk::at(int64_t metre) const {
  const auto it = std::lower_bound(points.begin(), points.end(), metre,
                                   [](const PlanPoint& p, int64_t m) { return p.metre < m; });
  if (it != points.end() && it->metre == metre) return *it;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  return {metre, kNone, kNone};
}

PlanWalker::PlanWalker(int64_t plan_last_metre, int32_t last_metre, const PlanWalkWants& wants)
    : extent_last_(std::min<int64_t>(last_metre, plan_last_metre)),
      curve_last_(std::min<int64_t>(last_metre, plan_last_metre - 2)),
      wanted_(wants.metres),
      curve_step_(wants.curve_step) {
  walk_.last_metre = plan_last_metre;
  std::sort(wanted_.begin(), wanted_.end());
  wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
  // Metres before 0 are never walked.
  next_wanted_ =
      static_cast<size_t>(std::lower_bound(wanted_.begin(), wanted_.end(), 0) - wanted_.begin());
}

void PlanWalker::metres(const double* xs, const double* ys, size_t n) {
  PlanSurvey& s = walk_.survey;
  std::vector<CurveView>& curves = s.curves;
  // The state in locals for the loop, stored back after it: nothing the
  // loop writes can then be taken for what it reads.
  const int64_t extent_last = extent_last_, curve_last = curve_last_, step = curve_step_;
  double x1 = x1_, y1 = y1_, ax = ax_, ay = ay_;
  bool usable0 = usable0_, usable1 = usable1_;
  double min_x = s.min_x, max_x = s.max_x, min_y = s.min_y, max_y = s.max_y;
  int64_t unusable = s.unusable;
  int64_t wanted = next_wanted_ < wanted_.size() ? wanted_[next_wanted_] : -1;
  for (size_t i = 0; i < n; ++i) {
    const int64_t m = next_ + static_cast<int64_t>(i);
    const double x = xs[i], y = ys[i];
    const bool usable = std::isfinite(x) && std::isfinite(y);
    if (m <= extent_last && unusable < 0) {
      if (m == 0) min_x = max_x = x, min_y = max_y = y;
      if (!usable) {
        unusable = m;
      } else {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
    }
    const double bx = x - x1, by = y - y1;
    bool on_curve = false;
    if (m >= 2 && m <= curve_last && usable0 && usable1 && usable) {
      const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
      const double turned = std::fabs(cross);
      double k = 0;
      if (dot > kSmallestDot && turned < dot * kStraightTangent) {
        // A straight, as most metres are.
      } else if (open_class_ >= 0 && dot > kSmallestDot &&
                 (cross < 0) == (curves.back().curvature > 0) &&
                 turned > dot * kClear[open_class_].above &&
                 turned < dot * kClear[open_class_].below) {
        // Turning on as the metre before, clear of every other class:
        // class_of_tangent() would find the open curve's class too, the
        // products being as near the turn as the quotient.
        on_curve = true;
        curves.back().end = static_cast<int32_t>(m);
      } else if (turn_class(ax, ay, bx, by, &k)) {
        on_curve = true;
        const int32_t metre = static_cast<int32_t>(m);
        if (!curves.empty() && curves.back().end == metre - 1 && curves.back().curvature == k) {
          curves.back().end = metre;
        } else {
          // A curve begins at the metre before: its start's point is kept,
          // and the end of the one before, which no longer grows.
          if (curve_end_.metre >= 0) curve_points_.push_back(curve_end_);
          curves.push_back({metre - 1, metre, k});
          const auto c = std::find(std::begin(kClasses), std::end(kClasses), std::fabs(k));
          open_class_ = c == std::end(kClasses) ? -1 : static_cast<int>(c - std::begin(kClasses));
          if (step > 0) {
            keep(m - 1, x1, y1);
            next_sample_ = m - 1 + step;
          }
        }
      }
    }
    if (on_curve) {
      if (step > 0) {
        if (m == next_sample_) {
          keep(m, x, y);
          next_sample_ += step;
        }
        curve_end_ = {m, x, y};
      }
    } else if (open_class_ >= 0) {
      // The open curve ended at the metre before.
      open_class_ = -1;
      if (curve_end_.metre >= 0) curve_points_.push_back(curve_end_);
      curve_end_.metre = -1;
    }
    if (m == wanted) {
      walk_.points.push_back({m, x, y});
      ++next_wanted_;
      wanted = next_wanted_ < wanted_.size() ? wanted_[next_wanted_] : -1;
    }
    usable0 = usable1, usable1 = usable;
    ax = bx, ay = by, x1 = x, y1 = y;
  }
  next_ += static_cast<int64_t>(n);
  x1_ = x1, y1_ = y1, ax_ = ax, ay_ = ay;
  usable0_ = usable0, usable1_ = usable1;
  s.min_x = min_x, s.max_x = max_x, s.min_y = min_y, s.max_y = max_y;
  s.unusable = unusable;
}

PlanWalk PlanWalker::finish() {
  if (curve_end_.metre >= 0) curve_points_.push_back(curve_end_);
  // The wanted points and the curves' points, each in the order of its
  // metres: merged, and each metre once.
  std::vector<PlanPoint>& points = walk_.points;
  const auto middle = static_cast<std::ptrdiff_t>(points.size());
  points.insert(points.end(), curve_points_.begin(), curve_points_.end());
  auto by_metre = [](const PlanPoint& a, const PlanPoint& b) { return a.metre < b.metre; };
  std::inplace_merge(points.begin(), points.begin() + middle, points.end(), by_metre);
  points.erase(
      std::unique(points.begin(), points.end(),
                  [](const PlanPoint& a, const PlanPoint& b) { return a.metre == b.metre; }),
      points.end());
  return std::move(walk_);
}

PlanWalk walk_plan(const PlanPoints& plan, int32_t last_metre, const PlanWalkWants& wants) {
  if (plan.empty()) return {};
  PlanWalker walker(plan.last_metre(), last_metre, wants);
  walker.metres(plan.coordinate(0), plan.coordinate(1), static_cast<size_t>(plan.last_metre() + 1));
  return walker.finish();
}

PlanSurvey survey_plan(const PlanPoints& plan, int32_t last_metre) {
  return walk_plan(plan, last_metre, {}).survey;
}

}  // namespace scengen
