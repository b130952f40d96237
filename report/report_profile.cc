/*
 * Builds the profile as one SVG string in fixed user units: altitude from y 28 to 268, the spans
 * band from 280 to 296, the speed panel from 324 to 404, and the rotated station labels from 428
 * down, so the height grows with the longest label. Route maps metres to x between kLeft and
 * kRight, and Axis maps values to y. Each mark helper appends titled `<g>` marks for one kind of
 * record. Everything that lies along the line goes into the clipped group "along", which the
 * page's script scales. Ticks and labels outside that group carry `data-x` so the script can
 * redraw them for a zoom.
 */
#include "report/report_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "compiler/record_table.h"
#include "inspect/compiled_files.h"
#include "report/html_text.h"
#include "report/label_layout.h"

namespace scengen {
namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 64, kRight = 980;
constexpr double kAltitudeTop = 28, kAltitudeBottom = 268;
constexpr double kBandTop = 280, kBandBottom = 296;
constexpr double kSpeedTop = 324, kSpeedBottom = 404;
constexpr double kLabelTop = 428;  // where the stations' labels end
// The station names are cut to this many characters by html_label before they are counted for the
// height.
constexpr size_t kStationLabelChars = 26;
// An estimate of the room one character of a rotated label takes downward, so the page height is
// the label top plus characters times 6.2.
constexpr double kCharWidth = 6.2;
// The boards stand on the distance axis, in the foot of the speed panel.
constexpr double kBoardBase = kSpeedBottom - 1, kBoardTop = kSpeedBottom - 10;
// The speed axis reaches up to the slowdowns' speeds, to this one at most.
constexpr int kTopSlowdownSpeed = 300;

std::string n(double v) { return svg_number(v); }

// %g drops trailing zeros, so 2.5 prints as "2.5" and 10 as "10". Values of a million or more
// print in exponent form.
std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// y maps lo to bottom and hi to top linearly. For example, with lo 0, hi 100, top 324 and bottom
// 404, the value 50 gives 404 - 0.5 * 80 = 364. axis_over keeps hi above lo, so the division never
// meets zero.
struct Axis {
  double lo = 0, hi = 1, step = 1;
  double top = 0, bottom = 0;
  double y(double v) const { return bottom - (v - lo) / (hi - lo) * (bottom - top); }
};

// Rounds min down and max up to whole steps. For min -12, max 47 and 5 ticks: the step is 20, lo =
// floor(-0.6) * 20 = -20 and hi = ceil(2.35) * 20 = 60.
Axis axis_over(double min, double max, int ticks, double top, double bottom) {
  Axis a;
  a.step = nice_step(max - min, ticks);
  a.lo = std::floor(min / a.step) * a.step;
  a.hi = std::ceil(max / a.step) * a.step;
  // A flat range such as 0 to 0 gets step 1 from nice_step and would give lo = hi. This line
  // widens it to 0 to 1.
  if (a.hi <= a.lo) a.hi = a.lo + a.step;
  a.top = top;
  a.bottom = bottom;
  return a;
}

void y_ticks(const Axis& a, const char* unit, std::string* out) {
  // The half-step slack keeps the tick at hi even when lo + i * step lands a little above hi
  // through rounding.
  for (int i = 0; a.lo + i * a.step <= a.hi + a.step / 2; ++i) {
    const double v = a.lo + i * a.step;
    const double y = a.y(v);
    *out += "<polyline class=\"grid\" points=\"" + n(kLeft) + "," + n(y) + " " + n(kRight) + "," +
            n(y) + "\"/><text class=\"tick\" x=\"" + n(kLeft - 6) + "\" y=\"" + n(y + 4) +
            "\" text-anchor=\"end\">" + number_text(v) + unit + "</text>";
  }
}

// The metres of the route and their x: a mark off the route is not drawn.
struct Route {
  // Being at least 1, length keeps x() from dividing by zero on a route of length 0.
  double length;  // at least 1
  int32_t last;   // the route length
  double x(double metre) const { return kLeft + (kRight - kLeft) * metre / length; }
  // Both ends are inclusive, so a mark exactly at the route's end is drawn.
  bool holds(int64_t metre) const { return metre >= 0 && metre <= last; }
};

std::string km(int64_t metre) { return "km " + km_text(metre); }

// A mark of a few elements that hovering names: "<g class=…><title>…".
// The title is text, not yet HTML. A mark that stands at one point has
// its x as `data-x`: the zoom moves it there and keeps its shape.
std::string mark(const std::string& cls, const std::string& title, const std::string& body,
                 std::optional<double> at = std::nullopt) {
  // The title goes through html_text because it is plain text. The body is already SVG markup and
  // is appended as it is.
  return "<g class=\"" + cls + "\"" + (at ? " data-x=\"" + svg_fine(*at) + "\"" : "") + "><title>" +
         html_text(title) + "</title>" + body + "</g>";
}

// Each slowdown as a bracket from its start to its end at its speed on the
// speed axis, with the speed written over it.
std::string slowdown_marks(const ScenarioView& view, const Route& route, const Axis& speed) {
  // The titles name these two fields as the slowdown record table names them.
  const char* f_tt = records::kSlowdown.fields[3].name;
  const char* d_v = records::kSlowdown.fields[5].name;
  std::string out;
  for (const SlowdownView& s : view.slowdowns) {
    // A slowdown wholly off the route is skipped. One that is partly off is cut to 0 and last on
    // the next two lines.
    if (s.start > route.last || s.end < 0) continue;
    const double from = route.x(std::max<int32_t>(s.start, 0));
    const double to = route.x(std::min(s.end, route.last));
    // A speed outside the axis, such as one above the 300 cap, is drawn at the axis's edge while
    // its title keeps the true speed.
    const double y = speed.y(std::clamp<double>(s.speed, speed.lo, speed.hi));
    const std::string where = s.has_end ? km(s.start) + " to " + km_text(s.end)
                                        : km(s.start) + ", with no slowdown end after it";
    // The bracket rises from the foot of the speed panel at the start, runs across at the speed
    // and falls again at the end. It gets no data-x because it spans a range and is scaled with
    // the group.
    out += mark("slowdown",
                "slowdown at " + std::to_string(s.speed) + " km/h, " + where + " (" + f_tt + " " +
                    std::to_string(s.f_tt) + ", " + d_v + " " + std::to_string(s.d_v) + ")",
                "<polyline class=\"slow\" points=\"" + n(from) + "," + n(kSpeedBottom) + " " +
                    n(from) + "," + n(y) + " " + n(to) + "," + n(y) + " " + n(to) + "," +
                    n(kSpeedBottom) + "\"/><text class=\"slow-v\" x=\"" + n(from + 2) + "\" y=\"" +
                    n(y - 3) + "\">" + std::to_string(s.speed) + "</text>");
  }
  return out;
}

// Each slowdown's warning board, a triangle, and its approach cells, small
// squares, on the distance axis.
std::string warning_marks(const ScenarioView& view, const Route& route) {
  std::string out;
  for (const SlowdownView& s : view.slowdowns) {
    const std::string of = ", for the slowdown at " + km(s.start);
    // The upward triangle has its apex at kBoardTop and a base 9 units wide on kBoardBase.
    if (s.has_warning && route.holds(s.warning)) {
      const double wx = route.x(s.warning);
      out +=
          mark("warning", std::string(cell_kind_name(kSlowdownWarning)) + ", " + km(s.warning) + of,
               "<path class=\"warn\" d=\"M" + n(wx) + "," + n(kBoardTop) + " L" + n(wx + 4.5) +
                   "," + n(kBoardBase) + " L" + n(wx - 4.5) + "," + n(kBoardBase) + " Z\"/>",
               wx);
    }
    // A slowdown's approach cells on the route become one mark with one title listing their km.
    // Each square carries its own data-x because the mark has several points.
    std::string kms, squares;
    for (const int32_t a : s.approach) {
      if (!route.holds(a)) continue;
      kms += (kms.empty() ? "" : ", ") + km_text(a);
      const double ax = route.x(a);
      const std::string l = n(ax - 2), r = n(ax + 2), t = n(kBoardBase - 4), b = n(kBoardBase);
      squares += "<path class=\"appr\" data-x=\"" + svg_fine(ax) + "\" d=\"M" + l + "," + t + " L" +
                 r + "," + t + " L" + r + "," + b + " L" + l + "," + b + " Z\"/>";
    }
    // A slowdown with no approach cell on the route gets no approach mark.
    if (squares.empty()) continue;
    out += mark("approach", std::string(cell_kind_name(kSlowdownApproach)) + ", km " + kms + of,
                squares);
  }
  return out;
}

// Reduction marks, a triangle pointing down: filled with a value, hollow
// without.
std::string reduction_marks(const ScenarioView& view, const Route& route) {
  std::string out;
  for (const ReductionView& r : view.reductions) {
    if (!route.holds(r.position)) continue;
    const double rx = route.x(r.position);
    const std::string title =
        r.has_value
            ? std::string(cell_kind_name(kReductionMark)) + " " + std::to_string(r.value) + ", " +
                  km(r.position)
            : std::string(cell_kind_name(kReductionMarkWithoutValue)) + ", " + km(r.position);
    // The triangle has a top edge 8 units wide on kBoardTop and its apex on kBoardBase. The class
    // "bare" tells the hollow form apart.
    out += mark("reduction", title,
                "<path class=\"cut" + std::string(r.has_value ? "" : " bare") + "\" d=\"M" +
                    n(rx - 4) + "," + n(kBoardTop) + " L" + n(rx + 4) + "," + n(kBoardTop) + " L" +
                    n(rx) + "," + n(kBoardBase) + " Z\"/>",
                rx);
  }
  return out;
}

// Speed boards, a square, with the record's fields; the first three speeds
// written over it.
std::string speed_board_marks(const ScenarioView& view, const Route& route) {
  std::string out;
  for (const SpeedBoardView& b : view.speed_boards) {
    if (!route.holds(b.position)) continue;
    const double bx = route.x(b.position);
    std::string fields;
    for (const ReadBackField& f : speed_board_fields(b)) {
      fields += (fields.empty() ? "" : ", ") + std::string(f.name) + " " + std::to_string(f.value);
    }
    // The first three fields are joined with slashes, for example "80/60/40", while the title
    // lists every field that speed_board_fields gives.
    const std::string speeds = std::to_string(b.fields[0]) + "/" + std::to_string(b.fields[1]) +
                               "/" + std::to_string(b.fields[2]);
    out +=
        mark("board",
             std::string(cell_kind_name(kSpeedIndicator)) + ", " + km(b.position) + ": " + fields,
             "<rect class=\"brd\" x=\"" + n(bx - 4) + "\" y=\"" + n(kBoardTop) +
                 "\" width=\"8\" height=\"" + n(kBoardBase - kBoardTop) +
                 "\"/><text class=\"brd-v\" x=\"" + n(bx) + "\" y=\"" + n(kBoardTop - 3) +
                 "\" text-anchor=\"middle\">" + speeds + "</text>",
             bx);
  }
  return out;
}

// Over each mountain span that has markers, a dotted line.
std::string marker_marks(const ScenarioView& view, const Route& route) {
  std::string out;
  for (const SpanView& s : view.mountains) {
    // Spans without markers, or that start after the route's end, are skipped. The end is then cut
    // to the route, and an empty remainder is skipped too.
    if (s.markers == 0 || s.start > route.last) continue;
    const int32_t to = std::min(s.end, route.last);
    if (s.start >= to) continue;
    out +=
        mark("markers",
             std::to_string(s.markers) + " " + cell_kind_name(kMountainMarker) +
                 (s.markers == 1 ? "" : "s") + ", the span " + km(s.start) + " to " + km_text(to),
             "<polyline class=\"mk\" points=\"" + n(route.x(s.start)) + "," + n(kBandTop - 3) +
                 " " + n(route.x(to)) + "," + n(kBandTop - 3) + "\"/>");
  }
  return out;
}

}  // namespace

double nice_step(double range, int ticks) {
  // The form !(range > 0) also turns a NaN range into 1.
  if (!(range > 0) || ticks < 1) return 1;
  const double raw = range / ticks;
  // For range 59 and 5 ticks, raw is 11.8 and power is 10. Then 1 * 10 falls short and 2 * 10 = 20
  // is returned.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 5.0}) {
    if (power * f >= raw) return power * f;
  }
  // This is reached when raw is above 5 times its power. For example, raw 7 gives power 1, and 1,
  // 2 and 5 all fall short, so the step is 10.
  return power * 10;
}

std::string profile_svg(const ScenarioView& view) {
  // Clamped to 1 so that a route of length 0 still gives finite x values.
  const double length = std::max<int32_t>(view.route_length, 1);
  auto x = [&](double metre) { return kLeft + (kRight - kLeft) * metre / length; };
  // Route holds the same mapping as the lambda x, for the mark helpers.
  const Route route{length, view.route_length};

  size_t label_chars = 0;
  std::vector<std::string> labels;
  for (const StationView& s : view.stations) {
    labels.push_back(km_text(s.position) + " " + html_label(s.name, kStationLabelChars));
    size_t chars = 0;
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so label_chars
    // counts code points.
    for (unsigned char c : labels.back()) chars += (c & 0xC0) != 0x80;
    label_chars = std::max(label_chars, chars);
  }
  // For example, a longest label of 20 characters gives 428 + 124 + 12 = 564.
  const double height = kLabelTop + static_cast<double>(label_chars) * kCharWidth + 12;

  // The script zooms the distance axis: it scales the group "along"
  // between kLeft and kRight, and draws the km grid ("xgrid", "xticks")
  // and the stations' labels ("stn-labels") anew for the zoom.
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"profile\" viewBox=\"0 0 " +
                    n(kWidth) + " " + n(height) + "\" width=\"" + n(kWidth) + "\" height=\"" +
                    n(height) + "\" data-left=\"" + n(kLeft) + "\" data-right=\"" + n(kRight) +
                    "\" data-length=\"" + std::to_string(view.route_length) +
                    "\" role=\"img\" aria-label=\"profile of the line\">";
  out +=
      "<defs><pattern id=\"band-hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
      "<path class=\"hatch\" d=\"M0,6 L6,0\"/></pattern>"
      "<pattern id=\"band-dots\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\">"
      "<circle class=\"dot\" cx=\"2.5\" cy=\"2.5\" r=\"1.3\"/></pattern>"
      "<clipPath id=\"profile-clip\"><rect x=\"" +
      n(kLeft) + "\" y=\"0\" width=\"" + n(kRight - kLeft) + "\" height=\"" + n(height) +
      "\"/></clipPath></defs>";

  // Distance: a grid line and a label every so many km.
  const double km_step = nice_step(length / 1000, 10);
  out += "<g class=\"xgrid\">";
  // For a 37,400 m route, nice_step(37.4, 10) is 5, so lines fall at km 0, 5, …, 35. The 1e-9
  // slack keeps a line that lies exactly at the route's end.
  for (int i = 0; i * km_step * 1000 <= length * (1 + 1e-9); ++i) {
    const double km = i * km_step;
    const double gx = x(km * 1000);
    out += "<polyline class=\"grid\" points=\"" + n(gx) + "," + n(kAltitudeTop) + " " + n(gx) +
           "," + n(kSpeedBottom) + "\"/>";
  }
  out += "</g>";

  // The panels' scales and names, which the zoom leaves as they are.
  double low = 0, high = 0;
  // low and high start at 0, so the altitude axis always includes the start's level.
  for (double a : view.altitude) low = std::min(low, a), high = std::max(high, a);
  const Axis altitude = axis_over(low, high, 5, kAltitudeTop, kAltitudeBottom);
  y_ticks(altitude, " m", &out);
  int top_speed = 0;
  for (const SpeedRun& r : view.speeds) top_speed = std::max(top_speed, r.km_h);
  for (const SlowdownView& s : view.slowdowns) {
    top_speed = std::max(top_speed, std::clamp(s.speed, 0, kTopSlowdownSpeed));
  }
  // The speed axis reaches the highest line speed or capped slowdown speed, and at least 10. For
  // 160 km/h the step is 100, giving an axis from 0 to 200.
  const Axis speed = axis_over(0, std::max(top_speed, 10), 2, kSpeedTop, kSpeedBottom);
  y_ticks(speed, "", &out);
  out += "<text class=\"panel\" x=\"" + n(kLeft + 6) + "\" y=\"" + n(kAltitudeTop - 10) +
         "\">altitude relative to the start</text>";
  out += "<text class=\"panel\" x=\"" + n(kLeft - 6) + "\" y=\"" + n(kBandBottom - 3) +
         "\" text-anchor=\"end\">spans</text>";
  out += "<text class=\"panel\" x=\"" + n(kLeft + 6) + "\" y=\"" + n(kSpeedTop - 7) +
         "\">line speed, km/h</text>";

  // What lies along the line, in one group that the zoom scales.
  out += "<g clip-path=\"url(#profile-clip)\"><g class=\"along\">";

  // Altitude, with one point in `step` cells: at most some 2500 points.
  const size_t count = view.altitude.size();
  // For 10,000 altitude points the step is 4, which draws 2,500 of them.
  const size_t step = std::max<size_t>(1, count / 2500);
  std::string points;
  // Each jump goes forward by step but no further than the last index, and the jump after the last
  // index ends the loop, so the last point is always drawn.
  for (size_t i = 0; i < count; i = (i + 1 == count ? count : std::min(count - 1, i + step))) {
    points += n(x(altitude_metre(view, i))) + "," + n(altitude.y(view.altitude[i])) + " ";
  }
  // The ground polygon closes the altitude line down to the axis floor, from the route's end back
  // to metre 0.
  const std::string floor = n(altitude.y(altitude.lo));
  out += "<polygon class=\"ground\" points=\"" + points + n(x(view.route_length)) + "," + floor +
         " " + n(x(0)) + "," + floor + "\"/>";
  out += "<polyline class=\"altitude\" points=\"" + points + "\"/>";

  // Mountain spans, as a band.
  for (const SpanView& s : view.mountains) {
    // A span's end is cut to the route. A span left with no length is skipped.
    const double from = s.start, to = std::min<double>(s.end, view.route_length);
    if (from >= to) continue;
    // A type outside 1 to 3 is styled as band0, while the title shows the type as it is.
    const std::string type = s.type >= 1 && s.type <= 3 ? std::to_string(s.type) : "0";
    out += "<rect class=\"band band" + type + "\" x=\"" + n(x(from)) + "\" y=\"" + n(kBandTop) +
           "\" width=\"" + n(x(to) - x(from)) + "\" height=\"" + n(kBandBottom - kBandTop) +
           "\"><title>mountain span, type " + std::to_string(s.type) +
           (s.markers ? ", with markers" : ", without markers") + ", km " + km_text(s.start) +
           " to " + km_text(static_cast<int64_t>(to)) + "</title></rect>";
  }
  out += marker_marks(view, route);

  // Line speed, a step line.
  std::string steps;
  for (size_t i = 0; i < view.speeds.size(); ++i) {
    // Each run lies flat from its start to the next run's start, and the last run to the route's
    // end. Joining the pairs draws the vertical risers between them.
    const double end = i + 1 < view.speeds.size() ? view.speeds[i + 1].start : view.route_length;
    const double y = speed.y(view.speeds[i].km_h);
    steps += n(x(view.speeds[i].start)) + "," + n(y) + " " + n(x(end)) + "," + n(y) + " ";
  }
  if (!steps.empty()) out += "<polyline class=\"speed\" points=\"" + steps + "\"/>";
  // Later marks paint over earlier ones, so the boards sit on top of the slowdown brackets.
  out += slowdown_marks(view, route, speed) + warning_marks(view, route) +
         reduction_marks(view, route) + speed_board_marks(view, route);

  // wanted holds each station's x, and is used both for the lines here and for the labels below.
  std::vector<double> wanted;
  for (const StationView& s : view.stations) wanted.push_back(x(s.position));
  for (size_t i = 0; i < view.stations.size(); ++i) {
    const double sx = wanted[i];
    if (sx < kLeft || sx > kRight) continue;  // a station off the route
    out += "<polyline class=\"stn-line\" points=\"" + n(sx) + "," + n(kAltitudeTop) + " " + n(sx) +
           "," + n(kSpeedBottom) + "\"><title>" + html_text(view.stations[i].name) + ", km " +
           km_text(view.stations[i].position) + "</title></polyline>";
  }
  // This closes the zoomed group and the clip. What follows stays put during a zoom, apart from
  // what the script redraws.
  out += "</g></g>";

  // The distance axis, its km, and the stations' labels under it.
  out += "<polyline class=\"axis\" points=\"" + n(kLeft) + "," + n(kSpeedBottom) + " " + n(kRight) +
         "," + n(kSpeedBottom) + "\"/>";
  out += "<g class=\"xticks\">";
  // This is the same loop as the grid lines, so each km label sits on its line.
  for (int i = 0; i * km_step * 1000 <= length * (1 + 1e-9); ++i) {
    const double km = i * km_step;
    out += "<text class=\"tick\" x=\"" + n(x(km * 1000)) + "\" y=\"" + n(kSpeedBottom + 13) +
           "\" text-anchor=\"middle\">" + number_text(km) + "</text>";
  }
  out += "</g>";
  out += "<text class=\"tick\" x=\"" + n(kLeft - 6) + "\" y=\"" + n(kSpeedBottom + 13) +
         "\" text-anchor=\"end\">km</text>";
  // at has one x per station, indexed like wanted. The leader lines run from each station's own x
  // to its label's x.
  const std::vector<double> at = spread_labels(wanted, 11, kLeft, kRight);
  out += "<g class=\"stn-labels\">";
  for (size_t i = 0; i < view.stations.size(); ++i) {
    const double sx = wanted[i];
    if (sx < kLeft || sx > kRight) continue;
    // The leader drops 4 units below the axis at the station, then slants to the label's x.
    out += "<polyline class=\"lead\" points=\"" + n(sx) + "," + n(kSpeedBottom) + " " + n(sx) +
           "," + n(kSpeedBottom + 4) + " " + n(at[i]) + "," + n(kLabelTop - 6) + "\"/>";
    const std::string lx = n(at[i] + 4), ly = n(kLabelTop);
    // Rotated -90 degrees about its anchor and anchored at its end, the label reads upward and
    // ends at kLabelTop. data-x keeps the station's own x for a redraw on zoom.
    out += "<text class=\"lbl\" x=\"" + lx + "\" y=\"" + ly + "\" transform=\"rotate(-90 " + lx +
           " " + ly + ")\" text-anchor=\"end\" data-x=\"" + svg_fine(sx) + "\">" + labels[i] +
           "</text>";
  }
  out += "</g>";
  out += "</svg>";
  return out;
}

}  // namespace scengen
