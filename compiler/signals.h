#pragma once

#include <cstdint>

#include "compiler/track_model.h"

namespace scengen {

// A signal record in the order of the text. The s... and d... values pair up
// digit by digit (s1 with d1 and so on); sx and dx are the two aspects that
// also give the approach marks.
struct SignalRecord {
  int32_t posizione = 0;
  int32_t sx = 0, s1 = 0, s2 = 0, s3 = 0;
  int32_t rapp = 0;
  int32_t dx = 0, d1 = 0, d2 = 0, d3 = 0;
  int32_t tempo = 0;
};

// What the signal's cell keeps of the record, each word its low 16 bits:
//   value_a = s1 * 10 + d1, value_b = s2 * 10 + d2, value_c = s3 * 10 + d3,
//   value_d = rapp * 10 + sx * 3 + dx,
//   signal_time = tempo (raised to 101 when 1..100, low byte) when sx is 2,
//   else 0.
// The first carried signal, sx 1, s1 5, s2 1 and the rest 0, keeps value_a
// 50, value_b 10, value_c 0 and value_d 3.
struct SignalWords {
  int16_t value_a = 0;
  int16_t value_b = 0;
  int16_t value_c = 0;
  int16_t value_d = 0;
  uint8_t signal_time = 0;
};
SignalWords signal_words(const SignalRecord& r);

// The approach mark k (1 to 4, nearest first) of the signal in cell i, for
// the cell i - 2k: (sx * 3 + dx) * 10 + k in 8 bits. With sx 2 and dx 0 the
// marks are 61, 62, 63, 64.
uint8_t approach_mark(const SignalRecord& r, int k);

// Puts the signal into cell i = round(posizione / 50 + 1), kind 1, with the
// words above, then marks the cells i - 2, i - 4, i - 6, i - 8 with its
// approach marks, whatever those cells hold; marks that would fall below
// cell 0 are skipped. A signal at 12100 with sx 2 and dx 0 goes to cell 243
// and marks 241, 239, 237, 235 with 61, 62, 63, 64.
//
// Sets error_code 16 when the cell is not free, 200 when it lies below cell
// 0 and 201 when it lies past last_cell, writing nothing.
void memo_segnale(TrackModel& model, const SignalRecord& r);

}  // namespace scengen
