#pragma once

// Each value's field name before it: `posizione:` 6650, `sx:` 1, …

#include <string>
#include <vector>

#include "lsp/text_entries.h"
#include "lsp/text_position.h"

namespace scengen {

struct InlayHint {
  TextPosition at;    // the value's first byte
  std::string label;  // "posizione:"
};

// The hints of the records whose values stand on lines first_line to
// last_line (from 1).
std::vector<InlayHint> inlay_hints(const std::vector<TextEntry>& entries, int first_line,
                                   int last_line);

}  // namespace scengen
