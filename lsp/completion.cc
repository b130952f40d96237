#include "lsp/completion.h"

namespace scengen {
std::vector<CompletionEntry> completions_at(std::string_view, TextKind, TextPosition) { return {}; }
}  // namespace scengen
