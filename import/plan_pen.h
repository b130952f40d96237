#pragma once

// The compiler's plan drawn one metre at a time, as the fit tries rows: the
// last two points, and the step between them, turned by a curve step as
// the compiler turns it (in the same order of double operations).

#include <cmath>

namespace scengen {

struct PlanPen {
  // Metres 0 and 1 of every plan: (0, 0) and (0, 1).
  double x0 = 0, y0 = 0;  // the metre before the last
  double x1 = 0, y1 = 1;  // the last metre drawn
  double along = 1;       // the plan's length up to the last metre

  void step(double k) {
    const double d0 = x1 - x0;
    const double d1 = y1 - y0;
    double nx, ny;
    if (k == 0) {
      nx = x1 + d0;
      ny = y1 + d1;
    } else {
      nx = x1 + (d0 + k * d1);
      ny = y1 + (d1 - k * d0);
    }
    x0 = x1;
    y0 = y1;
    x1 = nx;
    y1 = ny;
    along += std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  }

  double step_length() const { return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)); }
};

}  // namespace scengen
