#pragma once

// compiler/: the scenario compiler. The item reader of the two source
// texts, the parser that reads the line text and then the train text, the
// drawing of the track plan and the record builders that turn records into
// cells and items, all over the TrackModel below; and the diagnostics the
// parser gives on the way: errors, warnings (warnings.h, with their checks
// in keyword_checks.h and record_checks.h) and notes, the record behind
// each cell (cell_holders.h) and the reading on after an error that stops
// the compile (read_on.h). It uses nothing but the standard library;
// output/ and everything above it use it.
//
// The whole working state of the compiler: the cell array, the item table,
// the track plan, the mountain tables and the scalars every operation reports
// through. The operations live beside it, one concept a file, as functions
// over TrackModel&; this header holds only the shared rules they all apply
// (rounding, the cell-index forms, the free-cell test, the position check).

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/diagnostic.h"
#include "compiler/plan_bytes.h"

namespace scengen {

// Cell kinds, and what the builders put into the value words of each.
enum CellKind : uint8_t {
  kPlain = 0,
  kSignal = 1,
  kSlowdownEnd = 2,
  kSlowdownStart = 3,
  kSlowdownWarning = 4,
  kSlowdownApproach = 5,
  kSpeedIndicator = 6,
  kStationStop = 10,
  kMountainMarker = 11,
  kReductionMark = 12,
  kReductionMarkWithoutValue = 13,
  kCaption = 14,
};

// One cell per 50 m of line. Widths are those of the cell file: bytes are
// unsigned 8 bits, the value words signed 16 bits.
struct Cell {
  uint8_t kind = kPlain;
  int16_t value_a = 0;
  int16_t value_b = 0;
  int16_t value_c = 0;
  int16_t value_d = 0;
  uint8_t signal_time = 0;
  uint8_t approach_mark = 0;
  uint8_t mountain_type = 0;
  uint8_t speed_limit = 0;  // km/h / 5
  uint8_t gradient = 0;     // per mille + 100; 100 is level
  uint8_t adhesion = 0;

  bool operator==(const Cell&) const = default;
};

// One record of the item table: stations from 1 upward, caption texts from
// 80 downward, chainage changes in 81..83, general values in 84..86.
struct Item {
  uint8_t kind = 0;
  int32_t number_1 = 0;
  int32_t number_2 = 0;
  int32_t number_3 = 0;
  uint8_t byte_1 = 0;
  std::string text;
  int16_t word_1 = 0;
  int16_t word_2 = 0;
  int16_t word_3 = 0;
  int16_t word_4 = 0;
  int16_t word_5 = 0;
  uint8_t byte_2 = 0;
  uint8_t byte_3 = 0;
  uint8_t byte_4 = 0;
  uint8_t byte_5 = 0;
  int32_t number_4 = 0;

  bool operator==(const Item&) const = default;
};

inline constexpr int kItemCount = 87;
inline constexpr int kFirstCaptionSlot = 80;
inline constexpr int kChainageItemFirst = 81;  // 81, 82, 83
inline constexpr int kGeneralItem = 84;        // braked mass, route length, cars
inline constexpr int kBackgroundItem = 85;     // backgrounds, scenario name, stamps
inline constexpr int kRepetitionItem = 86;     // signal repetition, train code, sand, clock
inline constexpr int kMaxMountains = 80;
inline constexpr int32_t kMaxRouteLength = 1000000;
inline constexpr int32_t kMetresBeyondRoute = 7000;
// An item's text is written after its length as an unsigned 16-bit number.
inline constexpr size_t kMaxItemText = 65535;

// The record (text and keyword item) that wrote a cell's kind, or the pass
// over the cells that did, for the record it did it for.
struct CellHolder {
  enum By : uint8_t {
    kNobody,           // a plain cell, or one written when nothing was kept
    kRecord,           // the record at `at`
    kPassForSignal,    // a reduction mark the passes set for the signal at `at`
    kPassForSlowdown,  // ... for the slowdown at `at`
  };
  int32_t cell = -1;
  By by = kNobody;
  uint8_t text = 0;  // index into TrackModel::text_names
  SourceSpot at;
  // A pass's mark: the cell of the signal or slowdown it is for, whose
  // record becomes this one's when the log is read; -1 otherwise.
  int32_t for_cell = -1;
};

struct TrackModel {
  // Coordinate 0 of metres 0..plan_last_metre, then coordinate 1 of the same
  // metres: the order the line plan file keeps. Empty until the route length
  // sizes it, and only when plan_enabled is not 0.
  TrackPlan track_plan;
  std::vector<Cell> cells;  // 0..last_cell once sized; empty before
  std::array<Item, kItemCount> items{};
  std::array<int32_t, kMaxMountains + 1> mountain_start{};  // index 0 unused
  std::array<int32_t, kMaxMountains + 1> mountain_end{};
  int32_t mountain_count = 0;
  int32_t plan_enabled = 0;
  std::string train_code;
  std::string scenario_name;
  int32_t plan_last_metre = 0;  // route length + 7000
  int32_t last_cell = 0;        // round((route length + 7000) / 50)
  int32_t error_code = 0;       // 0 = none; else the latest code recorded
  int32_t error_position = 0;   // metres, for the codes that carry one
  // Every error recorded and every warning, in the order they were found.
  std::vector<Diagnostic> diagnostics;
  // Whether the parser looks for what deserves a warning. Off, the compile
  // is the same byte for byte, only quicker by the looking.
  bool warnings_enabled = true;
  // Whether the compiler keeps what explains its errors: which record wrote
  // each cell and the reading on after an error that stops the compile.
  // Off, the compile is the same byte for byte.
  bool explain_enabled = true;
  // Which record wrote each cell: a log, in the order they were written,
  // cheap to keep; and, built from it only when an error or a warning asks
  // (cell_holders.h), a holder a cell with the first `holders_read` entries
  // of the log applied.
  std::vector<CellHolder> holder_log;
  std::vector<CellHolder> holders;
  size_t holders_read = 0;
  // The names of the line text and the train text, for the holders' notes.
  std::array<std::string, 2> text_names;
  // How many errors the reading on after a stop reports in each text; 0
  // for no limit.
  int max_errors = 20;
};

// Round half to even in the default rounding mode: 2.5 gives 2, 3.5 gives 4,
// -0.5 gives 0. Every conversion of a position or quotient to a cell index
// goes through it. The argument is always a quotient of 32-bit values, so the
// result fits 64 bits.
inline int64_t round_even(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// The cell forms of a position p in metres.
// Runs and spans (gradient, speed, adhesion, mountains) and reduction marks:
// the cell that holds p.
inline int64_t run_cell(int64_t p) { return round_even(static_cast<double>(p) / 50); }
// Point objects (signals, slowdown boards, indicators, captions): the cell
// after the one that holds p.
inline int64_t point_cell(int64_t p) { return round_even(static_cast<double>(p) / 50 + 1); }
// A station's stop cell, from the end e of its span.
inline int64_t stop_cell(int64_t e) { return round_even(static_cast<double>(e) / 50 - 1); }

// A point object may only go on a plain cell or a mountain marker.
inline bool is_free(const Cell& cell) {
  return cell.kind == kPlain || cell.kind == kMountainMarker;
}

inline bool has_cell(const TrackModel& model, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(model.cells.size());
}

// A record at p is accepted when (p + margin) / 50, in floating point, is not
// above last_cell: margin 100 for every record, 800 for stations.
inline bool position_accepted(const TrackModel& model, int64_t p, int64_t margin = 100) {
  return static_cast<double>(p + margin) / 50 <= static_cast<double>(model.last_cell);
}

// Where the plan keeps metre m of coordinate q (0 or 1), in file order.
inline size_t plan_index(const TrackModel& model, int64_t m, int q) {
  return static_cast<size_t>(q * (int64_t{model.plan_last_metre} + 1) + m);
}
inline PlanValue plan_at(const TrackModel& model, int64_t m, int q) {
  return model.track_plan.at(m, q);
}

// Sizes the model for a route of `length` metres (0..1000000): sets
// plan_last_metre and last_cell, creates the cells afresh and, when the plan
// is enabled, the plan with every element empty.
void size_model(TrackModel& model, int32_t length);

// Clears the 87 items: every number, word and byte 0, every text empty.
void clear_items(TrackModel& model);

// Records an error: error_code, error_position where the error has one, and
// a diagnostic pointing at the record. Returns the diagnostic, for notes.
Diagnostic& record_error(TrackModel& model, int32_t code, std::optional<int32_t> position,
                         std::string file = {}, SourceSpot at = {}, std::string detail = {});

}  // namespace scengen
