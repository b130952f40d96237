/*
 * Reads the cell and item files of one compile back into a ScenarioView. view_scenario takes the
 * items first, because the route length they give fixes how many cells the cell file must have,
 * and only after that check does it let view_cells index the cells. view_cells makes one pass over
 * every cell, sorting each kind into its list and merging mountain spans. It then hands the
 * slowdown starts to view_slowdowns and sums altitude and line speed over the route's cells. Cell
 * i begins at metre 50 × i, and point objects are placed at the metre before their cell.
 */
#include "inspect/scenario_view.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "compiler/record_table.h"
#include "inspect/compiled_files.h"

namespace scengen {
namespace {

int32_t cell_metre(size_t cell) { return static_cast<int32_t>(cell) * 50; }

// Point objects sit in the cell after the one that holds their position.
int32_t point_position(size_t cell) { return cell_metre(cell) - 50; }

// The quotient rounded down and the remainder that goes with it, 0 to
// divisor - 1 whatever the sign of the word.
struct Split {
  int32_t quotient;
  int32_t remainder;
};
Split split(int64_t word, int64_t divisor) {
  int64_t q = word / divisor;
  // Division truncates toward zero, so a negative word with a remainder is stepped down by one: -7
  // by 10 gives quotient -1 and remainder 3, not 0 and -7.
  if (word % divisor < 0) --q;
  return {static_cast<int32_t>(q), static_cast<int32_t>(word - q * divisor)};
}

SignalView signal_of(const Cell& c, size_t cell) {
  const Split a = split(c.value_a, 10), b = split(c.value_b, 10), cc = split(c.value_c, 10);
  // Example: a value_d of 47 gives rapp 4 and a remainder of 7, which splits by 3 into sx 2 and dx
  // 1.
  const Split d = split(c.value_d, 10);  // rapp, then sx × 3 + dx
  const Split side = split(d.remainder, 3);
  return {point_position(cell),
          {side.quotient, a.quotient, b.quotient, cc.quotient, d.quotient, side.remainder,
           a.remainder, b.remainder, cc.remainder, int32_t{c.signal_time}}};
}

SpeedBoardView speed_board_of(const Cell& c, size_t cell) {
  // Words a to c split by 20, with the remainder counted in fives: a value_a of 43 gives vas 2 and
  // vad 15.
  const Split a = split(c.value_a, 20), b = split(c.value_b, 20), cc = split(c.value_c, 20);
  const Split d = split(c.value_d, 10);
  return {point_position(cell),
          {a.quotient, b.quotient, cc.quotient, d.quotient, a.remainder * 5, b.remainder * 5,
           cc.remainder * 5, d.remainder}};
}

// The slowdowns that start in the cells `starts`, in increasing order.
void view_slowdowns(const std::vector<Cell>& cells, const std::vector<size_t>& starts,
                    ScenarioView* view) {
  size_t end = 0;
  for (const size_t s : starts) {
    const Cell& c = cells[s];
    SlowdownView slow;
    slow.start = point_position(s);
    slow.speed = c.value_a;
    slow.d_v = c.value_b;
    slow.f_tt = c.value_c;
    // The next slowdown end after the start; the ends found move on with
    // the starts.
    end = std::max(end, s + 1);
    while (end < cells.size() && cells[end].kind != kSlowdownEnd) ++end;
    slow.has_end = end < cells.size();
    slow.end = slow.has_end ? point_position(end) : slow.start;
    // The warning board 1200 m, 24 cells, before the start; the approach
    // cells, order number 1 to 4, in the four cells before it.
    if (s >= 24 && cells[s - 24].kind == kSlowdownWarning) {
      slow.has_warning = true;
      slow.warning = point_position(s - 24);
    }
    // The s >= 25 + k test keeps the unsigned index from wrapping. Order number k + 1 is sought at
    // cell s - 25 - k, so number 1 lies next to the warning board. Example: a start at cell 30 has
    // its warning at cell 6, which is metre 250, 1200 m before the start's 1450.
    for (size_t k = 0; k < 4 && s >= 25 + k; ++k) {
      const Cell& a = cells[s - 25 - k];
      if (a.kind == kSlowdownApproach && a.value_a == static_cast<int16_t>(k + 1)) {
        slow.approach.push_back(point_position(s - 25 - k));
      }
    }
    view->slowdowns.push_back(slow);
  }
}

std::vector<ReadBackField> named_fields(const RecordSpec& record, std::span<const int32_t> values) {
  std::vector<ReadBackField> out;
  // Field 0 of the record (posizione) has no value here, so value i takes the name of field i + 1.
  // The pairing ends at the shorter of the two lists.
  for (size_t i = 0; i < values.size() && i + 1 < record.fields.size(); ++i) {
    out.push_back({record.fields[i + 1].name, values[i]});
  }
  return out;
}

void view_items(const std::array<Item, kItemCount>& items, ScenarioView* view) {
  const Item& general = items[kGeneralItem];
  view->braked_mass = general.number_1;
  view->route_length = general.number_2;
  view->cars = general.number_3;
  view->scenario_name = items[kBackgroundItem].text;
  const Item& train = items[kRepetitionItem];
  view->train_code = train.text;
  // Hours, minutes and seconds come from word_3 to word_5: 8, 30 and 15 give 30615.
  view->clock = (int32_t{train.word_3} * 60 + train.word_4) * 60 + train.word_5;

  for (int i = 1; i <= kFirstCaptionSlot; ++i) {
    const Item& it = items[i];
    if (std::string_view(item_label(i, it)) != "station") continue;
    view->stations.push_back(
        {i, it.text, it.number_3, it.number_1, it.number_2, it.kind, it.byte_3, it.number_4});
  }
  for (int i = kChainageItemFirst; i < kGeneralItem; ++i) {
    const Item& it = items[i];
    if (it.number_1 == 0 && it.number_2 == 0 && it.number_3 == 0) continue;  // not declared
    view->chainage_changes.push_back({it.number_1, it.number_2, it.number_3 == 1});
  }
  // The sort is stable, so changes declared at one position stay in item order.
  std::stable_sort(
      view->chainage_changes.begin(), view->chainage_changes.end(),
      [](const ChainageView& a, const ChainageView& b) { return a.position < b.position; });
}

void view_cells(const std::vector<Cell>& cells, const std::array<Item, kItemCount>& items,
                ScenarioView* view) {
  std::vector<size_t> slowdown_starts;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    ++view->kind_counts[c.kind];
    if (c.kind == kSignal) {
      view->signals.push_back(point_position(i));
      view->signal_records.push_back(signal_of(c, i));
    }
    if (c.kind == kSlowdownStart) slowdown_starts.push_back(i);
    if (c.kind == kReductionMark) view->reductions.push_back({cell_metre(i), true, c.value_a});
    if (c.kind == kReductionMarkWithoutValue) view->reductions.push_back({cell_metre(i), false, 0});
    if (c.kind == kSpeedIndicator) view->speed_boards.push_back(speed_board_of(c, i));
    if (c.kind == kCaption) {
      // A caption whose value_a names no slot from 1 to kFirstCaptionSlot gets "?" rather than
      // indexing the items out of range.
      const bool known = c.value_a >= 1 && c.value_a <= kFirstCaptionSlot;
      view->captions.push_back(
          {point_position(i), known ? items[static_cast<size_t>(c.value_a)].text : "?"});
    }
    if (c.mountain_type != 0) {
      SpanView* last = view->mountains.empty() ? nullptr : &view->mountains.back();
      // A cell joins the last span only when it follows straight on from it and has the same type;
      // otherwise it opens a span of its own, 50 m long.
      if (last && last->end == cell_metre(i) && last->type == c.mountain_type) {
        last->end = cell_metre(i + 1);
      } else {
        view->mountains.push_back({cell_metre(i), cell_metre(i + 1), c.mountain_type, 0});
        last = &view->mountains.back();
      }
      last->markers += c.kind == kMountainMarker;
    }
  }
  view_slowdowns(cells, slowdown_starts, view);

  // The route's cells: 0 up to the one that holds its last metre.
  const size_t route_cells = static_cast<size_t>((int64_t{view->route_length} + 49) / 50);
  view->altitude.assign(1, 0.0);
  // Seeded from cell 0 at metre 0; the strict comparisons below keep the first cell that reaches
  // each extreme.
  view->steepest_climb = view->steepest_fall = {cells[0].gradient - 100, 0};
  for (size_t i = 0; i < route_cells; ++i) {
    const Cell& c = cells[i];
    const int per_mille = c.gradient - 100;
    // The last cell counts only the metres up to route_length, because altitude_metre clamps
    // there: 34 m for the 1234 m route.
    const double metres = altitude_metre(*view, i + 1) - altitude_metre(*view, i);
    view->altitude.push_back(view->altitude.back() + per_mille * metres / 1000);
    if (per_mille > view->steepest_climb.per_mille)
      view->steepest_climb = {per_mille, cell_metre(i)};
    if (per_mille < view->steepest_fall.per_mille) view->steepest_fall = {per_mille, cell_metre(i)};
    // speed_limit is kept in steps of 5 km/h. A run starts only where the value changes, so
    // neighbouring cells with the same value add nothing.
    const int km_h = c.speed_limit * 5;
    if (view->speeds.empty() || view->speeds.back().km_h != km_h) {
      view->speeds.push_back({cell_metre(i), km_h});
    }
  }
}

}  // namespace

std::vector<ReadBackField> signal_fields(const SignalView& signal) {
  return named_fields(records::kSignal, signal.fields);
}

std::vector<ReadBackField> speed_board_fields(const SpeedBoardView& board) {
  return named_fields(records::kIndicators, board.fields);
}

bool view_scenario(const std::vector<Cell>& cells, const std::array<Item, kItemCount>& items,
                   ScenarioView* view, std::string* err) {
  *view = ScenarioView();
  view_items(items, view);
  const int64_t length = view->route_length;
  if (length < 0 || length > kMaxRouteLength) {
    *err = "the item file gives a route length of " + std::to_string(length) + " m, outside 0 to " +
           std::to_string(kMaxRouteLength);
    return false;
  }
  // This is the count that the item file's length implies, and the cell file must match it exactly
  // before view_cells indexes cells up to the route's last.
  const int64_t last_cell = round_even(static_cast<double>(length + kMetresBeyondRoute) / 50);
  if (static_cast<int64_t>(cells.size()) != last_cell + 1) {
    *err = "the cell file has " + std::to_string(cells.size()) + " cells, and a route of " +
           std::to_string(length) + " m has " + std::to_string(last_cell + 1) +
           ": the two files are not of one compile";
    return false;
  }
  view_cells(cells, items, view);
  return true;
}

}  // namespace scengen
