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
  if (word % divisor < 0) --q;
  return {static_cast<int32_t>(q), static_cast<int32_t>(word - q * divisor)};
}

SignalView signal_of(const Cell& c, size_t cell) {
  const Split a = split(c.value_a, 10), b = split(c.value_b, 10), cc = split(c.value_c, 10);
  const Split d = split(c.value_d, 10);  // rapp, then sx × 3 + dx
  const Split side = split(d.remainder, 3);
  return {point_position(cell),
          {side.quotient, a.quotient, b.quotient, cc.quotient, d.quotient, side.remainder,
           a.remainder, b.remainder, cc.remainder, int32_t{c.signal_time}}};
}

SpeedBoardView speed_board_of(const Cell& c, size_t cell) {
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
      const bool known = c.value_a >= 1 && c.value_a <= kFirstCaptionSlot;
      view->captions.push_back(
          {point_position(i), known ? items[static_cast<size_t>(c.value_a)].text : "?"});
    }
    if (c.mountain_type != 0) {
      SpanView* last = view->mountains.empty() ? nullptr : &view->mountains.back();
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
  view->steepest_climb = view->steepest_fall = {cells[0].gradient - 100, 0};
  for (size_t i = 0; i < route_cells; ++i) {
    const Cell& c = cells[i];
    const int per_mille = c.gradient - 100;
    const double metres = altitude_metre(*view, i + 1) - altitude_metre(*view, i);
    view->altitude.push_back(view->altitude.back() + per_mille * metres / 1000);
    if (per_mille > view->steepest_climb.per_mille)
      view->steepest_climb = {per_mille, cell_metre(i)};
    if (per_mille < view->steepest_fall.per_mille) view->steepest_fall = {per_mille, cell_metre(i)};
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

namespace {

// The six curvatures a curve record can give.
constexpr double kClasses[] = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};

// The class of a metre on a curve, from its turn's tangent t = |cross| / dot
// (dot > 0), without atan2. The turn atan(t) lies between t (1 - t² / 3)
// and t, so for t below 0.004 within 0.0006 % of t, and atan2 and the
// division round by no more than an ulp or two: the turn is within 0.01 %
// of t. Where t is clear of each midpoint between classes by 0.02 % and
// above 0.0000501, the turn reaches the threshold and its nearest class is
// t's. False where t is not so clear; then atan2 decides.
struct ClearTangents {
  double above, below;  // t in (above, below): surely this class
};
constexpr ClearTangents kClear[] = {
    {0.0000501, 0.00015 * 0.9998},      {0.00015 * 1.0002, 0.0003 * 0.9998},
    {0.0003 * 1.0002, 0.0007 * 0.9998}, {0.0007 * 1.0002, 0.0015 * 0.9998},
    {0.0015 * 1.0002, 0.0025 * 0.9998}, {0.0025 * 1.0002, 0.004},
};

bool class_of_tangent(double t, double* k) {
  for (size_t c = 0; c < std::size(kClear); ++c) {
    if (t < kClear[c].below) {
      if (!(t > kClear[c].above)) return false;
      *k = kClasses[c];
      return true;
    }
  }
  return false;
}

// Whether a step (bx, by) after the step (ax, ay) turns, by 0.00005 or
// more, and if so *k, the class nearest its turn, positive clockwise.
bool turn_class(double ax, double ay, double bx, double by, double* k) {
  // Most metres are on straights, where atan2 need not tell by how little
  // they turn: with dot > 0 the turn is atan(|cross| / dot), never more
  // than |cross| / dot, so |cross| < dot × 0.000049999 (the product rounded
  // by at most 2^-53 of it) keeps it below 0.000049999 × (1 + 2^-53), far
  // under 0.00005 even with an ulp or two of error in atan2. Elsewhere (on
  // curves, near the threshold, where dot is tiny or negative, and where
  // cross or dot is not a finite number) atan2 decides as ever.
  constexpr double kStraightTangent = 0.000049999;
  constexpr double kSmallestDot = 1e-280;  // dot × the bound still a normal number
  const double cross = ax * by - ay * bx, dot = ax * bx + ay * by;
  if (dot > kSmallestDot && std::fabs(cross) < dot * kStraightTangent) return false;
  // Clockwise turns have a negative cross product with coordinate 1 up;
  // a curve record's k is positive for them.
  if (dot > kSmallestDot && class_of_tangent(std::fabs(cross) / dot, k)) {
    *k = std::copysign(*k, -cross);
    return true;
  }
  const double turn = -std::atan2(cross, dot);
  if (!(std::fabs(turn) >= 0.00005)) return false;
  *k = kClasses[0];
  for (double c : kClasses) {
    if (std::fabs(std::fabs(turn) - c) < std::fabs(std::fabs(turn) - *k)) *k = c;
  }
  *k = std::copysign(*k, turn);
  return true;
}

}  // namespace

PlanSurvey survey_plan(const PlanPoints& plan, int32_t last_metre) {
  PlanSurvey survey;
  const int64_t extent_last = std::min<int64_t>(last_metre, plan.last_metre());
  if (plan.empty() || extent_last < 0) return survey;
  const double* const xs = plan.coordinate(0);
  const double* const ys = plan.coordinate(1);
  // The extent comes with the curves, in the same pass: a second pass over
  // the 16 MB of the longest line's plan costs as much again as the fold.
  double min_x = xs[0], max_x = min_x, min_y = ys[0], max_y = min_y;
  int64_t unusable = -1;
  auto extend = [&](int64_t m, bool usable) {
    if (unusable >= 0) return;
    if (!usable) {
      unusable = m;
      return;
    }
    min_x = std::min(min_x, xs[m]), max_x = std::max(max_x, xs[m]);
    min_y = std::min(min_y, ys[m]), max_y = std::max(max_y, ys[m]);
  };
  for (int64_t m = 0; m <= std::min<int64_t>(1, extent_last); ++m) extend(m, plan.usable(m));

  std::vector<CurveView>& curves = survey.curves;
  const int64_t last = std::min<int64_t>(last_metre, plan.last_metre() - 2);
  if (last >= 2) {
    // Each metre's step is the next metre's step before: one pass, each
    // point and step worked out once.
    bool usable0 = plan.usable(0), usable1 = plan.usable(1);
    double ax = xs[1] - xs[0], ay = ys[1] - ys[0];
    for (int64_t m = 2; m <= last; ++m) {
      const bool usable2 = plan.usable(m);
      extend(m, usable2);
      const double bx = xs[m] - xs[m - 1], by = ys[m] - ys[m - 1];
      double k = 0;
      if (usable0 && usable1 && usable2 && turn_class(ax, ay, bx, by, &k)) {
        if (!curves.empty() && curves.back().end == m - 1 && curves.back().curvature == k) {
          curves.back().end = static_cast<int32_t>(m);
        } else {
          curves.push_back({static_cast<int32_t>(m - 1), static_cast<int32_t>(m), k});
        }
      }
      usable0 = usable1, usable1 = usable2;
      ax = bx, ay = by;
    }
  }
  // The last two metres of the plan, which no curve reaches.
  for (int64_t m = std::max<int64_t>(2, last + 1); m <= extent_last; ++m) {
    extend(m, plan.usable(m));
  }
  survey.min_x = min_x, survey.max_x = max_x, survey.min_y = min_y, survey.max_y = max_y;
  survey.unusable = unusable;
  return survey;
}

}  // namespace scengen
