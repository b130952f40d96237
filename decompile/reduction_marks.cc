#include "decompile/reduction_marks.h"

#include <algorithm>

#include "decompile/text_rows.h"
#include "output/final_passes.h"

namespace scengen {

namespace {

// What the passes give a mark of their own.
constexpr int16_t kPassMarkValue = 180;

}  // namespace

void put_reductions(TrackModel& model, const std::vector<ReductionRecord>& records) {
  for (const ReductionRecord& r : records) {
    Cell& c = model.cells[static_cast<size_t>(r.cell)];
    if (!is_free(c)) continue;
    if (r.value > 0) {
      c.kind = kReductionMark;
      c.value_a = static_cast<int16_t>(r.value);
    } else {
      c.kind = kReductionMarkWithoutValue;
    }
  }
  cell_passes(model, "");
}

std::vector<ReductionRecord> reduction_records(const TrackModel& model,
                                               const std::vector<Cell>& wanted) {
  const size_t n = std::min(wanted.size(), model.cells.size());
  // A mark without a value, or with one the passes never give (they give
  // 180 and only lower marks to it), is a record.
  std::vector<bool> recorded(n, false);
  for (size_t i = 0; i < n; ++i) {
    const Cell& w = wanted[i];
    recorded[i] = w.kind == kReductionMarkWithoutValue ||
                  (w.kind == kReductionMark && w.value_a != kPassMarkValue);
  }
  const auto records_of = [&](const std::vector<bool>& chosen) {
    std::vector<ReductionRecord> records;
    for (size_t i = 0; i < n; ++i) {
      if (!chosen[i]) continue;
      const Cell& w = wanted[i];
      // A value of 0 or below is kept by its low 16 bits.
      const int64_t v = w.kind == kReductionMarkWithoutValue ? 0
                        : w.value_a > 0                      ? w.value_a
                                                             : int64_t{w.value_a} + 65536;
      records.push_back({static_cast<int64_t>(i), v});
    }
    return records;
  };
  const auto is_mark = [](const Cell& c) {
    return c.kind == kReductionMark || c.kind == kReductionMarkWithoutValue;
  };
  // The first cell whose marks differ from the wanted ones with these
  // records in; n when none does.
  const auto first_difference = [&](const std::vector<bool>& chosen) {
    TrackModel passed = model;
    put_reductions(passed, records_of(chosen));
    for (size_t i = 0; i < n; ++i) {
      const Cell& p = passed.cells[i];
      const Cell& w = wanted[i];
      if ((is_mark(p) || is_mark(w)) && (p.kind != w.kind || p.value_a != w.value_a)) return i;
    }
    return n;
  };
  // The passes mark in the order of the cells, each mark where it finds the
  // first free cell of two or three, and a record there moves it on. So at
  // the first cell that differs, the mark of 180 wanted there, or one of
  // those up to two cells either side, is a record the passes took for
  // their own: the choice that takes the difference farthest is kept.
  size_t first = first_difference(recorded);
  while (first < n) {
    size_t best = first;
    std::vector<bool> best_choice;
    for (int64_t d = -2; d <= 2; ++d) {
      const int64_t c = static_cast<int64_t>(first) + d;
      if (c < 0 || c >= static_cast<int64_t>(n)) continue;
      const size_t cell = static_cast<size_t>(c);
      if (recorded[cell] || wanted[cell].kind != kReductionMark) continue;
      std::vector<bool> choice = recorded;
      choice[cell] = true;
      const size_t reached = first_difference(choice);
      if (reached > best) {
        best = reached;
        best_choice = std::move(choice);
      }
    }
    // Nothing helps: what differs is found when the text is compiled again.
    if (best_choice.empty()) break;
    recorded = std::move(best_choice);
    first = best;
  }
  return records_of(recorded);
}

std::string reduction_row(const ReductionRecord& r) {
  return "abbattimento," + right_aligned(r.cell * 50, 8) + "," + right_aligned(r.value, 6);
}

}  // namespace scengen
