/*
 * Builds the report page of a compiled scenario as one HTML string. html_report opens the page
 * with page_start, may add the watch's diagnostics, then writes the summary and the map on the
 * calling thread while a second thread builds the profile, timetable, signals and captions into a
 * separate string. That string is appended only after the thread is joined, and the page ends with
 * a footer naming the source files and the scripts the page's policy allows. html_diagnostics_page
 * reuses page_start and diagnostics_section for a watch whose compile left nothing to draw. The
 * helpers return HTML fragments and insert their arguments unescaped, so callers pass text that
 * html_text has already escaped.
 */
#include "report/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

#include "compiler/record_table.h"
#include "inspect/compiled_files.h"
#include "report/caption_parts.h"
#include "report/html_text.h"
#include "report/page_scripts.h"
#include "report/report_map.h"
#include "report/report_profile.h"

namespace scengen {
namespace {

// Colours are the Okabe–Ito set, told apart with colour blindness; each
// also differs by shape or dash, so the page reads in grey on paper too.
constexpr const char* kStyle = R"(
body{font:14px/1.45 "DejaVu Sans",Arial,sans-serif;color:#111;margin:24px auto;max-width:1060px;padding:0 16px}
h1{font-size:22px;margin:0 0 4px}
h2{font-size:17px;border-bottom:1px solid #999;margin:28px 0 10px}
p.sub{margin:0;color:#444}
p.note{padding:8px 12px;border-left:4px solid #999;background:#f3f3f3}
table{border-collapse:collapse}
th,td{padding:2px 10px 2px 0;text-align:left;border-bottom:1px solid #ddd;vertical-align:top}
th{border-bottom:1px solid #666}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
tr.chainage td{font-style:italic;background:#f1f1f1}
table.facts th{font-weight:bold;border-bottom:1px solid #ddd;padding-right:18px}
ul.legend{list-style:none;padding:0;margin:6px 0 0;display:flex;flex-wrap:wrap;gap:4px 18px}
ul.legend svg{vertical-align:middle;margin-right:4px}
svg{max-width:100%;height:auto}
svg text{font:11px "DejaVu Sans",Arial,sans-serif;fill:#111}
.track{fill:none;stroke:#000;stroke-width:2;stroke-linejoin:round}
.span{fill:none;stroke:#E69F00;stroke-width:8}
.span2{stroke-dasharray:10 4}
.span3{stroke-dasharray:3 3}
.span0{stroke:#999;stroke-dasharray:1 2}
.sig{fill:#D55E00;stroke:#000;stroke-width:.6}
.stn{fill:#0072B2;stroke:#fff;stroke-width:1}
.stn.pass{fill:#fff;stroke:#0072B2;stroke-width:2}
.cap{fill:#009E73;stroke:#000;stroke-width:.6}
.lead{fill:none;stroke:#888;stroke-width:.7}
.km{fill:#555}
.halo{paint-order:stroke;stroke:#fff;stroke-width:3px;font-weight:bold}
.end,.north{fill:#000}
.scale{fill:none;stroke:#000;stroke-width:2}
.grid{fill:none;stroke:#e2e2e2;stroke-width:1}
.axis{fill:none;stroke:#000}
.ground{fill:#ece6d8}
.altitude{fill:none;stroke:#000;stroke-width:1.5}
.speed{fill:none;stroke:#0072B2;stroke-width:2}
.band{stroke:#8a5a00;stroke-width:.5}
.band1{fill:#E69F00}
.band2{fill:url(#band-hatch)}
.band3{fill:url(#band-dots)}
.band0{fill:#bbb}
.hatch{stroke:#E69F00;stroke-width:2}
.dot{fill:#E69F00}
.stn-line{fill:none;stroke:#0072B2;stroke-width:.6;stroke-dasharray:2 3}
.tick{fill:#333}
.panel{font-weight:bold}
.slow{fill:none;stroke:#D55E00;stroke-width:2.5;stroke-linejoin:miter}
text.slow-v{fill:#D55E00;font-weight:bold}
.warn{fill:#F0E442;stroke:#000;stroke-width:.8}
.appr{fill:#CC79A7;stroke:#000;stroke-width:.5}
.cut{fill:#56B4E9;stroke:#000;stroke-width:.6}
.cut.bare{fill:#fff;stroke:#56B4E9;stroke-width:1.5}
.brd{fill:#fff;stroke:#0072B2;stroke-width:1.5}
text.brd-v{fill:#0072B2}
.mk{fill:none;stroke:#000;stroke-width:3;stroke-dasharray:1.5 2.5}
#diagnostics pre{white-space:pre-wrap;margin:6px 0;padding:8px 12px;background:#f3f3f3;border-left:4px solid #D55E00}
#diagnostics p.status{font-weight:bold;margin:6px 0}
.zoom *,.along *{vector-effect:non-scaling-stroke}
.curve{fill:none;stroke:transparent;stroke-width:9;pointer-events:stroke}
.curve:hover{stroke:#56B4E9;stroke-opacity:.5}
svg.zoomable{cursor:grab;touch-action:none}
svg.zoomable:focus{outline:2px solid #56B4E9}
p.zoombar{margin:4px 0;color:#444;font-size:13px}
p.zoombar button{font:inherit;margin-right:8px}
@media print{body{margin:0;max-width:none}h2{break-after:avoid}svg{break-inside:avoid}p.zoombar{display:none}}
)";

// The text goes in as given; number cells get class "n", which kStyle right-aligns with tabular
// digits so columns of figures line up.
std::string cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

// One row of the facts table. Both name and text are inserted unescaped.
std::string fact(const std::string& name, const std::string& text) {
  return "<tr><th>" + name + "</th><td>" + text + "</td></tr>";
}

// Only exactly 1 takes the singular: 0 gives "0 cars", 1 gives "1 car" and 2 gives "2 cars".
std::string count_of(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The sign is chosen apart from the digits, and the digits come from abs, so the sign is written
// once. A negative value gets the escaped sign bytes, zero gets no sign, and -7 gives those bytes,
// then "7", then the per-mille suffix.
std::string per_mille(int g) {
  return (g > 0   ? "+"
          : g < 0 ? "\xE2\x88\x92"
                  : "") +
         std::to_string(std::abs(g)) + " \xE2\x80\xB0";
}

// "%+.0f" always writes a sign. A value such as -0.3 rounds to "-0 m" and is turned into "+0 m",
// so zero never shows as negative. A remaining leading '-' is swapped for the same sign bytes
// per_mille uses, so -12.6 becomes those bytes followed by "13 m".
std::string metres_text(double m) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f m", m);
  std::string s = text;
  if (s == "-0 m") s = "+0 m";
  return s[0] == '-' ? "\xE2\x88\x92" + s.substr(1) : s;
}

// A small picture for a legend line.
std::string swatch(const std::string& body) {
  // Bodies draw in the 28 by 14 box, mostly on the centre line y=7, and take their look from
  // kStyle's classes, so each legend entry matches the drawing it explains.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 28 14\" width=\"28\" "
         "height=\"14\">" +
         body + "</svg>";
}

// The plan may be null, and then the Curves row says so. The altitude row reads v.altitude at
// index 0 and back(), so altitude needs at least one entry.
std::string summary(const ScenarioView& v, const PlanWalk* plan) {
  std::string rows;
  std::string line = km_text(v.route_length) + " km";
  if (!v.stations.empty()) {
    line += ", " + html_text(v.stations.front().name) + " to " + html_text(v.stations.back().name);
  }
  rows += fact("Line", line);
  rows += fact("Train", html_text(v.train_code) + ": " +
                            count_of(static_cast<size_t>(std::max(v.cars, 0)), "car", "cars") +
                            ", braked mass " + std::to_string(v.braked_mass) + " %, clock " +
                            clock_text(v.clock));
  size_t stopping = 0;
  // A kind below 25 counts as a stop mark, the same threshold the timetable and the map legend
  // use.
  for (const StationView& s : v.stations) stopping += s.kind < 25;
  rows += fact("Stations", count_of(v.stations.size(), "station", "stations") + ", " +
                               std::to_string(stopping) + " with a stop mark");

  if (plan != nullptr) {
    const std::vector<CurveView>& curves = plan->survey.curves;
    size_t left = 0;
    int64_t curved = 0;
    double tightest = 0;
    for (const CurveView& c : curves) {
      // Negative curvature is counted as a left curve. Curvature is taken as one over the radius,
      // so a tightest curvature of 0.002 prints as radius "500".
      left += c.curvature < 0;
      // Curve lengths in metres are summed and printed through km_text, so 1250 m reads "1.250"
      // km.
      curved += c.end - c.start;
      tightest = std::max(tightest, std::fabs(c.curvature));
    }
    std::string text = count_of(curves.size(), "curve", "curves");
    if (!curves.empty()) {
      char radius[32];
      std::snprintf(radius, sizeof radius, "%.0f", 1 / tightest);
      text += " (" + std::to_string(left) + " to the left, " +
              std::to_string(curves.size() - left) + " to the right), " + km_text(curved) +
              " km in curve, tightest radius " + radius + " m";
    }
    rows += fact("Curves", text);
  } else {
    rows += fact("Curves", "no track plan");
  }

  size_t high = 0, low = 0;
  // Both indices start at 0. Strict comparisons keep the first index of a repeated extreme, and
  // altitude_metre turns that index into a position on the route.
  for (size_t i = 0; i < v.altitude.size(); ++i) {
    if (v.altitude[i] > v.altitude[high]) high = i;
    if (v.altitude[i] < v.altitude[low]) low = i;
  }
  rows += fact("Gradients", "steepest climb " + per_mille(v.steepest_climb.per_mille) + " at km " +
                                km_text(v.steepest_climb.position) + ", steepest fall " +
                                per_mille(v.steepest_fall.per_mille) + " at km " +
                                km_text(v.steepest_fall.position));
  rows += fact("Altitude", "highest " + metres_text(v.altitude[high]) + " at km " +
                               km_text(altitude_metre(v, high)) + ", lowest " +
                               metres_text(v.altitude[low]) + " at km " +
                               km_text(altitude_metre(v, low)) + ", end " +
                               metres_text(v.altitude.back()) + ", relative to the start");
  int slowest = 0, fastest = 0;
  for (size_t i = 0; i < v.speeds.size(); ++i) {
    // The slowest speed is seeded from the first entry rather than 0. Speeds 60, 100, 80 give "60
    // to 100 km/h". With no speeds both stay 0, giving "0 km/h".
    slowest = i == 0 ? v.speeds[i].km_h : std::min(slowest, v.speeds[i].km_h);
    fastest = std::max(fastest, v.speeds[i].km_h);
  }
  rows += fact("Line speed", slowest == fastest ? std::to_string(fastest) + " km/h"
                                                : std::to_string(slowest) + " to " +
                                                      std::to_string(fastest) + " km/h");
  rows += fact("Signals", std::to_string(v.signals.size()));
  rows += fact("Captions", std::to_string(v.captions.size()));
  rows += fact("Mountain spans", std::to_string(v.mountains.size()));
  rows += fact("Chainage changes", std::to_string(v.chainage_changes.size()));
  std::string kinds;
  // kind_counts is indexed by cell kind. Zero counts are skipped, so the row reads like "name 3,
  // name 12" and is empty when no kind occurs.
  for (size_t k = 0; k < v.kind_counts.size(); ++k) {
    if (v.kind_counts[k] == 0) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += std::string(cell_kind_name(static_cast<uint8_t>(k))) + " " +
             std::to_string(v.kind_counts[k]);
  }
  rows += fact("Cells", kinds);
  return "<table class=\"facts\">" + rows + "</table>";
}

std::string map_section(const ScenarioView& v, const PlanWalk* plan, const ReportSources& sources) {
  std::string out = "<section id=\"map\"><h2>Map</h2>";
  // why starts as sources.no_plan, so a null plan shows that reason. map_svg is not called when
  // the plan is null, and otherwise it may replace why when it cannot draw.
  std::string svg, why = sources.no_plan;
  if (plan == nullptr || !map_svg(v, *plan, &svg, &why)) {
    return out + "<p class=\"note\">No map: " + html_text(why) + ".</p></section>";
  }
  out += svg;
  out += "<ul class=\"legend\">";
  out +=
      "<li>" + swatch("<polyline class=\"track\" points=\"2,7 26,7\"/>") + "track, north up</li>";
  out += "<li>" + swatch("<circle class=\"stn\" cx=\"14\" cy=\"7\" r=\"4\"/>") +
         "station with a stop mark</li>";
  out += "<li>" + swatch("<circle class=\"stn pass\" cx=\"14\" cy=\"7\" r=\"4\"/>") +
         "station without one (kind 25 and above)</li>";
  out += "<li>" + swatch("<path class=\"sig\" d=\"M14,2.5 L18,10 L10,10 Z\"/>") + "signal</li>";
  out += "<li>" + swatch("<path class=\"cap\" d=\"M14,3 L18,7 L14,11 L10,7 Z\"/>") +
         "caption (tunnel, viaduct, border)</li>";
  // Types 1 to 3 map to classes span1 to span3, which kStyle draws solid, dashed and dotted. Each
  // swatch lays the track line over the span, as the map does.
  for (int type = 1; type <= 3; ++type) {
    out += "<li>" +
           swatch("<polyline class=\"span span" + std::to_string(type) +
                  "\" points=\"1,7 27,7\"/><polyline class=\"track\" points=\"1,7 27,7\"/>") +
           "mountain span, type " + std::to_string(type) + "</li>";
  }
  out += "<li>" + swatch("<rect class=\"end\" x=\"9\" y=\"2\" width=\"10\" height=\"10\"/>") +
         "start and end</li>";
  return out + "</ul></section>";
}

std::string profile_section(const ScenarioView& v) {
  // profile_svg needs only the view, which is why this section can be built off the calling
  // thread.
  std::string out = "<section id=\"profile\"><h2>Profile</h2>" + profile_svg(v);
  out += "<ul class=\"legend\">";
  out += "<li>" + swatch("<polyline class=\"altitude\" points=\"2,7 26,7\"/>") +
         "altitude, summed from the gradients</li>";
  out += "<li>" + swatch("<polyline class=\"speed\" points=\"2,7 26,7\"/>") + "line speed</li>";
  out += "<li>" + swatch("<polyline class=\"stn-line\" points=\"14,1 14,13\"/>") + "station</li>";
  for (int type = 1; type <= 3; ++type) {
    out += "<li>" +
           swatch("<rect class=\"band band" + std::to_string(type) +
                  "\" x=\"2\" y=\"2\" width=\"24\" height=\"10\"/>") +
           "mountain span, type " + std::to_string(type) + "</li>";
  }
  out += "<li>" + swatch("<polyline class=\"mk\" points=\"2,7 26,7\"/>") +
         "over a span: its mountain markers (a tipo above 10)</li>";
  out += "<li>" + swatch("<polyline class=\"slow\" points=\"3,13 3,4 25,4 25,13\"/>") +
         "slowdown, from start to end at its speed</li>";
  // Kind labels come from cell_kind_name, so the legend uses the same words as the Cells row of
  // the summary.
  out += "<li>" + swatch("<path class=\"warn\" d=\"M14,2 L18.5,12 L9.5,12 Z\"/>") +
         cell_kind_name(kSlowdownWarning) + " board</li>";
  out += "<li>" + swatch("<path class=\"appr\" d=\"M12,6 L16,6 L16,10 L12,10 Z\"/>") +
         cell_kind_name(kSlowdownApproach) + " cells</li>";
  out += "<li>" + swatch("<path class=\"cut\" d=\"M10,3 L18,3 L14,12 Z\"/>") +
         cell_kind_name(kReductionMark) + "</li>";
  out += "<li>" + swatch("<path class=\"cut bare\" d=\"M10,3 L18,3 L14,12 Z\"/>") +
         cell_kind_name(kReductionMarkWithoutValue) + "</li>";
  out += "<li>" + swatch("<rect class=\"brd\" x=\"10\" y=\"3\" width=\"8\" height=\"9\"/>") +
         cell_kind_name(kSpeedIndicator) + " (speed boards)</li>";
  return out + "</ul></section>";
}

std::string timetable_section(const ScenarioView& v) {
  std::string out =
      "<section id=\"timetable\"><h2>Timetable</h2><table class=\"timetable\"><thead><tr>"
      "<th class=\"n\">#</th><th class=\"n\">km</th><th>station</th><th class=\"n\">kind</th>"
      "<th>stop span, km</th><th class=\"n\">stop</th><th class=\"n\">time</th></tr></thead>"
      "<tbody>";
  // Stations in their order, each chainage change before the first station
  // at or past it.
  size_t change = 0;
  // The change index lives outside the lambda, so each chainage change is written once, in order.
  // A change at 5000 m with stations at 4000 m and 5000 m lands after the first station and before
  // the second, because `<=` puts it ahead of a station at the same position.
  auto changes_before = [&](int64_t position) {
    for (; change < v.chainage_changes.size() && v.chainage_changes[change].position <= position;
         ++change) {
      const ChainageView& c = v.chainage_changes[change];
      out += "<tr class=\"chainage\"><td></td>" + cell(km_text(c.position), true) +
             "<td colspan=\"5\">chainage change: from here the chainage is " + km_text(c.chainage) +
             " km, counting " + (c.counts_down ? "down" : "up") + "</td></tr>";
    }
  };
  for (size_t i = 0; i < v.stations.size(); ++i) {
    const StationView& s = v.stations[i];
    changes_before(s.position);
    // Rows are numbered from 1. A zero stop time or a zero clock time prints as the dash bytes
    // instead of "0 s" or a time.
    out += "<tr>" + cell(std::to_string(i + 1), true) + cell(km_text(s.position), true) +
           cell(html_text(s.name)) +
           cell(std::to_string(s.kind) + (s.kind >= 25 ? ", no stop mark" : ""), true) +
           cell(km_text(s.span_start) + " to " + km_text(s.span_end)) +
           cell(s.stop_seconds ? std::to_string(s.stop_seconds) + " s" : "\xE2\x80\x94", true) +
           cell(s.time ? clock_text(s.time) : "\xE2\x80\x94", true) + "</tr>";
  }
  // INT64_MAX flushes every change past the last station, so none is dropped.
  changes_before(INT64_MAX);
  return out + "</tbody></table></section>";
}

// Every signal with its record's fields, named as the record names them.
std::string signals_section(const ScenarioView& v) {
  std::string out = "<section id=\"signals\"><h2>Signals</h2>";
  if (v.signal_records.empty()) return out + "<p>None.</p></section>";
  out += "<p>Each signal's fields as its record, " + html_text(records::kSignal.keyword) +
         ", gives them, read back from its cell.</p>";
  out += "<table class=\"signals\"><thead><tr><th class=\"n\">km</th>";
  // The header takes only the field names, from a default SignalView, so it has the same columns
  // in the same order as every row built from signal_fields(s).
  for (const ReadBackField& f : signal_fields(SignalView{})) {
    out += "<th class=\"n\">" + html_text(f.name) + "</th>";
  }
  out += "</tr></thead><tbody>";
  for (const SignalView& s : v.signal_records) {
    out += "<tr>" + cell(km_text(s.position), true);
    for (const ReadBackField& f : signal_fields(s)) out += cell(std::to_string(f.value), true);
    out += "</tr>";
  }
  return out + "</tbody></table></section>";
}

// A caption in the carried form in its parts; any other as it stands.
std::string captions_section(const ScenarioView& v) {
  std::string out = "<section id=\"captions\"><h2>Captions</h2>";
  if (v.captions.empty()) return out + "<p>None.</p></section>";
  out +=
      "<table class=\"captions\"><thead><tr><th class=\"n\">km</th><th>kind</th><th>name</th>"
      "<th>length</th></tr></thead><tbody>";
  for (const CaptionView& c : v.captions) {
    out += "<tr>" + cell(km_text(c.position), true);
    // When caption_parts finds no parts, the whole text spans the three columns.
    if (const std::optional<CaptionParts> parts = caption_parts(c.text)) {
      out += cell(html_text(parts->kind)) + cell(html_text(parts->name)) +
             cell(html_text(parts->length));
    } else {
      out += "<td colspan=\"3\">" + html_text(c.text) + "</td>";
    }
    out += "</tr>";
  }
  return out + "</tbody></table></section>";
}

// The page's start, to the open body: the policy allows the scripts that
// script_elements() puts at its end.
std::string page_start(const std::string& title, bool live) {
  // The title is inserted unescaped, so callers escape it. The content security policy depends on
  // `live`, and it must match the scripts that script_elements(live) writes at the page's end, or
  // the browser blocks them.
  return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head>"
         "<meta charset=\"utf-8\"/>"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
         content_security_policy(live) +
         "\"/>"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>"
         "<title>" +
         title + "</title><style>" + kStyle + "</style></head><body>";
}

// The watch's compile: its status line and what it said, as on the console.
std::string diagnostics_section(const WatchedPage& watched) {
  std::string out = "<section id=\"diagnostics\"><h2>Diagnostics</h2><p class=\"status\">" +
                    html_text(watched.status) + "</p>";
  // With no diagnostics, only the status line is shown and no empty pre block is written.
  if (watched.diagnostics.empty()) return out + "</section>";
  // Line by line: a line break is a control byte to html_text().
  out += "<pre>";
  size_t start = 0;
  // Each line is escaped alone, then given back a literal '\n'. "a\nb\n" gives "a\nb\n" with no
  // extra empty line, because the loop stops once start reaches the size. Text without a final
  // newline still gets one.
  while (start < watched.diagnostics.size()) {
    size_t end = watched.diagnostics.find('\n', start);
    if (end == std::string::npos) end = watched.diagnostics.size();
    out += html_text(std::string_view(watched.diagnostics).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out + "</pre></section>";
}

}  // namespace

std::string html_report(const ScenarioView& view, const PlanWalk* plan,
                        const ReportSources& sources, const WatchedPage* watched) {
  // The page is live only when there is a watch and that watch asks for it.
  const bool live = watched != nullptr && watched->live;
  // The title is escaped once and used for both the title element and the heading.
  const std::string title =
      html_text(view.scenario_name) + " \xC2\xB7 " + html_text(view.train_code);
  std::string out = page_start(title, live);
  out += "<h1>" + title +
         "</h1><p class=\"sub\">A compiled scenario, as the simulator will load it.</p>";
  if (watched != nullptr) out += diagnostics_section(*watched);
  // The sections that need no plan are built beside the summary and the
  // map, on a second core: for the longest line each half takes some 2 to
  // 3 ms. What the thread throws is thrown here.
  std::string later;
  std::exception_ptr later_failed;
  // The lambda writes only `later` and `later_failed`. It catches everything so that an exception
  // can be carried to this thread instead of ending the program inside the worker.
  auto build_later = [&] {
    try {
      later = profile_section(view);
      later += timetable_section(view);
      later += signals_section(view);
      later += captions_section(view);
    } catch (...) {
      later_failed = std::current_exception();
    }
  };
  {
    // The jthread joins when this block ends, so `later` and `later_failed` are complete before
    // they are read below.
    std::jthread beside;
    try {
      // If starting the thread throws system_error, `beside` stays default-constructed and not
      // joinable, and the check further down runs the work on this thread.
      beside = std::jthread(build_later);
    } catch (const std::system_error&) {
      // No thread to be had: in turn, after the map.
    }
    // This runs at the same time as the worker. Both only read view and plan, and this thread does
    // not touch `later` until after the join.
    out += "<section id=\"summary\"><h2>Summary</h2>" + summary(view, plan) + "</section>";
    out += map_section(view, plan, sources);
    if (!beside.joinable()) build_later();
  }
  // The rethrow happens after the join and before `later` is used, so a failed section never
  // reaches the page.
  if (later_failed) std::rethrow_exception(later_failed);
  out += later;
  out += "<footer><p class=\"sub\">Drawn by scengen report from";
  for (size_t i = 0; i < sources.files.size(); ++i) {
    // The file names are joined as prose: ["a", "b", "c"] gives " a, b and c", one file gives "
    // a", and no files leaves "from." on its own.
    out += (i == 0                          ? " "
            : i + 1 == sources.files.size() ? " and "
                                            : ", ") +
           html_text(sources.files[i]);
  }
  out += ".</p></footer>" + script_elements(live) + "</body></html>\n";
  return out;
}

std::string html_diagnostics_page(const std::string& title, const WatchedPage& watched,
                                  const std::string& why) {
  // Here the title is escaped by this function, while html_report escapes the view's fields
  // itself. This page has no footer, only the status, the diagnostics, the reason and the scripts.
  std::string out = page_start(html_text(title), watched.live);
  out += "<h1>" + html_text(title) + "</h1>" + diagnostics_section(watched) +
         "<p class=\"note\">Nothing to draw: " + html_text(why) + ".</p>" +
         script_elements(watched.live) + "</body></html>\n";
  return out;
}

}  // namespace scengen
