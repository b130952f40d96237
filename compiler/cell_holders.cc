/*
 * Keeps, for the diagnostics, which source record put each cell's content. hold_cell and hold_mark
 * only append entries to model.holder_log, and only while explain_enabled is set. holder_of folds
 * that log into model.holders lazily, resuming at holders_read so each entry is applied once and
 * in log order. A mark entry takes the record its target cell holds at that point in the log.
 * describe_cell words a cell's kind, and holder_note and note_holder build the "nota" diagnostic
 * from the holder and that wording.
 */
#include "compiler/cell_holders.h"

#include "compiler/keywords.h"

namespace scengen {

// Cells outside the array are dropped here, so holder_of can index holders by any logged cell
// without a check. The text index is narrowed to uint8_t, and for_cell -1 marks the entry as a
// record.
void hold_cell(TrackModel& model, int64_t cell, int text, SourceSpot at) {
  if (!model.explain_enabled || !has_cell(model, cell)) return;
  model.holder_log.push_back(
      {static_cast<int32_t>(cell), CellHolder::kRecord, static_cast<uint8_t>(text), at, -1});
}

// Both cells must lie inside the array, since holder_of indexes holders by for_cell as well. Text
// and spot stay empty; they are filled from the target's holder when the log is folded.
void hold_mark(TrackModel& model, int64_t cell, int64_t for_cell, CellHolder::By by) {
  if (!model.explain_enabled || !has_cell(model, cell) || !has_cell(model, for_cell)) return;
  model.holder_log.push_back(
      {static_cast<int32_t>(cell), by, 0, {}, static_cast<int32_t>(for_cell)});
}

CellHolder holder_of(TrackModel& model, int64_t cell) {
  if (!has_cell(model, cell)) return {};
  std::vector<CellHolder>& holders = model.holders;
  // When the cell count differs, holders is reset to one empty (kNobody) entry per cell before any
  // log entry is applied.
  if (holders.size() != model.cells.size()) holders.assign(model.cells.size(), CellHolder{});
  // Only entries logged since the last call are applied, because holders_read lives in the model;
  // a second call with no new log costs nothing.
  for (; model.holders_read < model.holder_log.size(); ++model.holders_read) {
    const CellHolder& e = model.holder_log[model.holders_read];
    CellHolder& into = holders[static_cast<size_t>(e.cell)];
    // A record entry replaces whatever the cell held before, a mark included.
    if (e.for_cell < 0) {
      into = e;
      continue;
    }
    // A mark takes the record of its signal or slowdown, as it was then.
    const CellHolder& object = holders[static_cast<size_t>(e.for_cell)];
    // If the target holds no record (nobody, or only a mark), the mark is ignored and the cell
    // keeps its earlier holder. Example: hold_cell(3, text 1, at) then hold_mark(5, 3, by) gives
    // cell 5 {5, by, 1, at, -1}.
    if (object.by == CellHolder::kRecord) into = {e.cell, e.by, object.text, object.at, -1};
  }
  return holders[static_cast<size_t>(cell)];
}

namespace {

// Empty for an index outside the item table or an item without text, so the caller's phrase simply
// ends; otherwise a leading space and the quoted text, as in "il cartello '(A)'".
std::string item_text(const TrackModel& model, int16_t index) {
  if (index < 0 || index >= kItemCount || model.items[static_cast<size_t>(index)].text.empty()) {
    return "";
  }
  return " " + in_quotes(model.items[static_cast<size_t>(index)].text);
}

std::string at_speed(int16_t v) { return " a " + std::to_string(v) + " km/h"; }

}  // namespace

// A cell outside the array reads "nulla", like a plain one; a kind not listed falls to the
// default, which prints its number.
std::string describe_cell(const TrackModel& model, int64_t index) {
  if (!has_cell(model, index)) return "nulla";
  const Cell& c = model.cells[static_cast<size_t>(index)];
  switch (c.kind) {
    case kPlain:
      return "nulla";
    case kSignal:
      return "il segnale";
    case kSlowdownEnd:
      return "la fine di un rallentamento" + at_speed(c.value_a);
    case kSlowdownStart:
      return "l'inizio di un rallentamento" + at_speed(c.value_a);
    case kSlowdownWarning:
      return "l'avviso di un rallentamento" + at_speed(c.value_a);
    case kSlowdownApproach:
      return "la cella di avvicinamento " + std::to_string(c.value_a) + " di un rallentamento";
    case kSpeedIndicator:
      return "gli indicatori di velocità";
    case kStationStop:
      return "la fermata della stazione " + std::to_string(c.value_a) + item_text(model, c.value_a);
    case kMountainMarker:
      return "un segno di montagna";
    case kReductionMark:
      return "un abbattimento di velocità a " + std::to_string(c.value_a);
    case kReductionMarkWithoutValue:
      return "un abbattimento di velocità senza valore";
    case kCaption:
      return "il cartello" + item_text(model, c.value_a);
    default:
      return "un oggetto di tipo " + std::to_string(c.kind);
  }
}

Diagnostic holder_note(TrackModel& model, int64_t cell, const std::string& file) {
  const CellHolder h = holder_of(model, cell);
  Diagnostic note;
  note.severity = Severity::kNote;
  note.detail = "contiene " + describe_cell(model, cell);
  switch (h.by) {
    case CellHolder::kNobody:
      break;
    case CellHolder::kRecord:
      note.detail += " (da questo record)";
      break;
    case CellHolder::kPassForSignal:
      note.detail += " (dal passaggio sulle celle, per il segnale di questo record)";
      break;
    case CellHolder::kPassForSlowdown:
      note.detail += " (dal passaggio sulle celle, per il rallentamento di questo record)";
      break;
  }
  // h.text came from a uint8_t cast, so it is checked against text_names before it picks the
  // note's file.
  if (h.by != CellHolder::kNobody && h.text < model.text_names.size()) {
    note.file = model.text_names[h.text];
    note.at = h.at;
  } else {
    note.file = file;  // no record to point at
  }
  return note;
}

// The note falls back to d's own file when the holder is unknown, and its detail gets the cell
// number in front: "la cella 21 contiene ...".
void note_holder(TrackModel& model, Diagnostic& d, int64_t cell) {
  Diagnostic note = holder_note(model, cell, d.file);
  note.detail = "la cella " + std::to_string(cell) + " " + note.detail;
  d.notes.push_back(std::move(note));
}

}  // namespace scengen
