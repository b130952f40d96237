#include "import/gpx_track.h"

namespace scengen {

std::optional<std::vector<TrackPoint>> read_gpx(const std::string&, const std::string& name,
                                                std::string* err) {
  *err = name + ": not read yet";
  return std::nullopt;
}

}  // namespace scengen
