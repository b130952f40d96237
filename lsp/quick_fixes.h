#pragma once

// The code actions: the fix a warning carries, as an edit of its item.

#include <string>
#include <vector>

#include "compiler/diagnostic.h"

namespace scengen {

struct QuickFix {
  std::string title;      // "sostituisci con 'pendenza'"
  size_t diagnostic = 0;  // its index in the list given
  SourceSpot replace;     // the item to replace
  std::string with;
};

// The fixes of the diagnostics of one text that touch lines first_line to
// last_line (from 1).
std::vector<QuickFix> quick_fixes(const std::vector<Diagnostic>& diagnostics, int first_line,
                                  int last_line);

}  // namespace scengen
