#include "import/line_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/record_table.h"
#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "decompile/text_rows.h"
#include "import/curve_fit.h"
#include "import/gpx_track.h"
#include "import/gradient_rows.h"
#include "import/smoothed_track.h"
#include "import/track_plane.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"

namespace scengen {
namespace {

// Squares, for distances without std::hypot, which takes care over
// overflow that metres never need and costs four times as much.
double sq(double v) { return v * v; }

// The gradients the cells keep: the byte holds the gradient plus 100.
constexpr int64_t kSteepestDown = -100;
constexpr int64_t kSteepestUp = 155;

// A plan further than this from the track is said, not only given in the
// summary line: a logger's scatter keeps it within about 30 m.
constexpr double kStrayWarned = 50;

std::string counted(int64_t n, const char* one, const char* more) {
  return std::to_string(n) + " " + (n == 1 ? one : more);
}

std::string decimal(double v, int places) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
  return buffer;
}

// The line text: the general block as the carried text writes it, with the
// route length from the track, no chainage change, the carried backgrounds
// and no signal repetition; the curves; the start altitude and the
// gradients; and the sections an author fills in.
std::string line_text(const ImportOptions& options, const CurveFit& fit,
                      const std::vector<GradientRow>& gradients, const PlaneTrack& track) {
  std::vector<std::string> lines;
  lines.push_back("- Importato da scengen da " + comment_safe(options.file_name));
  lines.push_back("[generale]");
  lines.push_back(text_row(records::kRouteLength.keyword, {general_value(fit.route_length)}));
  for (const RecordSpec* r :
       {&records::kChainageOne, &records::kChainageTwo, &records::kChainageThree}) {
    lines.push_back(text_row(r->keyword, {general_value(0), general_value(0), general_value(0)}));
  }
  lines.push_back(text_row(records::kBackgroundOne.keyword, {general_value(88000)}));
  lines.push_back(text_row(records::kBackgroundTwo.keyword, {general_value(1)}));
  lines.push_back(text_row(records::kBackgroundThree.keyword, {general_value(16900)}));
  lines.push_back("ripetizione segnali 4 codici,    0    ,0");
  lines.push_back("[curve]");
  for (const CurveRecord& c : fit.curves) {
    lines.push_back(text_row(c.keyword(), {right_aligned(c.start, 7), right_aligned(c.length, 6)}));
  }
  lines.push_back("[pendenze]");
  if (track.ele.empty()) {
    lines.push_back("- Altitudine iniziale non nota: la traccia non ha quote.");
  } else {
    lines.push_back("- Altitudine iniziale = " + decimal(track.ele.front(), 0) + " m.");
  }
  for (const GradientRow& g : gradients) {
    lines.push_back(text_row(records::kGradient.keyword,
                             {right_aligned(g.position, 7), right_aligned(g.per_mille, 5)}));
  }
  for (const char* section : {"[montagne]", "[cartelli]", "[indicazioni]", "[fine]"}) {
    lines.push_back(section);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The largest distance between the track's points and the plan that the
// compiler draws from `text`, or a line saying why there is none.
bool compiled_distance(const std::string& text, const CurveFit& fit, double* largest,
                       std::string* err) {
  TrackModel model;
  model.scenario_name = "import";
  model.train_code = "T";
  MemorySourceTexts texts(text, std::nullopt, "import_linea.txt", "(no train text)");
  NoOutputs outputs;
  const int32_t j = 1;
  memorizza_percorso(j, model, texts, outputs);
  for (const Diagnostic& d : model.diagnostics) {
    if (d.file == "import_linea.txt") {
      *err = "the line text made from the track does not compile: " + d.detail;
      return false;
    }
  }
  const auto last = static_cast<size_t>(model.plan_last_metre);
  if (model.track_plan.size() != 2 * (last + 1)) {
    *err = "the line text made from the track draws no plan";
    return false;
  }
  // Coordinate 0 of every metre, then coordinate 1; the last two metres
  // are never drawn.
  std::vector<double> px, py;
  for (size_t m = 0; m + 2 <= last; ++m) {
    px.push_back(model.track_plan[m].value);
    py.push_back(model.track_plan[last + 1 + m].value);
  }
  *largest = 0;
  size_t hint = 0;
  for (size_t i = 0; i < fit.plan_east.size(); ++i) {
    const double ex = fit.plan_east[i];
    const double ey = fit.plan_north[i];
    auto d2 = [&](size_t m) { return std::sqrt(sq(px[m] - ex) + sq(py[m] - ey)); };
    // The plan metre nearest the point, from the route metre the fit gave.
    const auto guess = static_cast<size_t>(
        std::clamp(fit.route_metre[i], 0.0, static_cast<double>(px.size() - 1)));
    hint = std::max(hint > 5 ? hint - 5 : 0, guess > 50 ? guess - 50 : 0);
    size_t best = hint;
    for (size_t m = hint; m < std::min(px.size(), guess + 50); ++m) {
      if (d2(m) < d2(best)) best = m;
    }
    double d = d2(best);
    for (size_t m : {best > 0 ? best - 1 : best, best}) {
      if (m + 1 >= px.size()) continue;
      const double sx = px[m + 1] - px[m];
      const double sy = py[m + 1] - py[m];
      const double len2 = sx * sx + sy * sy;
      if (len2 == 0) continue;
      const double t = std::clamp(((ex - px[m]) * sx + (ey - py[m]) * sy) / len2, 0.0, 1.0);
      d = std::min(d, std::sqrt(sq(ex - (px[m] + t * sx)) + sq(ey - (py[m] + t * sy))));
    }

    *largest = std::max(*largest, d);
    hint = best;
  }
  return true;
}

}  // namespace

std::optional<ImportedLine> import_line(const std::string& gpx_bytes, const ImportOptions& options,
                                        std::string* err) {
  const auto points = read_gpx(gpx_bytes, options.file_name, err);
  if (!points) return std::nullopt;
  std::string why;
  const auto track = track_in_plane(*points, options.from_km, options.to_km, &why);
  if (!track) {
    *err = options.file_name + ": " + why;
    return std::nullopt;
  }
  const CurveFit fit = fit_curves(*track);
  ImportedLine line;
  std::vector<GradientRow> gradients;
  if (track->ele.empty()) {
    gradients.push_back({0, 0});
    line.warnings.push_back(options.file_name +
                            ": warning: the track has no heights (ele): one gradient of 0 "
                            "throughout");
  } else {
    // A logger's heights are taken over 50 m either side of each cell's
    // end: its points stray along the line too, by as much as across it.
    gradients = gradient_rows(fit.route_metre, track->ele, fit.route_length,
                              fit.scatter >= kScattered ? 50 : 0);
    bool clamped = false;
    for (GradientRow& g : gradients) {
      const int64_t kept = std::clamp(g.per_mille, kSteepestDown, kSteepestUp);
      clamped = clamped || kept != g.per_mille;
      g.per_mille = kept;
    }
    if (clamped) {
      line.warnings.push_back(options.file_name +
                              ": warning: gradients beyond -100 to 155 per mille are taken as "
                              "the steepest the cells keep");
    }
  }
  line.line_text = line_text(options, fit, gradients, *track);
  line.route_length = fit.route_length;
  line.ground_length = track->ground.back();
  line.curve_rows = static_cast<int64_t>(fit.curves.size());
  line.gradient_rows = static_cast<int64_t>(gradients.size());
  if (!compiled_distance(line.line_text, fit, &line.largest_distance, err)) {
    *err = options.file_name + ": " + *err;
    return std::nullopt;
  }
  if (line.largest_distance > kStrayWarned) {
    line.warnings.push_back(options.file_name + ": warning: the plan strays up to " +
                            decimal(line.largest_distance, 0) +
                            " m from the track: look at the curves on the map before using them");
  }
  return line;
}

std::string import_summary(const std::string& text_name, const ImportedLine& line) {
  return text_name + ": " + std::to_string(line.route_length) + " m of route (" +
         decimal(line.ground_length / 1000, 1) + " km on the ground), " +
         counted(line.curve_rows, "curve", "curves") + ", " +
         counted(line.gradient_rows, "gradient", "gradients") + "; the plan within " +
         decimal(line.largest_distance, 1) + " m of the track";
}

}  // namespace scengen
