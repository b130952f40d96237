#pragma once

// The map of a compiled scenario: the track plan drawn to scale, north up
// (coordinate 1 of the plan up, coordinate 0 to the right), with the
// stations, signals, captions and mountain spans along it, the start and the
// end named, a scale bar and a north arrow. One inline SVG element.

#include <string>
#include <vector>

#include "inspect/plan_survey.h"
#include "inspect/scenario_view.h"

namespace scengen {

// What the map needs of the plan: the points of the metres it draws along,
// and those of the curves' polylines. A walk with these wants (see
// walk_plan_file()) has every point map_svg() asks for.
PlanWalkWants map_wants(const ScenarioView& view);

// False, with *why saying it for the page, when the plan cannot be drawn for
// this route: it is of a route of another length, or a metre of the route
// has no coordinates or coordinates that are not finite numbers. `plan` is
// walked to the route's end with map_wants(): its survey's extent frames
// the map, and each of its curves gets a title.
bool map_svg(const ScenarioView& view, const PlanWalk& plan, std::string* svg, std::string* why);

}  // namespace scengen
