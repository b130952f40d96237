#include "lsp/signature_help.h"

namespace scengen {
std::optional<SignatureHelp> signature_help_at(const std::vector<TextEntry>&, TextPosition) {
  return std::nullopt;
}
}  // namespace scengen
