#pragma once

// A compiled scenario as a reader sees it: the stations, signals, captions,
// mountain spans, slowdowns, reduction marks, speed boards and chainage
// changes with their positions in metres, the altitude and line speed along
// the route, and the curves of the track plan. Worked out from the cell and
// item files (and the line plan for the curves) alone, so it shows what the
// simulator will load.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/track_model.h"
#include "inspect/plan_survey.h"
#include "output/line_plan_file.h"

namespace scengen {

struct StationView {
  int item = 0;  // its index in the item table
  std::string name;
  int32_t position = 0;  // number_3
  int32_t span_start = 0;
  int32_t span_end = 0;
  int kind = 0;
  int stop_seconds = 0;  // byte_3
  int32_t time = 0;      // number_4: seconds after midnight; 0 when the station has none
};

struct CaptionView {
  int32_t position = 0;  // the metre before its cell: (cell - 1) × 50
  std::string text;      // its item's text
};

struct SpanView {
  int32_t start = 0;  // metres, a cell's first
  int32_t end = 0;    // the metre after its last cell
  int type = 0;       // mountain_type, as stored: a record's tipo above 10 less 10
  int markers = 0;    // its mountain marker cells (a tipo above 10 sets one every fourth cell)
};

// A signal cell read back into its record's fields. The cell keeps
// s1 × 10 + d1 (and so on for 2 and 3) and rapp × 10 + sx × 3 + dx: they
// are read as the fields that give these words with d1, d2, d3 in 0..9 and
// dx in 0..2, the values the compiler keeps, which is the record as written
// whenever sx is 3 or less. tempo is the cell's signal_time, kept only for
// sx 2 (0 otherwise).
struct SignalView {
  int32_t position = 0;  // the metre before its cell
  // The record's fields after posizione, in the record table's order: sx,
  // s1, s2, s3, rapp, dx, d1, d2, d3, tempo.
  std::array<int32_t, 10> fields{};
};

// A slowdown, told by its start cell: the end is the next slowdown end
// after it, as the train meets it; the warning board and the approach cells
// are where the slowdown's record puts them, 24 and 25 to 28 cells before
// the start, when those cells hold them.
struct SlowdownView {
  int32_t start = 0;  // the metre before the start cell: the record's x
  int32_t end = 0;    // the metre before the end cell: x + l; start when it has none
  bool has_end = false;
  int speed = 0;  // km/h, the start cell's value_a: the record's v
  int d_v = 0;    // value_b
  int f_tt = 0;   // value_c
  bool has_warning = false;
  int32_t warning = 0;  // the metre before the warning board's cell: x - 1200
  // The metre before each approach cell found, as for the boards: order
  // number 1, next to the warning board, first.
  std::vector<int32_t> approach;
};

// A reduction mark: an "abbattimento" record's or one the compiler adds
// before signals and slowdowns (value 180, or less where one was there).
struct ReductionView {
  int32_t position = 0;  // its cell's first metre
  bool has_value = false;
  int value = 0;  // value_a
};

// A speed indicator cell read back into its record's fields. The cell keeps
// round(vad / 5 + vas × 20) (and so on for b and c) and strisces × 10 +
// strisced: they are read as the fields that give these words with vad,
// vbd, vcd in 0, 5 … 95 and strisced in 0..9.
struct SpeedBoardView {
  int32_t position = 0;  // the metre before its cell
  // The record's fields after posizione, in the record table's order: vas,
  // vbs, vcs, strisces, vad, vbd, vcd, strisced.
  std::array<int32_t, 8> fields{};
};

struct ChainageView {
  int32_t position = 0;
  int32_t chainage = 0;
  bool counts_down = false;
};

struct SpeedRun {
  int32_t start = 0;  // metres
  int km_h = 0;
};

struct GradientAt {
  int per_mille = 0;
  int32_t position = 0;  // the first cell that has it
};

struct ScenarioView {
  std::string scenario_name;  // item 85's text
  std::string train_code;     // item 86's text
  int32_t route_length = 0;   // item 84's number_2
  int32_t cars = 0;
  int32_t braked_mass = 0;                     // per cent
  int32_t clock = 0;                           // seconds after midnight
  std::vector<StationView> stations;           // in item order
  std::vector<int32_t> signals;                // metres, the metre before each signal cell
  std::vector<SignalView> signal_records;      // the same signals read back into their fields
  std::vector<CaptionView> captions;           // by position
  std::vector<SpanView> mountains;             // by position, from the cells' mountain_type
  std::vector<ChainageView> chainage_changes;  // by position, the declared ones
  std::vector<SlowdownView> slowdowns;         // by start
  std::vector<ReductionView> reductions;       // by position
  std::vector<SpeedBoardView> speed_boards;    // by position
  // Altitude relative to the start at metres 0, 50, 100 … and route_length,
  // summed from the cells' gradients.
  std::vector<double> altitude;
  std::vector<SpeedRun> speeds;  // where the line speed changes, from metre 0
  GradientAt steepest_climb;
  GradientAt steepest_fall;
  std::array<int, 256> kind_counts{};  // cells of each kind, 0 to last_cell
};

// A field of a record read back, named as the record table names it.
struct ReadBackField {
  const char* name;
  int64_t value;
};

// The fields after posizione of a signal and of a speed board, in the
// record table's order and with its names.
std::vector<ReadBackField> signal_fields(const SignalView& signal);
std::vector<ReadBackField> speed_board_fields(const SpeedBoardView& board);

// False, with *err, when the two files do not make one scenario: a route
// length outside 0 to 1000000 m, or a cell count that is not that length's.
bool view_scenario(const std::vector<Cell>& cells, const std::array<Item, kItemCount>& items,
                   ScenarioView* view, std::string* err);

// Altitude at metre 50 × i (or route_length for the last point).
inline int32_t altitude_metre(const ScenarioView& view, size_t i) {
  const int64_t m = static_cast<int64_t>(i) * 50;
  return static_cast<int32_t>(m < view.route_length ? m : view.route_length);
}

}  // namespace scengen
