#pragma once

// The track plan walked once, metre by metre: the curves its turns tell,
// where the route's metres lie, and the points of the metres a drawing of
// it asks for. The metres come in blocks with both coordinates, so a plan
// read from its file coordinate beside coordinate is never held whole.

#include <cstdint>
#include <vector>

#include "output/line_plan_file.h"

namespace scengen {

// A curve of the track plan: the metres start + 1 to end turn by the same
// curvature (per metre; positive clockwise, as a curve record's k).
struct CurveView {
  int32_t start = 0;
  int32_t end = 0;
  double curvature = 0;
};

// What one pass over a plan's metres 0 to `last_metre` tells: the curves,
// told by the turn of each metre's step, one for each run of metres
// turning by the same class of curvature; and where the metres lie, for a
// map to frame them.
struct PlanSurvey {
  std::vector<CurveView> curves;
  // The least and greatest of each coordinate over metres 0 to last_metre
  // (M at most), as folds of std::min and std::max from metre 0 give them,
  // when every one of those metres has two finite coordinates.
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  int64_t unusable = -1;  // else the first metre that has not; -1 when none
};

// A metre's point on the plan.
struct PlanPoint {
  int64_t metre = 0;
  double x = 0, y = 0;
};

// What to keep of a walk besides the survey: the points of `metres`, and of
// each curve the survey finds the points a polyline along it takes, one in
// `curve_step` metres from its start, and its end (none when 0).
struct PlanWalkWants {
  std::vector<int64_t> metres;  // in any order, repeats allowed
  int64_t curve_step = 0;
};

// What a walk gives: the survey and the points it was asked to keep.
struct PlanWalk {
  int64_t last_metre = 0;  // M of the plan walked
  PlanSurvey survey;
  std::vector<PlanPoint> points;  // by metre, each metre once

  // The point kept for `metre`; NaN coordinates when none was.
  PlanPoint at(int64_t metre) const;
};

// Walks a plan of M = plan_last_metre, surveyed to `last_metre` as
// survey_plan() surveys it, however its metres are split into blocks.
class PlanWalker {
 public:
  PlanWalker(int64_t plan_last_metre, int32_t last_metre, const PlanWalkWants& wants);

  // The next n metres, from metre 0 up to M in order: coordinate 0 in xs,
  // coordinate 1 in ys, NaN where the plan has none.
  void metres(const double* xs, const double* ys, size_t n);
  // Once every metre has come: the walk. The walker is spent.
  PlanWalk finish();

 private:
  void keep(int64_t metre, double x, double y) { curve_points_.push_back({metre, x, y}); }

  PlanWalk walk_;
  int64_t extent_last_ = 0;      // the last metre of the extent
  int64_t curve_last_ = 0;       // the last metre whose turn is surveyed
  std::vector<int64_t> wanted_;  // sorted, each once
  size_t next_wanted_ = 0;
  int64_t curve_step_ = 0;
  std::vector<PlanPoint> curve_points_;
  // The curve that grew at the last metre walked, if any (the last of the
  // survey's curves then): its class's index (-1 when none), its end not
  // yet kept (metre -1 when none), and the next of its metres whose point
  // is kept.
  int open_class_ = -1;
  PlanPoint curve_end_{-1};
  int64_t next_sample_ = 0;

  int64_t next_ = 0;  // the metre the next block starts at
  // Metre next_ - 1 (p1) and the step to it from metre next_ - 2, whether
  // each of the two has both coordinates.
  double x1_ = 0, y1_ = 0, ax_ = 0, ay_ = 0;
  bool usable0_ = false, usable1_ = false;
};

// The survey of a whole plan held as PlanPoints: curves to `last_metre`
// (M - 2 at most, as no turn is told at M - 1 and M), and the extent of
// metres 0 to `last_metre` (M at most).
PlanSurvey survey_plan(const PlanPoints& plan, int32_t last_metre);

inline std::vector<CurveView> curves_of(const PlanPoints& plan, int32_t last_metre) {
  return survey_plan(plan, last_metre).curves;
}

// The same walk over a whole plan held as PlanPoints.
PlanWalk walk_plan(const PlanPoints& plan, int32_t last_metre, const PlanWalkWants& wants);

}  // namespace scengen
