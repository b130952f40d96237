#include "import/track_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace scengen {
namespace {

// WGS84's equatorial radius. The equator is a geodesic, so a step along it
// is this times its longitude in radians, exactly.
constexpr double kEquatorRadius = 6378137;
double equator_lon(double metres) { return metres / kEquatorRadius * 180 / std::numbers::pi; }

// Points along the equator from longitude 0 at the metres given, each at
// the height of its metres / 100.
std::vector<TrackPoint> on_equator(const std::vector<double>& metres) {
  std::vector<TrackPoint> points;
  for (double m : metres) points.push_back({0, equator_lon(m), m / 100});
  return points;
}

// Every `step` metres along the equator up to `length`, which ends it.
std::vector<double> every(double step, double length) {
  std::vector<double> metres;
  for (double m = 0; m < length; m += step) metres.push_back(m);
  metres.push_back(length);
  return metres;
}

PlaneTrack laid(const std::vector<TrackPoint>& points, std::optional<double> from_km = {},
                std::optional<double> to_km = {}) {
  std::string err;
  const std::optional<PlaneTrack> track = track_in_plane(points, from_km, to_km, &err);
  EXPECT_TRUE(track) << err;
  return track.value_or(PlaneTrack{});
}

// The ground is measured on the ellipsoid: a degree of latitude from the
// equator, and a degree of longitude along it, in steps of 500 m or so.
TEST(TrackPlane, GroundIsGeodesicMetresOnWgs84) {
  std::vector<TrackPoint> meridian;
  for (int i = 0; i <= 200; ++i) meridian.push_back({i / 200.0, 7.5, {}});
  EXPECT_NEAR(laid(meridian).ground.back(), 110574.389, 0.001);
  std::vector<TrackPoint> equator;
  for (int i = 0; i <= 200; ++i) equator.push_back({0, -3 + i / 200.0, {}});
  EXPECT_NEAR(laid(equator).ground.back(), 111319.491, 0.001);
}

// The first point is the origin. Due east of it, the plane's east is the
// metres on the ground, and its north is what the parallel bends away from
// the grid's east: a few centimetres at 45 degrees, a kilometre off.
TEST(TrackPlane, FirstPointIsTheOriginAndEastIsEast) {
  const PlaneTrack track = laid({{45.5, 9.25, 300}, {45.5, 9.26, 301}, {45.5, 9.27, {}}});
  EXPECT_EQ(track.east[0], 0);
  EXPECT_EQ(track.north[0], 0);
  EXPECT_EQ(track.ground[0], 0);
  EXPECT_NEAR(track.ground[1], 781.58, 0.01);  // 0.01 degrees of a parallel of radius 4478 km
  EXPECT_NEAR(track.east[1], track.ground[1], 0.001);
  EXPECT_NEAR(track.north[1], 0.048, 0.002);
  EXPECT_NEAR(track.east[2], track.ground[2], 0.001);
  EXPECT_EQ(track.ele, std::vector<double>{});  // the last point has none
  EXPECT_EQ(laid({{45.5, 9.25, 300}, {45.5, 9.26, 301}}).ele, (std::vector<double>{300, 301}));
}

// A track made from a plan with point_of_plane is laid back on the same
// plan: out 100 km each way and round, from a point on the antimeridian.
TEST(TrackPlane, PointOfPlaneIsTheProjectionsInverse) {
  const double corners[][2] = {{0, 0},           {100e3, 0},      {100e3, 100e3}, {-100e3, 100e3},
                               {-100e3, -100e3}, {100e3, -100e3}, {100e3, 0}};
  for (const double lat0 : {0.0, 44.125, -67.5}) {
    SCOPED_TRACE(lat0);
    std::vector<double> east;
    std::vector<double> north;
    for (int c = 1; c < 7; ++c) {
      for (int i = 0; i < 400; ++i) {
        east.push_back(corners[c - 1][0] + (corners[c][0] - corners[c - 1][0]) * i / 400);
        north.push_back(corners[c - 1][1] + (corners[c][1] - corners[c - 1][1]) * i / 400);
      }
    }
    std::vector<TrackPoint> points;
    for (std::size_t i = 0; i < east.size(); ++i) {
      points.push_back(point_of_plane(lat0, 180, east[i], north[i]));
    }
    EXPECT_NEAR(points[0].lat, lat0, 1e-12);
    EXPECT_NEAR(std::abs(points[0].lon), 180, 1e-12);
    const PlaneTrack track = laid(points);
    ASSERT_EQ(track.east.size(), east.size());
    for (std::size_t i = 0; i < east.size(); ++i) {
      ASSERT_NEAR(track.east[i], east[i], 1e-6) << i;
      ASSERT_NEAR(track.north[i], north[i], 1e-6) << i;
    }
  }
}

// --from and --to: the ends between the points around them, the ground from
// the cut's start, the plane around it. Points every 500 m; heights m / 100.
TEST(TrackPlane, CutsBetweenPoints) {
  const struct {
    std::optional<double> from_km, to_km;
    std::vector<double> ground;  // and the heights: the metres along / 100
  } cases[] = {
      {1.2, 2.7, {0, 300, 800, 1300, 1500}},
      {{}, 1.25, {0, 500, 1000, 1250}},
      {3.5, {}, {0, 500, 1000, 1200}},
      {4, 9, {0, 500, 700}},  // --to beyond the end: to the end
      {0, 0.5, {0, 500}},
  };
  const std::vector<TrackPoint> points = on_equator(every(500, 4700));
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from_km.value_or(-1) << " to " << c.to_km.value_or(-1));
    const PlaneTrack track = laid(points, c.from_km, c.to_km);
    ASSERT_EQ(track.ground.size(), c.ground.size());
    ASSERT_EQ(track.ele.size(), c.ground.size());
    const double from = c.from_km.value_or(0) * 1000;
    for (std::size_t i = 0; i < c.ground.size(); ++i) {
      EXPECT_NEAR(track.ground[i], c.ground[i], 1e-6) << i;
      EXPECT_NEAR(track.east[i], c.ground[i], 1e-3) << i;
      EXPECT_NEAR(track.north[i], 0, 1e-9) << i;
      EXPECT_NEAR(track.ele[i], (from + c.ground[i]) / 100, 1e-9) << i;
    }
  }
  // A cut end between a point with a height and one without has none.
  std::vector<TrackPoint> some = points;
  some[3].ele.reset();
  EXPECT_EQ(laid(some, 1.2, 1.3).ele, std::vector<double>{});
  EXPECT_EQ(laid(some, 2.1, 2.2).ele.size(), 2u);
}

// A track too long for a line is taken a part of it at a time.
TEST(TrackPlane, ALongTrackIsCutToFit) {
  const std::vector<TrackPoint> points = on_equator(every(900, 1234500));
  EXPECT_NEAR(laid(points, 300, {}).ground.back(), 934500, 1e-3);
  EXPECT_NEAR(laid(points, 100, 1100).ground.back(), 1000000, 1e-3);
}

TEST(TrackPlane, Refusals) {
  const std::vector<TrackPoint> five = on_equator(every(500, 4500));
  const std::vector<TrackPoint> long_track = on_equator(every(900, 1234500));
  const struct {
    std::vector<TrackPoint> points;
    std::optional<double> from_km, to_km;
    std::string err;
  } cases[] = {
      {{}, {}, {}, "a track needs two points at least; this one has 0"},
      {{{45, 9, {}}}, {}, {}, "a track needs two points at least; this one has 1"},
      {{{45, 9, 3}, {45, 9, 4}, {45, 9, {}}}, 0, 1, "the track's 3 points all lie at one place"},
      {on_equator({0, 500, 2000, 2100}),
       {},
       {},
       "point 3 lies 1500 m from the one before: more than 1000 m, a gap in the track"},
      {on_equator({0, 1000.4}),
       {},
       {},
       "point 2 lies 1000.4 m from the one before: more than 1000 m, a gap in the track"},
      // A gap inside the cut, and one across its end.
      {on_equator({0, 500, 2000, 2100, 5000}), 1, 2.05,
       "point 3 lies 1500 m from the one before: more than 1000 m, a gap in the track"},
      {on_equator({0, 500, 2000, 2100, 5000}), 2.05, 2.5,
       "point 5 lies 2900 m from the one before: more than 1000 m, a gap in the track"},
      {long_track, {}, {}, "the track is 1234.5 km long: a line takes at most 1000 km"},
      {on_equator(every(1000, 1000000.3)),
       {},
       {},
       "the track is 1000.0003 km long: a line takes at most 1000 km"},
      {long_track, 100, 1100.5,
       "the part from 100 to 1100.5 km is 1000.5 km long: a line takes at most 1000 km"},
      {long_track,
       {},
       1200,
       "the part from 0 to 1200 km is 1200.0 km long: a line takes at most 1000 km"},
      {long_track, 200, 2000,
       "the part from 200 to 1234.5 km is 1034.5 km long: a line takes at most 1000 km"},
      {five, -2.5, {}, "--from -2.5 km: kilometres along the track start at 0"},
      {five, {}, -1, "--to -1 km: kilometres along the track start at 0"},
      {five, 3, 2, "--from 3 km is not before --to 2 km"},
      {five, 2, 2, "--from 2 km is not before --to 2 km"},
      {five, {}, 0, "--to 0 km is not beyond the track's start"},
      {five, 4.6, {}, "--from 4.6 km is not before the track's end: the track is 4.5 km long"},
      {five, 12, 20, "--from 12 km is not before the track's end: the track is 4.5 km long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    std::string err;
    EXPECT_FALSE(track_in_plane(c.points, c.from_km, c.to_km, &err));
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
}  // namespace scengen
