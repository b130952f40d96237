#pragma once

// The keywords an author may type where the cursor is, each with a snippet
// of its fields.

#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_entries.h"
#include "lsp/text_position.h"

namespace scengen {

struct CompletionEntry {
  std::string label;    // the keyword as the carried texts spell it: "segnale"
  std::string detail;   // the record's summary
  std::string snippet;  // "segnale, ${1:posizione}, ${2:sx}, …"
};

// Inside the line text's general block, its general records; after it, the
// positioned records; in a train text, the train records. Nothing before
// "[generale]". The curve comes in its twelve spellings (curvas1 …
// curvad6) and the signal repetition with 4 and with 9 codes.
std::vector<CompletionEntry> completions_at(std::string_view text, TextKind kind, TextPosition at);

}  // namespace scengen
