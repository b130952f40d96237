#pragma once

// The compile fuzzer's seeds and the inputs it once broke, as texts: each
// file holds LINE \0 TRAIN [\0 FLAGS], FLAGS bit 0 for a compile without
// the plan, bit 1 for no line text. Those without a train text or without
// a line text are left out.

#include <string>
#include <vector>

namespace scengen::testing {

struct CompileInput {
  std::string name;  // the file's name, for a trace
  std::string line_text;
  std::string train_text;
  bool plan = true;
};

std::vector<CompileInput> compile_seeds_and_regressions();

}  // namespace scengen::testing
