#include "compiler/track_plan.h"

#include <algorithm>
#include <array>

#include "compiler/error_codes.h"

namespace scengen {
namespace {

constexpr int64_t kCursorLimit = 1000000;

// Draws metres plan.drawn() up to and including `last`, each one step on
// from the two before it, straight or turned by k. The last two points are
// carried from one step to the next: they are the doubles the plan holds,
// so the sums are those of reading them back.
template <bool kCurve>
void draw_run(TrackPlan& plan, int64_t last, double k) {
  int64_t m = plan.drawn();
  double before0 = plan.coordinate(m - 2, 0), before1 = plan.coordinate(m - 2, 1);
  double p0 = plan.coordinate(m - 1, 0), p1 = plan.coordinate(m - 1, 1);
  char* at0 = plan.next_element(0);
  char* at1 = plan.next_element(1);
  // In blocks, so that one who follows the plan hears of it as it grows.
  while (m <= last) {
    const int64_t block_end = std::min(last, m + kPlanNewsEvery - 1);
    for (; m <= block_end; ++m) {
      const double d0 = p0 - before0;
      const double d1 = p1 - before1;
      const double next0 = kCurve ? p0 + (d0 + k * d1) : p0 + d0;
      const double next1 = kCurve ? p1 + (d1 - k * d0) : p1 + d1;
      TrackPlan::put(at0, next0);
      TrackPlan::put(at1, next1);
      at0 += TrackPlan::kElementSize;
      at1 += TrackPlan::kElementSize;
      before0 = p0, before1 = p1;
      p0 = next0, p1 = next1;
    }
    plan.drawn_to(m);
  }
}

void draw(TrackPlan& plan, int64_t last, double k, bool curve) {
  // Nothing is drawn past M - 2; the callers never ask it.
  last = std::min(last, plan.last_metre() - 2);
  if (plan.drawn() < 2 || plan.drawn() > last) return;
  if (curve) {
    draw_run<true>(plan, last, k);
  } else {
    draw_run<false>(plan, last, k);
  }
}

}  // namespace

void plan_start(TrackModel& model) { model.track_plan.start(); }

BentMetres bent_metres(int64_t plan_cursor, int64_t start, int64_t length) {
  const int64_t first = std::max(plan_cursor, start + 1);
  const int64_t last = start + length;
  return {first, last, std::max(first, last + 1)};
}

int32_t plan_curve(TrackModel& model, int64_t* plan_cursor, int64_t start, int64_t length,
                   double k) {
  const int64_t end = start + length;
  // Nothing but the last two metres may stay undrawn: no room past them. On a
  // route of 993002 m or more the last metre drawn, plan_last_metre - 2, is
  // metre 1000000 or later, so the cursor limit below stops every curve
  // before it could get there: such a curve is drawn up to metre 1000000 and
  // ends in 103.
  const int64_t last_drawn = int64_t{model.plan_last_metre} - 2;
  if (last_drawn < kCursorLimit && std::max(start, end) > last_drawn) {
    return errors::kCurvePastPlanEnd;
  }
  const BentMetres bent = bent_metres(*plan_cursor, start, length);
  // Straight up to the curve, then the curve; the cursor stops past metre
  // 1000000, having drawn it.
  const auto run = [&](int64_t last, double run_k, bool curve) {
    if (*plan_cursor > last) return 0;
    const int64_t stop = std::min(last, kCursorLimit);
    draw(model.track_plan, stop, run_k, curve);
    *plan_cursor = stop + 1;
    return *plan_cursor > kCursorLimit ? errors::kBadCurve : 0;
  };
  if (const int32_t code = run(bent.first - 1, 0, false); code != 0) return code;
  return run(bent.last, k, true);
}

void plan_end(TrackModel& model, int64_t* plan_cursor) {
  const int64_t last = int64_t{model.plan_last_metre} - 2;
  if (*plan_cursor > last) return;
  draw(model.track_plan, last, 0, false);
  *plan_cursor = last + 1;
}

std::optional<double> curvature(const std::string& keyword) {
  static constexpr std::array<double, 6> kPerClass = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
  for (int c = 0; c < 6; ++c) {
    if (keyword.find(static_cast<char>('1' + c)) != std::string::npos) {
      const bool left = keyword.find_first_of("sS") != std::string::npos;
      return left ? -kPerClass[c] : kPerClass[c];
    }
  }
  return std::nullopt;
}

}  // namespace scengen
