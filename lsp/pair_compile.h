#pragma once

// A pair of texts compiled in memory with the compiler of `scengen
// compile`, and its diagnostics sorted by text. Nothing is written to disk.

#include <array>
#include <vector>

#include "compiler/diagnostic.h"
#include "lsp/pairing.h"

namespace scengen {

struct PairDiagnostics {
  // Indexed by TextKind: the line text's, then the train text's. Each
  // diagnostic keeps its notes, which may point into the other text.
  std::array<std::vector<Diagnostic>, 2> of_text;
};

// A text that is not compiled gets one error of its own instead: larger
// than kMaxTextBytes, or holding a NUL byte (no text at all).
PairDiagnostics compile_pair(const Pair& pair);

}  // namespace scengen
