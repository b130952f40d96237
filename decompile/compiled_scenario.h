#pragma once

// decompile/: compiled files back to the two source texts that compile to
// the same bytes. The line text (general values, curves from the plan,
// gradients, mountains, boards, captions) and the train text (train data,
// line speed and adhesion, signals, slowdowns, reductions, stations), each
// worked out from what the simulator loads; and what no text can produce,
// said cell by cell. It may use inspect/, output/ and compiler/.
//
// A compiled scenario as the decompiler reads it: the three files, read.

#include <array>
#include <string>
#include <vector>

#include "compiler/track_model.h"
#include "output/line_plan_file.h"

namespace scengen {

struct CompiledScenario {
  std::string scenario_name;
  std::string train_code;
  std::vector<Cell> cells;             // the cell file, cell 0 to last_cell
  std::array<Item, kItemCount> items;  // the item file
  bool has_plan = false;               // false: compiled with --no-plan
  LinePlan plan;                       // when has_plan
  // The files' names, for the comment at the head of the line text.
  std::vector<std::string> file_names;
};

// What no text can produce: one line each, naming the cell or item and the
// field ("cell 120: kind 7, which no record writes").
using Refusals = std::vector<std::string>;

}  // namespace scengen
