#include "import/gradient_rows.h"

namespace scengen {

std::vector<GradientRow> gradient_rows(const std::vector<double>&, const std::vector<double>&,
                                       int64_t) {
  return {};
}

}  // namespace scengen
