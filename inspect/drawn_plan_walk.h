#pragma once

// A plan file as a complete compile writes it, walked from both of its
// coordinates at once: a second thread reads and decodes the blocks of
// metres ahead of the walk, so that the reading and the walking share the
// time of the longest line's 20 MB.

#include <cstdint>

#include "inspect/input_file.h"
#include "inspect/plan_survey.h"
#include "output/line_plan_file.h"

namespace scengen {

// The walk of the plan in `file`, laid out as `layout` says. False when its
// bytes are not that layout after all, or are no longer there: the file is
// then to be read the general way.
bool walk_drawn_plan(InputFile& file, const DrawnPlanLayout& layout, int32_t last_metre,
                     const PlanWalkWants& wants, PlanWalk* walk);

}  // namespace scengen
