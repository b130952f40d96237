/*
 * Puts each value's field name before it for the requested lines, pairing value i of a record
 * entry with field i of its record.
 */
#include "lsp/inlay_hints.h"

namespace scengen {

std::vector<InlayHint> inlay_hints(const std::vector<TextEntry>& entries, int first_line,
                                   int last_line) {
  std::vector<InlayHint> hints;
  for (const TextEntry& e : entries) {
    if (e.kind != EntryKind::kRecord || e.record == nullptr) continue;
    for (size_t i = 0; i < e.values.size(); ++i) {
      const SourceSpot& at = e.values[i].at;
      // Both ends of the line range are included.
      if (at.line < first_line || at.line > last_line) continue;
      // The column is the value's own first byte, so an empty value is labelled where it would
      // begin.
      hints.push_back({{at.line, at.column}, std::string(e.record->fields[i].name) + ":"});
    }
  }
  return hints;
}

}  // namespace scengen
