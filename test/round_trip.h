#pragma once

// Compiles in memory and reads the bytes back as the decompiler reads them;
// the round trip of the train text: compile the texts, give the train text
// back from the bytes, compile the first line text with it, compare.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "decompile/compiled_scenario.h"
#include "decompile/train_text.h"
#include "output/cell_file.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/item_file.h"
#include "test/parse_texts.h"

namespace scengen::testing {

struct CompiledBytes {
  bool clean = false;  // written, and no error recorded
  std::map<OutputKind, std::string> files;
};

inline CompiledBytes compile_texts(std::optional<std::string> line,
                                   std::optional<std::string> train, bool plan = true) {
  TrackModel model;
  model.scenario_name = "Valdoro";
  model.train_code = "T1";
  model.warnings_enabled = false;
  model.explain_enabled = false;
  MemorySourceTexts texts(std::move(line), std::move(train));
  MemoryOutputs outputs;
  const int32_t j = plan ? 1 : 0;
  const CompileResult result = memorizza_percorso(j, model, texts, outputs);
  CompiledBytes out;
  out.files = outputs.files;
  out.clean = result.end == CompileEnd::kWritten;
  for (const Diagnostic& d : model.diagnostics) {
    if (d.severity == Severity::kError) out.clean = false;
  }
  return out;
}

// The cells and items of compiled bytes (the plan is the line text's).
inline CompiledScenario read_back(const CompiledBytes& bytes) {
  CompiledScenario s;
  s.scenario_name = "Valdoro";
  s.train_code = "T1";
  std::string err;
  read_cell_array(bytes.files.at(OutputKind::kCellArray), &s.cells, &err);
  read_item_table(bytes.files.at(OutputKind::kItemTable), &s.items, &err);
  return s;
}

struct TrainRoundTrip {
  bool compiled = false;  // the first compile was clean
  bool same = false;      // the second gave the same three files
  Refusals refused;
  std::string text;  // the train text given back
};

inline TrainRoundTrip train_round_trip(const std::optional<std::string>& line,
                                       const std::string& train, bool plan = true) {
  TrainRoundTrip t;
  const CompiledBytes a = compile_texts(line, train, plan);
  t.compiled = a.clean;
  if (!a.clean) return t;
  t.text = decompile_train_text(read_back(a), &t.refused);
  const CompiledBytes b = compile_texts(line, t.text, plan);
  t.same = a.files == b.files;
  return t;
}

}  // namespace scengen::testing
