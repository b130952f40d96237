#include "lsp/semantic_tokens.h"

namespace scengen {
namespace {

TokenType type_of(EntryKind kind) {
  switch (kind) {
    case EntryKind::kRecord:
      return TokenType::kKeyword;
    case EntryKind::kHeader:
      return TokenType::kHeader;
    case EntryKind::kComment:
      return TokenType::kComment;
    case EntryKind::kIgnored:
      break;
  }
  return TokenType::kIgnored;
}

}  // namespace

// A value that is no number where a number belongs ("x3" for sabbia) is a
// text: the compiler does not pass over it, it stops there with an error,
// so it is not shown dimmed like what it ignores.
std::vector<SemanticToken> semantic_tokens(const std::vector<TextEntry>& entries) {
  std::vector<SemanticToken> out;
  const auto add = [&out](const SourceSpot& at, TokenType type) {
    if (at.line < 1 || at.column < 1 || at.length <= 0) return;
    // Items never share bytes; a token that would start inside the one
    // before it is dropped all the same, as the editor would reject both.
    if (!out.empty()) {
      const SourceSpot& last = out.back().at;
      if (at.line < last.line || (at.line == last.line && at.column < last.column + last.length)) {
        return;
      }
    }
    out.push_back({at, type});
  };
  for (const TextEntry& e : entries) {
    add(e.at, type_of(e.kind));
    if (e.kind != EntryKind::kRecord) continue;
    for (size_t i = 0; i < e.values.size(); ++i) {
      const bool number = e.record->fields[i].bits != 0 && e.values[i].is_number;
      add(e.values[i].at, number ? TokenType::kNumber : TokenType::kText);
    }
  }
  return out;
}

}  // namespace scengen
