#pragma once

// The train text of a compiled scenario: the train data, the line speed and
// adhesion runs, the signals, slowdowns and speed reductions, and the
// stations, in the carried text's sections and layout.

#include <string>

#include "decompile/compiled_scenario.h"

namespace scengen {

// The text, CR LF after every line; what it cannot give back is added to
// *refused and left out (the text then comes as close as it can).
std::string decompile_train_text(const CompiledScenario& scenario, Refusals* refused);

}  // namespace scengen
