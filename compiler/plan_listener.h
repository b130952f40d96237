#pragma once

// What the track plan tells, as it is drawn, to one that follows it: the
// line plan file can then be written while the parse goes on, in another
// thread, instead of after it. Each call comes from the drawing thread.

#include <cstdint>

namespace scengen {

class TrackPlan;

class PlanListener {
 public:
  virtual ~PlanListener() = default;
  // The plan was made anew, every metre empty: what was followed before is
  // to be forgotten. `plan` stays where it is while it is listened to.
  virtual void sized(const TrackPlan& plan) = 0;
  // Metres 0..metres-1 of both coordinates are drawn, and their bytes stay
  // as they are until the plan is made anew or cleared. Told at least
  // every kPlanNewsEvery metres, and when the plan is drawn in full.
  virtual void drawn(int64_t metres) = 0;
  // The plan is about to be made anew, cleared or destroyed: from the
  // return on, none of its bytes may be read.
  virtual void let_go() = 0;
};

inline constexpr int64_t kPlanNewsEvery = int64_t{1} << 16;

}  // namespace scengen
