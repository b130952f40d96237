#include "decompile/signal_records.h"

#include <cstdlib>
#include <string>

#include "decompile/text_rows.h"

namespace scengen {
namespace {

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// s * 10 + d = v with d in 0..9.
void split_digits(int16_t v, int32_t* s, int32_t* d) {
  *s = static_cast<int32_t>(floor_div(v, 10));
  *d = static_cast<int32_t>(v - int64_t{*s} * 10);
}

// rapp and m with rapp * 10 + m = value_d in 16 bits and (m * 10 + k) in 8
// bits the mark seen: the pair nearest to 0. False when none does.
bool from_mark(int16_t value_d, SeenMark mark, int64_t* rapp, int64_t* m) {
  const int64_t t = (int64_t{mark.value} - mark.k + 256) % 256;
  if (t % 2 != 0) return false;
  // m * 5 = t / 2 (mod 128); 5 * 77 = 385 = 1 (mod 128).
  int64_t m0 = (t / 2 * 77) % 128;
  if (m0 >= 64) m0 -= 128;
  bool found = false;
  int64_t best = 0;
  for (int64_t j = -2; j <= 2; ++j) {
    const int64_t cm = m0 + 128 * j;
    for (int64_t q = -5; q <= 5; ++q) {
      const int64_t rest = int64_t{value_d} - cm + 65536 * q;
      if (rest % 10 != 0) continue;
      const int64_t cr = rest / 10;
      const int64_t cost = std::llabs(cr) + std::llabs(cm);
      if (!found || cost < best) {
        found = true;
        best = cost;
        *rapp = cr;
        *m = cm;
      }
    }
  }
  return found;
}

// Whether the marks of the signal in cell i that no later signal covers
// tell one sum of aspects that value_d can hold; *seen gets the farthest.
bool marks_agree(const std::vector<Cell>& cells, const std::vector<bool>& covered, int64_t i,
                 std::optional<SeenMark>* seen) {
  std::optional<int64_t> sum;
  for (int k = 4; k >= 1; --k) {
    const int64_t c = i - 2 * k;
    if (c < 0 || covered[static_cast<size_t>(c)]) continue;
    const uint8_t b = cells[static_cast<size_t>(c)].approach_mark;
    const int64_t t = (int64_t{b} - k + 256) % 256;
    if (t % 2 != 0) return false;
    const int64_t m = t / 2 * 77 % 128;
    if (sum && *sum != m) return false;
    sum = m;
    if (!*seen) *seen = SeenMark{k, b};
  }
  // rapp * 10 + m is value_d in 16 bits: both sides even or both odd.
  return !sum || (int64_t{cells[static_cast<size_t>(i)].value_d} - *sum) % 2 == 0;
}

}  // namespace

std::vector<PlacedSignal> signal_order(const std::vector<Cell>& cells) {
  std::vector<int64_t> left;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].kind == kSignal) left.push_back(static_cast<int64_t>(i));
  }
  std::vector<bool> covered(cells.size(), false);
  std::vector<PlacedSignal> last_first;
  while (!left.empty()) {
    size_t pick = left.size() - 1;
    std::optional<SeenMark> mark;
    bool found = false;
    for (size_t j = left.size(); j-- > 0 && !found;) {
      mark.reset();
      found = marks_agree(cells, covered, left[j], &mark);
      if (found) pick = j;
    }
    // None fits: the highest goes last all the same, and what it cannot
    // give back is found when the text is compiled again.
    if (!found) {
      mark.reset();
      marks_agree(cells, covered, left[pick], &mark);
    }
    const int64_t i = left[pick];
    last_first.push_back({i, mark});
    for (int k = 1; k <= 4; ++k) {
      if (i - 2 * k >= 0) covered[static_cast<size_t>(i - 2 * k)] = true;
    }
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return {last_first.rbegin(), last_first.rend()};
}

SignalRecord signal_record(int64_t index, const Cell& cell, std::optional<SeenMark> mark) {
  SignalRecord r;
  r.posizione = static_cast<int32_t>((index - 1) * 50);
  split_digits(cell.value_a, &r.s1, &r.d1);
  split_digits(cell.value_b, &r.s2, &r.d2);
  split_digits(cell.value_c, &r.s3, &r.d3);
  int64_t rapp = floor_div(cell.value_d, 10);
  int64_t m = cell.value_d - rapp * 10;
  if (mark) from_mark(cell.value_d, *mark, &rapp, &m);
  r.rapp = static_cast<int32_t>(rapp);
  if (cell.signal_time != 0) {
    r.sx = 2;
  } else {
    r.sx = m < 0 ? 0 : static_cast<int32_t>(m / 3 > 2 ? 2 : m / 3);
  }
  r.dx = static_cast<int32_t>(m - int64_t{r.sx} * 3);
  // A time of 1 to 100 is raised to 101; 256 more keeps the same low byte.
  if (r.sx == 2)
    r.tempo = cell.signal_time >= 1 && cell.signal_time <= 100 ? cell.signal_time + 256
                                                               : cell.signal_time;
  return r;
}

std::string signal_row(const SignalRecord& r) {
  return "segnale," + right_aligned(r.posizione, 8) + "," + right_aligned(r.sx, 4) + "," +
         right_aligned(r.s1, 2) + "," + right_aligned(r.s2, 2) + "," + right_aligned(r.s3, 3) +
         "," + right_aligned(r.rapp, 2) + "," + right_aligned(r.dx, 5) + "," +
         right_aligned(r.d1, 3) + "," + right_aligned(r.d2, 1) + "," + right_aligned(r.d3, 1) +
         "," + right_aligned(r.tempo, 2);
}

}  // namespace scengen
