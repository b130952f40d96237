#pragma once

// The line text of a compiled scenario: the general block, the curves told
// from the plan, the gradients, mountains, speed boards and captions, in the
// carried text's sections and layout.

#include <string>

#include "decompile/compiled_scenario.h"

namespace scengen {

// The text, CR LF after every line; what it cannot give back is added to
// *refused and left out (the text then comes as close as it can).
std::string decompile_line_text(const CompiledScenario& scenario, Refusals* refused);

}  // namespace scengen
