#pragma once

// import/: a line text from a GPS track. The GPX file read (libxml2), the
// track laid on a plane (GeographicLib), the curve rows fitted so that the
// plan the compiler draws from them follows the track, the gradient rows
// from the heights, and the line text written in the carried text's
// sections and layout. It may use decompile/'s rows, output/ and compiler/.
//
// The whole import: GPX bytes in, a line text and its figures out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scengen {

struct ImportOptions {
  std::string file_name;      // the GPX file's name, for the messages
  std::string scenario_name;  // NAME of NAME_linea.txt, for the text's head
  std::optional<double> from_km{};
  std::optional<double> to_km{};
};

struct ImportedLine {
  std::string line_text;     // CR LF after every line
  int64_t route_length = 0;  // metres of route, as the text's general block gives it
  double ground_length = 0;  // metres along the track on the ellipsoid
  int64_t curve_rows = 0;
  int64_t gradient_rows = 0;
  double largest_distance = 0;          // metres between the compiled plan and the track, at most
  std::vector<std::string> warnings{};  // one line each: "Linea.gpx: warning: ..."
};

// The line text, or nullopt with *err in one line when the file is refused.
std::optional<ImportedLine> import_line(const std::string& gpx_bytes, const ImportOptions& options,
                                        std::string* err);

// The summary line the command prints:
// "Linea_linea.txt: 96000 m of route (98.6 km on the ground), 162 curves, 39
// gradients; the plan within 0.4 m of the track"
std::string import_summary(const std::string& text_name, const ImportedLine& line);

}  // namespace scengen
