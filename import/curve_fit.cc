#include "import/curve_fit.h"

namespace scengen {

CurveFit fit_curves(const PlaneTrack& track) {
  CurveFit fit;
  fit.route_length = static_cast<int64_t>(track.ground.back());
  for (double g : track.ground) fit.route_metre.push_back(g);
  fit.plan_east = track.east;
  fit.plan_north = track.north;
  return fit;
}

}  // namespace scengen
