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
  // 180 and only lower marks to it), is a record; a mark of 180 is one when
  // the passes, with the records so far in, do not put it there. Each round
  // only adds records, so the rounds end.
  std::vector<bool> recorded(n, false);
  for (size_t i = 0; i < n; ++i) {
    const Cell& w = wanted[i];
    recorded[i] = w.kind == kReductionMarkWithoutValue ||
                  (w.kind == kReductionMark && w.value_a != kPassMarkValue);
  }
  const auto records_of = [&] {
    std::vector<ReductionRecord> records;
    for (size_t i = 0; i < n; ++i) {
      if (!recorded[i]) continue;
      const Cell& w = wanted[i];
      // A value of 0 or below is kept by its low 16 bits.
      const int64_t v = w.kind == kReductionMarkWithoutValue ? 0
                        : w.value_a > 0                      ? w.value_a
                                                             : int64_t{w.value_a} + 65536;
      records.push_back({static_cast<int64_t>(i), v});
    }
    return records;
  };
  for (size_t round = 0; round <= n; ++round) {
    TrackModel passed = model;
    put_reductions(passed, records_of());
    bool added = false;
    for (size_t i = 0; i < n; ++i) {
      if (recorded[i] || wanted[i].kind != kReductionMark) continue;
      const Cell& p = passed.cells[i];
      if (p.kind == kReductionMark && p.value_a == wanted[i].value_a) continue;
      recorded[i] = true;
      added = true;
    }
    if (!added) break;
  }
  return records_of();
}

std::string reduction_row(const ReductionRecord& r) {
  return "abbattimento," + right(r.cell * 50, 8) + "," + right(r.value, 6);
}

}  // namespace scengen
