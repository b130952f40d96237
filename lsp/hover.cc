#include "lsp/hover.h"

namespace scengen {
std::optional<HoverText> hover_at(const std::vector<TextEntry>&, const std::vector<TextEntry>*,
                                  TextPosition) {
  return std::nullopt;
}
}  // namespace scengen
