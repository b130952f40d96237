#include "lsp/document_symbols.h"

namespace scengen {
std::vector<DocumentSymbol> document_symbols(const std::vector<TextEntry>&, TextKind) { return {}; }
}  // namespace scengen
