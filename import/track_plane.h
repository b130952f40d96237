#pragma once

// A track on the ellipsoid (WGS84) laid on a plane, with GeographicLib: the
// metres along the track measured on the ellipsoid between its points, and
// each point in a conformal plane around the first one (a transverse
// Mercator projection whose central meridian passes through it, scale 1), so
// that the headings in the plane are the headings on the ground.

#include <optional>
#include <string>
#include <vector>

#include "import/gpx_track.h"

namespace scengen {

struct PlaneTrack {
  std::vector<double> east;    // metres east of the first point, in the plane
  std::vector<double> north;   // metres north of it
  std::vector<double> ground;  // metres along the ellipsoid from the first point
  std::vector<double> ele;     // heights; empty unless every point has one
};

// The longest track taken, and the longest step between two points.
inline constexpr double kLongestTrack = 1000000;  // metres on the ground
inline constexpr double kLongestStep = 1000;

// The track between `from_km` and `to_km` along it (each optional; the cut
// ends are interpolated between the points around them) in the plane around
// its first point. nullopt with *err in one line for fewer than two points,
// a step longer than kLongestStep, a track longer than kLongestTrack, or a
// cut that leaves less than two points.
std::optional<PlaneTrack> track_in_plane(const std::vector<TrackPoint>& points,
                                         std::optional<double> from_km, std::optional<double> to_km,
                                         std::string* err);

// The point at (east, north) metres in the plane around (lat0, lon0): the
// inverse of the projection above, for tracks made from a plan.
TrackPoint point_of_plane(double lat0, double lon0, double east, double north);

}  // namespace scengen
