#pragma once

// The highlighting of a text, item by item.

#include <cstdint>
#include <vector>

#include "lsp/text_entries.h"

namespace scengen {

// Keywords, numbers, texts (names, captions), section headers, comment
// items, and the items the compiler passes over.
enum class TokenType : uint8_t { kKeyword, kNumber, kText, kHeader, kComment, kIgnored };

struct SemanticToken {
  SourceSpot at;  // on one line: the bytes it spans
  TokenType type = TokenType::kKeyword;
};

// In text order, none overlapping, none spanning lines.
std::vector<SemanticToken> semantic_tokens(const std::vector<TextEntry>& entries);

}  // namespace scengen
