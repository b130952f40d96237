#pragma once

// The points of a GPX 1.1 file, read with libxml2: those of its first track
// (every segment of it, in order), or, when it has no track, of its first
// route. A point's height is its `ele` where it has one.

#include <optional>
#include <string>
#include <vector>

namespace scengen {

struct TrackPoint {
  double lat = 0;               // degrees, north positive
  double lon = 0;               // degrees, east positive
  std::optional<double> ele{};  // metres, where the point has an `ele`
};

// The points; nullopt with *err in one line (without a trailing newline)
// when the bytes are no well-formed XML ("Linea.gpx:12: ..." naming the
// line), no GPX ("Linea.gpx: not a GPX file: ...") or hold a point without
// a readable lat or lon. `name` is the file's name as the messages give it.
std::optional<std::vector<TrackPoint>> read_gpx(const std::string& bytes, const std::string& name,
                                                std::string* err);

}  // namespace scengen
