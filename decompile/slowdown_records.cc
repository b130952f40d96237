/*
 * Rebuilds the slowdown records from the cell array. Each start cell is paired with the nearest
 * unclaimed end cell holding the same three words, searched forward first and then backward.
 * Position, length, warning board and approach flag are then read from the cells around the start.
 * Because end_taken stops one end from serving two starts, starts earlier in the array claim their
 * ends first.
 */
#include "decompile/slowdown_records.h"

#include "decompile/text_rows.h"

namespace scengen {
namespace {

// Only the three value words are compared; the callers check the kinds.
bool same_words(const Cell& a, const Cell& b) {
  return a.value_a == b.value_a && a.value_b == b.value_b && a.value_c == b.value_c;
}

}  // namespace

std::vector<SlowdownRecord> slowdown_records(const std::vector<Cell>& cells) {
  const int64_t n = static_cast<int64_t>(cells.size());
  std::vector<bool> end_taken(cells.size(), false);
  std::vector<SlowdownRecord> records;
  for (int64_t s = 0; s < n; ++s) {
    const Cell& start = cells[static_cast<size_t>(s)];
    if (start.kind != kSlowdownStart) continue;
    int64_t end = -1;
    // The forward search stops at the first match, so the end taken is the nearest one after the
    // start.
    for (int64_t e = s + 1; e < n && end < 0; ++e) {
      const Cell& c = cells[static_cast<size_t>(e)];
      if (c.kind == kSlowdownEnd && !end_taken[static_cast<size_t>(e)] && same_words(c, start))
        end = e;
    }
    for (int64_t e = s - 1; e >= 0 && end < 0; --e) {
      const Cell& c = cells[static_cast<size_t>(e)];
      if (c.kind == kSlowdownEnd && !end_taken[static_cast<size_t>(e)] && same_words(c, start))
        end = e;
    }
    // Claimed here so that a later start with the same words moves on to another end.
    if (end >= 0) end_taken[static_cast<size_t>(end)] = true;

    SlowdownRecord r;
    // Start cell s gives position 50 (s - 1): cell 134 is 6650.
    r.x = static_cast<int32_t>((s - 1) * 50);
    r.v = start.value_a;
    // The length is signed, so an end 6 cells before the start gives -300. With no end found the
    // length is 0.
    r.l = static_cast<int32_t>(end < 0 ? 0 : (end - s) * 50);
    r.f_tt = start.value_c;
    r.d_v = start.value_b;
    // The warning board is looked for 24 cells before the start.
    const int64_t w1 = s - 24;
    const bool warning = w1 >= 0 && cells[static_cast<size_t>(w1)].kind == kSlowdownWarning;
    // Start cell 31 gives 1500, which is raised to 1501 when that cell holds a warning.
    if (warning && r.x <= 1500) r.x = 1501;
    bool approach = w1 - 4 >= 0;
    bool numbered = false;
    // The four cells just before the warning cell, going back, must be approach cells numbered 1
    // to 4. The first one that is not clears the flag. Any nonzero value_b among them makes them
    // numbered.
    for (int i = 0; i < 4 && approach; ++i) {
      const Cell& c = cells[static_cast<size_t>(w1 - 1 - i)];
      approach = c.kind == kSlowdownApproach && c.value_a == i + 1;
      numbered = numbered || c.value_b != 0;
    }
    r.f_ta = approach ? 1 : 0;
    // A d_v whose low 16 bits are 0 still numbers the approach cells.
    if (approach && numbered && r.d_v == 0) r.d_v = 65536;
    records.push_back(r);
  }
  return records;
}

std::string slowdown_row(const SlowdownRecord& r) {
  return "rallentamento," + right_aligned(r.x, 8) + "," + right_aligned(r.v, 5) + "," +
         right_aligned(r.l, 6) + "," + right_aligned(r.f_tt, 3) + "," + right_aligned(r.f_ta, 2) +
         "," + right_aligned(r.d_v, 4);
}

}  // namespace scengen
