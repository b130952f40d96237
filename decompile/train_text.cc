#include "decompile/train_text.h"

namespace scengen {

std::string decompile_train_text(const CompiledScenario&, Refusals* refused) {
  refused->push_back("the train text cannot be given back yet");
  return "";
}

}  // namespace scengen
