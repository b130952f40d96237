#include "lsp/inlay_hints.h"

namespace scengen {
std::vector<InlayHint> inlay_hints(const std::vector<TextEntry>&, int, int) { return {}; }
}  // namespace scengen
