#pragma once

// The outline of a text: its sections, and under them the stations by
// name and km, the signals by km, the captions by text and the curves by km.

#include <string>
#include <vector>

#include "lsp/text_entries.h"

namespace scengen {

enum class SymbolKind { kSection, kStation, kSignal, kCaption, kCurve };

struct DocumentSymbol {
  std::string name;    // "ROCCABELLA", "segnale", "[curve]"
  std::string detail;  // "km 10.050"
  SymbolKind kind = SymbolKind::kSection;
  SourceSpot range;      // the whole record (one line's span when it fits one)
  SourceSpot selection;  // its keyword or name
  int last_line = 0;     // the range's last line; its end column is range's end
  int last_column = 0;   // ... the byte after the range's last byte
  std::vector<DocumentSymbol> children;
};

std::vector<DocumentSymbol> document_symbols(const std::vector<TextEntry>& entries, TextKind kind);

}  // namespace scengen
