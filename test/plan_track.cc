/*
 * Test helpers that turn curve records into a drawn plan with the compiler's own plan routines,
 * gradient rows into a height at each metre, and both into a sampled plane track or a GPX
 * document. draw_plan and heights_of give one value for each metre from 0 to route_length.
 * plane_track_of and gpx_of take every `every`-th of those, plus the last.
 */
#include "test/plan_track.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "compiler/track_model.h"
#include "compiler/track_plan.h"

namespace scengen::testing {

// Calls the plan in the compiler's order: size, start, one curve per record from kFirstCurveMetre
// with the cursor moved by each call, then end. track_plan holds the x values, then the y values,
// the y of metre m at last + 1 + m.
DrawnPlan draw_plan(const std::vector<CurveRecord>& curves, int64_t route_length) {
  TrackModel model;
  model.plan_enabled = 1;
  size_model(model, static_cast<int32_t>(route_length));
  plan_start(model);
  int64_t cursor = kFirstCurveMetre;
  for (const CurveRecord& c : curves) {
    const double k = *curvature(c.keyword());
    plan_curve(model, &cursor, c.start, c.length, k);
  }
  plan_end(model, &cursor);
  DrawnPlan plan;
  const auto last = static_cast<size_t>(model.plan_last_metre);
  for (size_t m = 0; m <= static_cast<size_t>(route_length); ++m) {
    plan.x.push_back(model.track_plan[m].value);
    plan.y.push_back(model.track_plan[last + 1 + m].value);
  }
  return plan;
}

// Rows must be ordered by position; each metre step uses the last gradient whose position is at or
// before it, in per mille. With start 100 and one row of 5 at 0, metre 2 is at 100.01.
std::vector<double> heights_of(const std::vector<GradientRow>& rows, int64_t route_length,
                               double start) {
  std::vector<double> h(static_cast<size_t>(route_length) + 1, start);
  size_t r = 0;
  int64_t gradient = 0;
  for (int64_t m = 0; m < route_length; ++m) {
    while (r < rows.size() && rows[r].position <= m) gradient = rows[r++].per_mille;
    h[static_cast<size_t>(m) + 1] =
        h[static_cast<size_t>(m)] + static_cast<double>(gradient) / 1000;
  }
  return h;
}

namespace {

// size 11 with every 4 gives 0, 4, 8 and then 10, the last metre, which the step missed.
std::vector<size_t> metres_taken(size_t size, int every) {
  std::vector<size_t> taken;
  for (size_t m = 0; m < size; m += static_cast<size_t>(every)) taken.push_back(m);
  if (taken.back() != size - 1) taken.push_back(size - 1);
  return taken;
}

}  // namespace

PlaneTrack plane_track_of(const DrawnPlan& plan, const std::vector<double>& heights, int every) {
  PlaneTrack t;
  for (size_t m : metres_taken(plan.x.size(), every)) {
    if (!t.east.empty()) {
      // ground is the running straight-line distance between samples, so on a curve it is shorter
      // than the metres covered.
      t.ground.push_back(t.ground.back() +
                         std::hypot(plan.x[m] - t.east.back(), plan.y[m] - t.north.back()));
    } else {
      t.ground.push_back(0);
    }
    t.east.push_back(plan.x[m]);
    t.north.push_back(plan.y[m]);
    if (!heights.empty()) t.ele.push_back(heights[m]);
  }
  return t;
}

std::string gpx_of(const DrawnPlan& plan, const std::vector<double>& heights, int every,
                   double lat0, double lon0, double jitter, unsigned seed) {
  // A fixed seed gives the same scatter on every run; the distribution needs a positive spread,
  // hence 1 when jitter is off, and then nothing is drawn from it.
  std::mt19937 random(seed);
  std::normal_distribution<double> scatter(0, jitter > 0 ? jitter : 1);
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"scengen tests\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "<trk><name>plan</name><trkseg>\n";
  char buffer[160];
  for (size_t m : metres_taken(plan.x.size(), every)) {
    double dx = 0, dy = 0;
    if (jitter > 0) {
      dx = scatter(random);
      dy = scatter(random);
    }
    const TrackPoint p = point_of_plane(lat0, lon0, plan.x[m] + dx, plan.y[m] + dy);
    if (heights.empty()) {
      std::snprintf(buffer, sizeof buffer, "<trkpt lat=\"%.10f\" lon=\"%.10f\"/>\n", p.lat, p.lon);
    } else {
      std::snprintf(buffer, sizeof buffer,
                    "<trkpt lat=\"%.10f\" lon=\"%.10f\"><ele>%.4f</ele></trkpt>\n", p.lat, p.lon,
                    heights[m]);
    }
    gpx += buffer;
  }
  gpx += "</trkseg></trk>\n</gpx>\n";
  return gpx;
}

}  // namespace scengen::testing
