/*
 * Turns a signal record into the words its cell keeps and writes them into the track model.
 * memo_segnale first checks the target cell, then stores signal_words there and approach_mark in
 * the four cells behind it.
 */
#include "compiler/signals.h"

#include "compiler/error_codes.h"

namespace scengen {

SignalWords signal_words(const SignalRecord& r) {
  SignalWords w;
  // Widening to int64 first keeps the product from overflowing int32; the cast then keeps the low
  // 16 bits.
  w.value_a = static_cast<int16_t>(int64_t{r.s1} * 10 + r.d1);
  w.value_b = static_cast<int16_t>(int64_t{r.s2} * 10 + r.d2);
  w.value_c = static_cast<int16_t>(int64_t{r.s3} * 10 + r.d3);
  w.value_d = static_cast<int16_t>(int64_t{r.rapp} * 10 + int64_t{r.sx} * 3 + r.dx);
  // A waiting time of 1 to 100 s is too short for the simulator: it becomes
  // 101. Only a signal whose sx aspect is 2 keeps a time.
  const int32_t tempo = (r.tempo >= 1 && r.tempo <= 100) ? 101 : r.tempo;
  // The uint8_t cast keeps the low byte: tempo 300 with sx 2 stores 44.
  w.signal_time = r.sx == 2 ? static_cast<uint8_t>(tempo) : 0;
  return w;
}

uint8_t approach_mark(const SignalRecord& r, int k) {
  return static_cast<uint8_t>((int64_t{r.sx} * 3 + r.dx) * 10 + k);
}

void memo_segnale(TrackModel& model, const SignalRecord& r) {
  const int64_t i = point_cell(r.posizione);
  if (i < 0) {
    model.error_code = errors::kBeforeFirstCell;
    return;
  }
  if (!has_cell(model, i)) {
    model.error_code = errors::kBeyondLastCell;
    return;
  }
  Cell& cell = model.cells[static_cast<size_t>(i)];
  if (!is_free(cell)) {
    model.error_code = errors::kSignalCellTaken;
    return;
  }
  const SignalWords w = signal_words(r);
  cell.kind = kSignal;
  cell.value_a = w.value_a;
  cell.value_b = w.value_b;
  cell.value_c = w.value_c;
  cell.value_d = w.value_d;
  cell.signal_time = w.signal_time;
  for (int k = 1; k <= 4; ++k) {
    const int64_t c = i - 2 * k;
    if (c < 0) continue;
    model.cells[static_cast<size_t>(c)].approach_mark = approach_mark(r, k);
  }
}

}  // namespace scengen
