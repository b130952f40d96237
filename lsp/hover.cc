/*
 * Builds the Markdown the editor shows over a record. hover_at walks the entries in order. On a
 * record's keyword it lists the record's fields. On one of its values it gives the record's
 * heading, a line naming every field with its value, and what the hovered field does; for a
 * signal, station or curve it adds a note worked out with the compiler's own functions. A position
 * reads as a km through the line text's chainage changes when line entries are given, and as the
 * cell the compiler puts it in. A note is left out when a field it needs is missing or not a
 * number.
 */
#include "lsp/hover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "compiler/signals.h"
#include "compiler/stations.h"
#include "compiler/track_model.h"
#include "compiler/track_plan.h"
#include "report/html_text.h"

namespace scengen {
namespace {

// A spot covers its line's columns from column up to column + length − 1: column 10 with length 4
// covers columns 10 to 13.
bool on(const SourceSpot& s, TextPosition at) {
  // An empty field (", ,") spans no byte; it is hovered on its column.
  const int length = s.length > 0 ? s.length : 1;
  return at.line == s.line && at.column >= s.column && at.column - s.column < length;
}

// nullopt both for a field not yet typed and for one that is no number.
std::optional<int64_t> number(const TextEntry& e, size_t i) {
  if (i < e.values.size() && e.values[i].is_number) return e.values[i].number;
  return std::nullopt;
}

// A text as Markdown code, whatever backquotes it holds.
std::string code(const std::string& text) {
  if (text.empty()) return "(empty)";
  // A text holding a backquote goes between double backquotes, with a space on each side.
  if (text.find('`') == std::string::npos) return "`" + text + "`";
  return "`` " + text + " ``";
}

// "132", "132 and 130", "132, 130, 128 and 126".
std::string and_list(const std::vector<std::string>& items) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    // One item gives itself, and an empty list gives the empty string.
    if (i > 0) s += i + 1 == items.size() ? " and " : ", ";
    s += items[i];
  }
  return s;
}

// A chainage change of the line text: from route position `position` on,
// the chainage reads `chainage`, counting down when `down`.
struct ChainageChange {
  int64_t position = 0;
  int64_t chainage = 0;
  bool down = false;
};

std::vector<ChainageChange> chainage_changes(const std::vector<TextEntry>& line) {
  std::vector<ChainageChange> changes;
  for (const TextEntry& e : line) {
    if (e.record != &records::kChainageOne && e.record != &records::kChainageTwo &&
        e.record != &records::kChainageThree) {
      continue;
    }
    const std::optional<int64_t> p = number(e, 0), c = number(e, 1), sign = number(e, 2);
    // All three 0: the change does not occur.
    if (!p || !c || !sign || (*p == 0 && *c == 0 && *sign == 0)) continue;
    // A sign of 1 counts down; any other number counts up.
    changes.push_back({*p, *c, *sign == 1});
  }
  return changes;
}

// The chainage at route position x: x itself before the first change, else
// counted from the latest change at or before x. With the change "8450,
// 3600, 0", position 6650 reads 6650 and 9000 reads 4150.
int64_t chainage_at(const std::vector<ChainageChange>& changes, int64_t x) {
  const ChainageChange* latest = nullptr;
  // The latest change is chosen by position, not by text order, so changes given out of order
  // still work; of two changes at the same position, the first is kept.
  for (const ChainageChange& c : changes) {
    if (c.position <= x && (latest == nullptr || c.position > latest->position)) latest = &c;
  }
  if (latest == nullptr) return x;
  // With the changes (2000, 50000, down) and (5000, 1000, up), position 3000 reads 50000 − 1000 =
  // 49000 and position 6000 reads 1000 + 1000 = 2000.
  return latest->down ? latest->chainage - (x - latest->position)
                      : latest->chainage + (x - latest->position);
}

// The cell a record's position goes to, by the form the compiler uses for
// it; nullopt for records whose position names no single cell.
std::optional<int64_t> position_cell(const RecordSpec* r, int64_t p) {
  // The two forms can differ by one: position 6650 is cell 134 for a segnale and 133 for an
  // abbattimento.
  if (r == &records::kSignal || r == &records::kIndicators || r == &records::kCaption ||
      r == &records::kSlowdown) {
    return point_cell(p);
  }
  if (r == &records::kGradient || r == &records::kLineSpeed || r == &records::kAdhesion ||
      r == &records::kReduction || r == &records::kMountain) {
    return run_cell(p);
  }
  return std::nullopt;
}

// A record whose first field is a route position: the positioned records of
// the line text and the train text's, but not the general block's.
bool has_position(const RecordSpec* r) {
  return r->place != RecordPlace::kGeneral && std::strcmp(r->fields[0].unit, "m") == 0;
}

// "(km 6.650 by the chainage, cell 134)"
std::string position_note(const RecordSpec* r, int64_t p,
                          const std::vector<TextEntry>* line_entries) {
  std::string s = "(km ";
  if (line_entries != nullptr) {
    // The changes are gathered again on each call, from every chainage record of the line entries.
    s += km_text(chainage_at(chainage_changes(*line_entries), p)) + " by the chainage";
  } else {
    s += km_text(p);
  }
  if (const std::optional<int64_t> cell = position_cell(r, p)) {
    s += ", cell " + std::to_string(*cell);
  }
  return s + ")";
}

// A field's value as the hover gives it after the name: "6650 m",
// "`TOLVO`", "`x3` (not a number)".
std::string value_text(const FieldSpec& f, const FieldValue& v) {
  // A field of 0 bits is text, shown as code whatever it holds.
  if (f.bits == 0) return code(v.text);
  if (!v.is_number) return code(v.text) + " (not a number)";
  std::string s = std::to_string(v.number);
  if (*f.unit != '\0') s += std::string(" ") + f.unit;
  return s;
}

// "posizione 6650 m (km 6.650 by the chainage, cell 134), sx 1, …", and the
// fields still to come of a record being typed.
std::string fields_line(const TextEntry& e, const std::vector<TextEntry>* line_entries) {
  const RecordSpec* r = e.record;
  std::string s;
  for (size_t i = 0; i < e.values.size(); ++i) {
    if (i > 0) s += ", ";
    // Indexes the fields by value position, so it relies on a record holding no more values than
    // its spec has fields.
    s += std::string(r->fields[i].name) + " " + value_text(r->fields[i], e.values[i]);
    if (i == 0 && has_position(r) && e.values[0].is_number) {
      s += " " + position_note(r, e.values[0].number, line_entries);
    }
  }
  // A record being typed, as "segnale, 6650, 1", names the fields still to come: "; missing: s1,
  // s2, …".
  if (e.values.size() < r->fields.size()) {
    s += "; missing: ";
    for (size_t i = e.values.size(); i < r->fields.size(); ++i) {
      if (i > e.values.size()) s += ", ";
      s += r->fields[i].name;
    }
  }
  return s;
}

// "marks 31 to 34 in cells 132, 130, 128 and 126", "mark 81 in cell 4".
std::string marks_phrase(const std::vector<std::pair<int, int64_t>>& marks) {
  std::vector<std::string> values, cells;
  bool consecutive = true;
  for (size_t i = 0; i < marks.size(); ++i) {
    values.push_back(std::to_string(marks[i].first));
    cells.push_back(std::to_string(marks[i].second));
    // Consecutive means each value is one above the one before; such a run is written as its first
    // value to its last.
    if (i > 0 && marks[i].first != marks[i - 1].first + 1) consecutive = false;
  }
  // Callers never pass an empty list.
  if (marks.size() == 1) return "mark " + values[0] + " in cell " + cells[0];
  const std::string list = consecutive ? values.front() + " to " + values.back() : and_list(values);
  return "marks " + list + " in cells " + and_list(cells);
}

std::string signal_note(const TextEntry& e) {
  int32_t v[11];
  for (size_t i = 0; i < 11; ++i) {
    const std::optional<int64_t> n = number(e, i);
    // Every one of the eleven fields must be a number, or there is no note.
    if (!n) return "";
    v[i] = static_cast<int32_t>(*n);  // read into 32-bit fields
  }
  const SignalRecord r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]};
  const int64_t i = point_cell(r.posizione);
  if (i < 0) return "Its cell lies below cell 0: error 200.";
  const SignalWords w = signal_words(r);
  std::vector<std::string> words;
  const std::pair<const char*, int64_t> named[] = {{"value_a", w.value_a},
                                                   {"value_b", w.value_b},
                                                   {"value_c", w.value_c},
                                                   {"value_d", w.value_d},
                                                   {"signal_time", w.signal_time}};
  for (const auto& [name, value] : named) {
    if (value != 0) words.push_back(std::string(name) + " " + std::to_string(value));
  }
  std::string s = "Stored";
  for (size_t n = 0; n < words.size(); ++n) s += (n == 0 ? " as " : ", ") + words[n];
  if (words.empty()) s += " with every value word 0";
  std::vector<std::pair<int, int64_t>> marks;
  // Mark k goes 2k cells below the signal's cell, at i − 2k, and is kept only at cell 0 or above:
  // from cell 134 the marks fall in cells 132, 130, 128 and 126.
  for (int k = 1; k <= 4; ++k) {
    if (i - 2 * k >= 0) marks.emplace_back(approach_mark(r, k), i - 2 * k);
  }
  if (marks.empty()) return s + ", without approach marks: their cells would lie below cell 0.";
  return s + ", with " + marks_phrase(marks) + ".";
}

std::string station_note(const TextEntry& e) {
  const std::optional<int64_t> p = number(e, 0), kind = number(e, 1), length = number(e, 2),
                               byte_4 = number(e, 5);
  // kind and byte_4 must fit in a byte before they are narrowed to uint8_t.
  if (!p || !kind || !length || !byte_4 || *kind < 0 || *kind > 255 || *byte_4 < 0 ||
      *byte_4 > 255) {
    return "";
  }
  const uint8_t k = static_cast<uint8_t>(*kind);
  const StopSpan span = stop_span(k, *p, *length, static_cast<uint8_t>(*byte_4));
  std::string s;
  const std::string between =
      std::to_string(span.first) + " to " + std::to_string(span.last) + " m";
  if (!station_stops(k)) {
    s = "Span " + between + ", no stop: kinds 25 and above pass without stopping.";
  } else {
    s = "Stop span " + between + ", stop cell " + std::to_string(stop_cell(span.last));
    if (span.last <= 100) {
      s += ": the span must end past 100 m for a stop (error 24).";
    } else if (!station_marks(k)) {
      s += ", without approach marks (kinds 5 and 6 have none).";
    } else {
      std::vector<std::pair<int, int64_t>> marks;
      for (int f = 1; f <= 4; ++f) {
        // Marks are numbered 81 to 84, and a mark is left out when stop_mark_cell gives none: stop
        // cell 5 keeps marks 81 to 83, in cells 4, 3 and 2.
        if (const std::optional<int64_t> c = stop_mark_cell(span.last, f)) {
          marks.emplace_back(80 + f, *c);
        }
      }
      s += marks.empty() ? ", without approach marks: their cells would fall on cell 1 or below."
                         : ", " + marks_phrase(marks) + ".";
    }
  }
  const std::optional<int64_t> hours = number(e, 13), minutes = number(e, 14),
                               seconds = number(e, 15);
  if (hours && minutes && seconds) {
    // Hours, minutes and seconds are turned into seconds: 17, 17, 0 gives (17 × 60 + 17) × 60 =
    // 62220.
    s += " Its time is kept as number_4 " +
         std::to_string((*hours * 60 + *minutes) * 60 + *seconds) + ".";
  }
  return s;
}

// "metres 801 to 1200", "metre 1".
std::string metres(int64_t first, int64_t last) {
  if (first == last) return "metre " + std::to_string(first);
  return "metres " + std::to_string(first) + " to " + std::to_string(last);
}

std::string drawn_already(int64_t first, int64_t last) {
  return metres(first, last) + (first == last ? " is" : " are") + " drawn already";
}

std::string curve_note(const std::vector<TextEntry>& entries, const TextEntry& e) {
  const std::optional<double> k = curvature(e.item);
  if (!k) return "The keyword holds no class digit 1 to 6: error 103.";
  char curvature_text[32];
  // %g gives the short form, such as -0.001 or 0.0001.
  std::snprintf(curvature_text, sizeof curvature_text, "%g", *k);
  // The radius is 1 / |k|, rounded: a curvature of 0.003 gives 333 m.
  std::string s = std::string("Curvature ") + curvature_text + " per metre, radius " +
                  std::to_string(std::lround(1 / std::fabs(*k))) + " m, turning " +
                  (*k < 0 ? "counter-clockwise" : "clockwise") + " on the plan";
  const std::optional<int64_t> start = number(e, 0), length = number(e, 1);
  if (!start || !length) return s + ".";
  // Where the plan cursor stands when this curve is drawn: past the curves
  // before it.
  int64_t cursor = kFirstCurveMetre;
  // In text order, each earlier curve with a readable keyword and a numeric start and length moves
  // the cursor to its bent.after; the loop stops at this entry.
  for (const TextEntry& before : entries) {
    if (&before == &e) break;
    const std::optional<int64_t> s0 = number(before, 0), d0 = number(before, 1);
    if (before.record == &records::kCurve && s0 && d0 && curvature(before.item)) {
      cursor = bent_metres(cursor, *s0, *d0).after;
    }
  }
  const BentMetres bent = bent_metres(cursor, *start, *length);
  // The last metre already drawn is the one before the bend starts, but never past this curve's
  // end. After curvas4 at 800, 400, a curve at 1000, 300 bends from metre 1201, so metres 1001 to
  // 1200 are drawn already.
  const int64_t drawn_last = std::min(bent.first - 1, *start + *length);
  if (bent.first > bent.last) {
    s += ": it bends no metre";
  } else {
    s += ": it bends " + metres(bent.first, bent.last);
  }
  // A curve of length 0 gets no such remark.
  if (bent.first > *start + 1 && *length > 0) s += "; " + drawn_already(*start + 1, drawn_last);
  return s + ".";
}

// Builds a numbered list such as "1. ore (h)": text fields say "(text)", and numeric fields with
// no unit show only their name.
std::string fields_in_order(const RecordSpec& r) {
  std::string s;
  for (size_t i = 0; i < r.fields.size(); ++i) {
    const FieldSpec& f = r.fields[i];
    s += std::to_string(i + 1) + ". " + f.name;
    if (f.bits == 0) {
      s += " (text)";
    } else if (*f.unit != '\0') {
      s += std::string(" (") + f.unit + ")";
    }
    s += "\n";
  }
  return s;
}

// "**dx** 0 (kept 0..2): into value_d and the approach marks"
std::string field_note(const FieldSpec& f, const FieldValue& v) {
  std::string s = "**" + std::string(f.name) + "** " + value_text(f, v);
  // The kept range appears only when the spec gives one, as "(kept -100..155)".
  if (*f.kept != '\0') s += std::string(" (kept ") + f.kept + ")";
  return s + ": " + f.does;
}

// "**segnale**: a signal and its approach marks", a paragraph.
std::string heading(const RecordSpec& r) {
  return "**" + std::string(r.keyword) + "**: " + r.summary + "\n\n";
}

}  // namespace

std::optional<HoverText> hover_at(const std::vector<TextEntry>& entries,
                                  const std::vector<TextEntry>* line_entries, TextPosition at) {
  for (const TextEntry& e : entries) {
    // Only record entries that have a spec are hovered.
    if (e.kind != EntryKind::kRecord || e.record == nullptr) continue;
    const RecordSpec& r = *e.record;
    // The keyword's spot is tried before the values, and the first entry covering the position
    // wins.
    if (on(e.at, at)) {
      return HoverText{heading(r) + "Fields, in order:\n\n" + fields_in_order(r) +
                           "\nExample: " + code(r.example),
                       e.at};
    }
    for (size_t i = 0; i < e.values.size(); ++i) {
      if (!on(e.values[i].at, at)) continue;
      std::string md = heading(r) + fields_line(e, line_entries) + "\n\n";
      std::string note;
      // At most one note applies, chosen by the record's spec.
      if (e.record == &records::kSignal) note = signal_note(e);
      if (e.record == &records::kStation) note = station_note(e);
      if (e.record == &records::kCurve) note = curve_note(entries, e);
      if (!note.empty()) md += note + "\n\n";
      md += field_note(r.fields[i], e.values[i]);
      return HoverText{md, e.values[i].at};
    }
  }
  return std::nullopt;
}

}  // namespace scengen
