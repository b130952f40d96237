#include "import/line_import.h"

#include "import/curve_fit.h"
#include "import/gpx_track.h"
#include "import/gradient_rows.h"
#include "import/track_plane.h"

namespace scengen {

// Not yet the fit: the route length only.
std::optional<ImportedLine> import_line(const std::string& gpx_bytes, const ImportOptions& options,
                                        std::string* err) {
  const auto points = read_gpx(gpx_bytes, options.file_name, err);
  if (!points) return std::nullopt;
  const auto track = track_in_plane(*points, options.from_km, options.to_km, err);
  if (!track) return std::nullopt;
  const CurveFit fit = fit_curves(*track);
  ImportedLine line;
  line.route_length = fit.route_length;
  line.ground_length = track->ground.back();
  line.line_text =
      "[generale]\r\nlunghezza percorso, " + std::to_string(fit.route_length) +
      "\r\n[curve]\r\n[pendenze]\r\n[montagne]\r\n[cartelli]\r\n[indicazioni]\r\n[fine]\r\n";
  return line;
}

std::string import_summary(const std::string& text_name, const ImportedLine& line) {
  return text_name + ": " + std::to_string(line.route_length) + " m of route";
}

}  // namespace scengen
