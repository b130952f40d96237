#include "lsp/semantic_tokens.h"

namespace scengen {
std::vector<SemanticToken> semantic_tokens(const std::vector<TextEntry>&) { return {}; }
}  // namespace scengen
