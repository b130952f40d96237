#include "import/track_plane.h"

namespace scengen {

std::optional<PlaneTrack> track_in_plane(const std::vector<TrackPoint>&, std::optional<double>,
                                         std::optional<double>, std::string* err) {
  *err = "not laid yet";
  return std::nullopt;
}

TrackPoint point_of_plane(double lat0, double lon0, double, double) { return {lat0, lon0, {}}; }

}  // namespace scengen
