#pragma once

// The fields of the record being typed, with the one under the cursor
// marked: the author never counts commas.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lsp/text_entries.h"
#include "lsp/text_position.h"

namespace scengen {

struct SignatureHelp {
  std::string label;  // "segnale, posizione, sx, s1, …"
  // Each field's place in the label: [first, end) byte offsets.
  std::vector<std::pair<int, int>> parameters;
  std::vector<std::string> parameter_docs;  // unit and what the compiler does
  int active = 0;                           // the field at the cursor
  std::string documentation;                // the record's summary
};

// nullopt when the cursor is not inside a record's values (or right after
// its keyword).
std::optional<SignatureHelp> signature_help_at(const std::vector<TextEntry>& entries,
                                               TextPosition at);

}  // namespace scengen
