#pragma once

// The signal record that gives back a signal cell. The cell keeps only the
// packed words, so one record is chosen among those that pack the same:
// each value word v splits into the digit pair s = floor(v / 10) and
// d = v - 10 s (value_a 52 gives s1 5, d1 2); value_d into rapp and the
// aspects' sum m = sx * 3 + dx, m read from an approach mark where one of
// the signal's own marks survives, else m = value_d mod 10; then sx 2 when
// the cell keeps a time (only sx 2 keeps one), else sx = m / 3 up to 2, and
// dx the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/signals.h"
#include "compiler/track_model.h"

namespace scengen {

// An approach mark of the signal that no later record replaced: mark k
// (1 to 4) in the cell 2k before the signal's, holding `value`.
struct SeenMark {
  int k = 0;
  uint8_t value = 0;
};

// The record for the signal in cell `index` (its position 50 (index - 1),
// which puts it back into that cell).
SignalRecord signal_record(int64_t index, const Cell& cell, std::optional<SeenMark> mark);

// The signals of the cells in the order of the text, each with the mark
// that tells its aspects. A signal's approach marks replace those of the
// signals before it in the text, so where marks overlap the order matters:
// the last signal is one whose marks all hold (those no later signal
// covers); taken away, the one before it is found the same way. Of several
// that fit, the one in the highest cell goes last, so that signals whose
// marks do not meet come in the order of their cells.
struct PlacedSignal {
  int64_t index = 0;
  std::optional<SeenMark> mark;
};
std::vector<PlacedSignal> signal_order(const std::vector<Cell>& cells);

// The row of the train text, in the carried rows' widths:
// "segnale,    6650,   1, 5, 1,  0, 0,    0,  0,0,0, 0".
std::string signal_row(const SignalRecord& r);

}  // namespace scengen
