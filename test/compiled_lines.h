#pragma once

// Compiles a small scenario in memory and gives what it reports, as the
// lines a plain console shows: for the tables of diagnostics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/source_texts.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "test/diagnostic_lines.h"

namespace scengen::testing {

struct CompiledLines {
  std::vector<std::string> lines;
  TrackModel model;
  MemoryOutputs outputs;
  CompileResult result;
};

// A 10 km line ("linea.txt") with `line` from line 4 on, after "[curve]",
// and a train text ("treno-.txt") with `train` from line 4 on; the lines of
// every diagnostic, notes included, and for a failed final check its
// message and notes after them. `explain` and `max_errors` as in the model.
inline CompiledLines compile_lines(const std::string& line, const std::string& train,
                                   bool explain = true, int max_errors = 20) {
  CompiledLines c;
  c.model.scenario_name = "Prova";
  c.model.train_code = "R1";
  c.model.explain_enabled = explain;
  c.model.max_errors = max_errors;
  MemorySourceTexts texts("[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n" + line,
                          "[generale]\r\nvelocita, 0, 80\r\naderenza, 0, 100\r\n" + train,
                          "linea.txt", "treno-.txt");
  c.result = memorizza_percorso(1, c.model, texts, c.outputs);
  c.lines = diagnostic_lines(c.model.diagnostics);
  if (c.result.end == CompileEnd::kFatal) {
    c.lines.push_back(" Errore n. " + c.result.fatal);
    for (const std::string& l : diagnostic_lines(c.result.fatal_notes)) c.lines.push_back(l);
  }
  return c;
}

// The diagnostics only describe: with the holders and the reading on after
// a stop, and without them, the same files, codes, end, cells and items.
inline void expect_explaining_changes_nothing(const std::string& line, const std::string& train) {
  const CompiledLines with = compile_lines(line, train, true);
  const CompiledLines without = compile_lines(line, train, false);
  EXPECT_EQ(with.outputs.files, without.outputs.files);
  EXPECT_EQ(with.model.error_code, without.model.error_code);
  EXPECT_EQ(with.model.error_position, without.model.error_position);
  EXPECT_EQ(with.result.end, without.result.end);
  EXPECT_EQ(with.result.fatal, without.result.fatal);
  EXPECT_EQ(with.model.cells, without.model.cells);
  EXPECT_EQ(with.model.items, without.model.items);
}

}  // namespace scengen::testing
