/*
 * Compiles a line text and a train text with warnings and explanations off and keeps every written
 * file. When the files were written, it decodes the cell array, the item table and, if asked for,
 * the line plan into a CompiledScenario with fixed names.
 */
#pragma once

// A scenario compiled in memory and read back the way the decompiler reads
// the three files: for the round trips of decompile/.

#include <map>
#include <string>
#include <vector>

#include "compiler/source_texts.h"
#include "decompile/compiled_scenario.h"
#include "output/cell_file.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/item_file.h"
#include "output/line_plan_file.h"
#include "test/parse_texts.h"

namespace scengen::testing {

struct CompiledInMemory {
  bool clean = false;  // written, and no error recorded
  std::map<OutputKind, std::string> files;
  CompiledScenario scenario;
};

inline CompiledInMemory compile_in_memory(const std::string& line, const std::string& train,
                                          bool plan) {
  CompiledInMemory out;
  TrackModel model;
  model.scenario_name = "Borgo_Vetta";
  model.train_code = "R7";
  model.warnings_enabled = false;
  model.explain_enabled = false;
  MemorySourceTexts texts(line, train);
  MemoryOutputs outputs;
  // The plan choice reaches the compiler as 1 or 0.
  const int32_t j = plan ? 1 : 0;
  const CompileResult result = memorizza_percorso(j, model, texts, outputs);
  out.clean = result.end == CompileEnd::kWritten && model.error_code == 0;
  out.files = outputs.files;
  // After a failed compile, files holds whatever was written and scenario stays default.
  if (result.end != CompileEnd::kWritten) return out;
  CompiledScenario& s = out.scenario;
  s.scenario_name = model.scenario_name;
  s.train_code = model.train_code;
  std::string err;
  // A file that fails to decode clears clean even when the compile itself recorded no error; err
  // is not passed on.
  if (!read_cell_array(out.files[OutputKind::kCellArray], &s.cells, &err) ||
      !read_item_table(out.files[OutputKind::kItemTable], &s.items, &err)) {
    out.clean = false;
    return out;
  }
  s.has_plan = plan;
  // A plan that fails to decode clears clean but leaves the cells and items already read.
  if (plan && !read_line_plan(out.files[OutputKind::kLinePlan], &s.plan, &err)) out.clean = false;
  // The names are built from the scenario name and train code set above.
  s.file_names = {"Borgo_Vetta_linea.dat", "Borgo_Vetta_R7.sim", "Borgo_Vetta_R7.dat"};
  return out;
}

}  // namespace scengen::testing
