#include "decompile/line_text.h"

namespace scengen {

std::string decompile_line_text(const CompiledScenario&, Refusals* refused) {
  refused->push_back("the line text cannot be given back yet");
  return "";
}

}  // namespace scengen
