#pragma once

// The curve records told from a line plan. At each drawn metre the step is
// either the previous one repeated or the previous one turned by one of the
// twelve curvatures (six classes, either side); only one of the thirteen
// reproduces the stored doubles bit for bit. Equal metres in a row become
// one record, from the metre before the first (the record's start, which the
// compile draws straight) for as many metres as bend.

#include <cstdint>
#include <string>
#include <vector>

#include "decompile/compiled_scenario.h"

namespace scengen {

struct CurveRecord {
  int64_t start = 0;    // the last straight metre before the bend
  int64_t length = 0;   // metres bent: start + 1 .. start + length
  int curve_class = 0;  // 1..6
  bool left = false;    // "s": the negative curvature

  // "curvas4" or "curvad5".
  std::string keyword() const;
  bool operator==(const CurveRecord&) const = default;
};

// The records, in order of position, that draw `plan` for a line whose cells
// run to `last_cell`. What no record draws (a metre no step gives, a tag out
// of place, a bend no record can reach) is added to *refused and drawn
// straight.
std::vector<CurveRecord> curves_from_plan(const LinePlan& plan, int64_t last_cell,
                                          Refusals* refused);

}  // namespace scengen
