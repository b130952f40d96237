#include "output/compile.h"

#include <algorithm>

#include "compiler/cell_holders.h"
#include "compiler/parser.h"
#include "output/cell_file.h"
#include "output/final_passes.h"
#include "output/item_file.h"
#include "output/line_plan_file.h"
#include "output/scenario_codes.h"

namespace scengen {
namespace {

// The note on a field of item 85 that a check found not clear.
Diagnostic item_note(const char* field, int64_t value, const char* for_what) {
  Diagnostic note;
  note.severity = Severity::kNote;
  note.detail = std::string("l'elemento 85 ha già ") + field + " = " + std::to_string(value) +
                ", che deve essere 0 per " + for_what;
  return note;
}

// The note on a field of cell 1 that a check found not clear: what holds
// the cell, at its record, and which positions land there.
Diagnostic cell_note(TrackModel& model, const char* field, int64_t value, const char* for_what) {
  Diagnostic note = holder_note(model, 1, "");
  const uint8_t kind = model.cells[1].kind;
  const char* lands = kind == kReductionMark || kind == kReductionMarkWithoutValue
                          ? "un abbattimento di velocità tra 26 e 74 m"
                          : "un oggetto tra 0 e 24 m";
  note.detail = std::string("la cella 1 ha già ") + field + " = " + std::to_string(value) +
                ", che deve essere 0 per " + for_what + ": " + note.detail + "; " + lands +
                " finisce nella cella 1";
  return note;
}

// One check: a field of item 85 and one of cell 1 that must both be clear
// for what goes into them; a note for each that is not.
bool both_clear(TrackModel& model, const char* item_field, int64_t item_value, const char* item_for,
                const char* cell_field, int64_t cell_value, const char* cell_for,
                std::vector<Diagnostic>* notes) {
  if (item_value != 0) notes->push_back(item_note(item_field, item_value, item_for));
  if (cell_value != 0) notes->push_back(cell_note(model, cell_field, cell_value, cell_for));
  return item_value == 0 && cell_value == 0;
}

// Item 85's word_1 and cell 1's value_a must still be clear before they get
// the stamps 610 and 5121; item 85's number_4 and cell 1's value_b before
// they get the codes. A record the parser put there (a slowdown at metre 0,
// say) fails the check. Returns the failed check's number, or "", and adds
// a note for each field that was not clear.
std::string stamp_and_code(TrackModel& model, std::vector<Diagnostic>* notes) {
  Item& background = model.items[kBackgroundItem];
  Cell& cell_1 = model.cells[1];
  if (!both_clear(model, "word_1", background.word_1, "il timbro 610", "value_a", cell_1.value_a,
                  "il timbro 5121", notes)) {
    return "1250";
  }
  background.word_1 = 610;
  cell_1.value_a = 5121;
  if (!both_clear(model, "number_4", background.number_4, "il codice dello scenario", "value_b",
                  cell_1.value_b, "il codice dello scenario", notes)) {
    return "1251";
  }
  background.number_4 = codice_gara_st(model);
  cell_1.value_b = static_cast<int16_t>(codice_gara_og(model));
  return "";
}

// Whoever follows the plan for the outputs is let go of when the compile
// ends, whichever way it ends.
struct PlanFollowed {
  PlanFollowed(TrackPlan& plan, PlanListener* listener) : plan(plan) { plan.listen(listener); }
  ~PlanFollowed() { plan.listen(nullptr); }
  PlanFollowed(const PlanFollowed&) = delete;
  PlanFollowed& operator=(const PlanFollowed&) = delete;
  TrackPlan& plan;
};

CompileResult write_failed(std::string err) {
  return {CompileEnd::kWriteFailed, "", std::move(err)};
}

}  // namespace

CompileResult memorizza_percorso(const int32_t& j, TrackModel& model, SourceTexts& texts,
                                 CompiledOutputs& outputs) {
  model.plan_enabled = j;
  model.error_code = 0;
  model.diagnostics.clear();
  clear_items(model);
  const PlanFollowed followed(model.track_plan, outputs.plan_listener());
  memorizza_dati(model, texts);

  // Without a route length there are no cells: nothing to pass over, stamp
  // or write.
  if (model.cells.size() < 2) return {CompileEnd::kNoCells, "", ""};

  cell_passes(model, texts.name(SourceKind::kTrainText));
  // What the reading on after a stop found comes after all that the compile
  // found, the passes' errors included.
  std::stable_partition(model.diagnostics.begin(), model.diagnostics.end(),
                        [](const Diagnostic& d) { return !d.after_stop; });
  std::vector<Diagnostic> notes;
  if (std::string fatal = stamp_and_code(model, &notes); !fatal.empty()) {
    return {CompileEnd::kFatal, fatal, "", std::move(notes)};
  }

  std::string err;
  if (model.plan_enabled != 0) {
    if (!outputs.write_plan(model.track_plan, &err)) return write_failed(err);
  }
  if (!outputs.write(
          OutputKind::kItemTable,
          [&](ByteWriter& out, std::string* why) { return write_item_table(model, out, why); },
          &err)) {
    return write_failed(err);
  }
  if (!outputs.write(
          OutputKind::kCellArray,
          [&](ByteWriter& out, std::string*) {
            write_cell_array(model, out);
            return true;
          },
          &err)) {
    return write_failed(err);
  }
  return {};
}

}  // namespace scengen
