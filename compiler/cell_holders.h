#pragma once

// Which record put what a cell holds, kept for the diagnostics only: an
// error about a taken cell names what is in it and the record that put it
// there. It costs no compiled byte; with explain_enabled off nothing is kept.

#include <cstdint>
#include <string>

#include "compiler/diagnostic.h"
#include "compiler/track_model.h"

namespace scengen {

// Records that the record at `at` of text `text` (0: the line text, 1: the
// train text) wrote cell `cell`'s kind. Nothing when holders are not kept.
void hold_cell(TrackModel& model, int64_t cell, int text, SourceSpot at);

// Records that a pass put a mark into cell `cell` for the signal or
// slowdown in cell `for_cell`, whose record becomes the mark's.
void hold_mark(TrackModel& model, int64_t cell, int64_t for_cell, CellHolder::By by);

// The holder of a cell; kNobody for one outside the array or not kept.
// Reads the log that has come since the last call.
CellHolder holder_of(TrackModel& model, int64_t cell);

// What a cell holds, in words: "il segnale", "la fermata della stazione 2
// 'Borgo'", "l'inizio di un rallentamento a 60 km/h".
std::string describe_cell(const TrackModel& model, int64_t cell);

// The note on what holds a cell, "contiene il segnale (da questo record)",
// at the holder's record when there is one and in `file` otherwise.
Diagnostic holder_note(TrackModel& model, int64_t cell, const std::string& file);

// Adds to `d` the note "la cella N contiene ...", at the holder's record
// when there is one.
void note_holder(TrackModel& model, Diagnostic& d, int64_t cell);

}  // namespace scengen
