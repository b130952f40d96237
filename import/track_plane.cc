#include "import/track_plane.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

namespace scengen {
namespace {

using GeographicLib::Geodesic;
using GeographicLib::TransverseMercator;

// What a track may be over its limits by, and how near a point may lie to
// a cut's end and still not be taken beside it: a millimetre. A track
// drawn with points 1000 m apart measures some of them 1000.0000000001 m,
// and a cut at a point's own kilometre would give a step of a nanometre.
constexpr double kMillimetre = 0.001;

// Metres between two points along the ellipsoid.
double distance(const TrackPoint& a, const TrackPoint& b) {
  double s = 0;
  Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s);
  return s;
}

// Scale 1 on the central meridian rather than UTM's 0.9996: a metre of
// the plane near the track's first point is a metre on the ground.
const TransverseMercator& projection() {
  static const TransverseMercator tm(GeographicLib::Constants::WGS84_a(),
                                     GeographicLib::Constants::WGS84_f(), 1);
  return tm;
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// A figure over `limit`, rounded to `decimals` but never so far that it
// reads as the limit itself: 1000.4 m over 1000 m is "1000.4", not "1000".
std::string over(double value, double limit, int decimals) {
  const auto reads_over = [limit](const std::string& shown) {
    double read = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), read);
    return read > limit;
  };
  std::string shown = fixed(value, decimals);
  for (int more = 1; more <= 6 && !reads_over(shown); ++more) shown = fixed(value, decimals + more);
  return shown;
}

// Kilometres as the user gave them: "2.5", "120".
std::string given(double km) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, km);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// The point a fraction `t` of the way from `a` to `b`, straight on in
// latitude, longitude and height: the steps are short enough (1 km at most)
// for the straight line to lie within millimetres of the geodesic. A step
// across the antimeridian goes the short way.
TrackPoint between(const TrackPoint& a, const TrackPoint& b, double t) {
  double dlon = b.lon - a.lon;
  if (dlon > 180) dlon -= 360;
  if (dlon < -180) dlon += 360;
  double lon = a.lon + t * dlon;
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  TrackPoint p{a.lat + t * (b.lat - a.lat), lon, {}};
  if (a.ele && b.ele) p.ele = *a.ele + t * (*b.ele - *a.ele);
  return p;
}

// The metres from and to which the track is taken; false with *err for a
// cut that leaves nothing. --to beyond the end takes the track to its end.
bool cut_ends(std::optional<double> from_km, std::optional<double> to_km, double length,
              double* from, double* to, std::string* err) {
  for (const auto& [km, option] : {std::pair(from_km, "--from"), std::pair(to_km, "--to")}) {
    if (km && !(*km >= 0)) {
      *err = std::string(option) + " " + given(*km) + " km: kilometres along the track start at 0";
      return false;
    }
  }
  *from = from_km ? *from_km * 1000 : 0;
  *to = to_km ? std::min(*to_km * 1000, length) : length;
  if (from_km && to_km && *from_km >= *to_km) {
    *err = "--from " + given(*from_km) + " km is not before --to " + given(*to_km) + " km";
    return false;
  }
  if (to_km && *to_km == 0) {
    *err = "--to 0 km is not beyond the track's start";
    return false;
  }
  if (*from >= length) {  // --from given: the track has a length
    *err = "--from " + given(*from_km) + " km is not before the track's end: the track is " +
           fixed(length / 1000, 1) + " km long";
    return false;
  }
  return true;
}

}  // namespace

std::optional<PlaneTrack> track_in_plane(const std::vector<TrackPoint>& points,
                                         std::optional<double> from_km, std::optional<double> to_km,
                                         std::string* err) {
  const std::size_t n = points.size();
  if (n < 2) {
    *err = "a track needs two points at least; this one has " + std::to_string(n);
    return std::nullopt;
  }
  // The metres along the ground of each point from the first.
  std::vector<double> along(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + distance(points[i - 1], points[i]);

  if (along.back() < kMillimetre) {
    *err = "the track's " + std::to_string(n) + " points all lie at one place";
    return std::nullopt;
  }
  double from = 0;
  double to = 0;
  if (!cut_ends(from_km, to_km, along.back(), &from, &to, err)) return std::nullopt;
  // A gap in what is taken; one outside the cut does not matter.
  for (std::size_t i = 1; i < n; ++i) {
    const double step = along[i] - along[i - 1];
    if (step > kLongestStep + kMillimetre && along[i] > from && along[i - 1] < to) {
      *err = "point " + std::to_string(i + 1) + " lies " + over(step, kLongestStep, 0) +
             " m from the one before: more than " + fixed(kLongestStep, 0) +
             " m, a gap in the track";
      return std::nullopt;
    }
  }
  if (to - from > kLongestTrack + kMillimetre) {
    const std::string length = over((to - from) / 1000, kLongestTrack / 1000, 1) +
                               " km long: a line takes at most " + fixed(kLongestTrack / 1000, 0) +
                               " km";
    if (!from_km && !to_km) {
      *err = "the track is " + length;
    } else {
      // The part's end as given, or the track's where --to lies beyond it.
      const std::string end = to_km && to == *to_km * 1000 ? given(*to_km) : fixed(to / 1000, 1);
      *err = "the part from " + given(from_km.value_or(0)) + " to " + end + " km is " + length;
    }
    return std::nullopt;
  }

  // The points taken, each with its metres along the ground from the
  // first; the cut's ends between the two points around them.
  const bool whole = !from_km && !to_km;
  std::vector<TrackPoint> cut;
  PlaneTrack track;
  if (whole) {
    track.ground = std::move(along);
  } else {
    std::size_t j = 1;
    while (along[j] <= from) ++j;  // along[j - 1] <= from < along[j]
    cut.push_back(
        between(points[j - 1], points[j], (from - along[j - 1]) / (along[j] - along[j - 1])));
    track.ground.push_back(0);
    for (; along[j] < to; ++j) {  // along.back() >= to ends it
      if (along[j] - from <= kMillimetre || to - along[j] <= kMillimetre) continue;
      cut.push_back(points[j]);
      track.ground.push_back(along[j] - from);
    }
    // along[j - 1] < to <= along[j]
    cut.push_back(
        between(points[j - 1], points[j], (to - along[j - 1]) / (along[j] - along[j - 1])));
    track.ground.push_back(to - from);
  }
  const std::vector<TrackPoint>& taken = whole ? points : cut;

  const TransverseMercator& tm = projection();
  const double lon0 = taken[0].lon;
  double x0 = 0;
  double y0 = 0;
  tm.Forward(lon0, taken[0].lat, lon0, x0, y0);
  track.east.reserve(taken.size());
  track.north.reserve(taken.size());
  bool heights = true;
  for (const TrackPoint& p : taken) {
    double x = 0;
    double y = 0;
    tm.Forward(lon0, p.lat, p.lon, x, y);
    track.east.push_back(x - x0);
    track.north.push_back(y - y0);
    heights = heights && p.ele.has_value();
  }
  if (heights) {
    track.ele.reserve(taken.size());
    for (const TrackPoint& p : taken) track.ele.push_back(*p.ele);
  }
  return track;
}

TrackPoint point_of_plane(double lat0, double lon0, double east, double north) {
  const TransverseMercator& tm = projection();
  double x0 = 0;
  double y0 = 0;
  tm.Forward(lon0, lat0, lon0, x0, y0);
  TrackPoint p;
  tm.Reverse(lon0, x0 + east, y0 + north, p.lat, p.lon);
  return p;
}

}  // namespace scengen
