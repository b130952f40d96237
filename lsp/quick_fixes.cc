#include "lsp/quick_fixes.h"

#include "compiler/keywords.h"

namespace scengen {

std::vector<QuickFix> quick_fixes(const std::vector<Diagnostic>& diagnostics, int first_line,
                                  int last_line) {
  std::vector<QuickFix> out;
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    const Diagnostic& d = diagnostics[i];
    // An item spans one line: the warning's line says whether it is in view.
    if (d.fix.empty() || d.at.line <= 0 || d.at.line < first_line || d.at.line > last_line) {
      continue;
    }
    out.push_back({"sostituisci con " + in_quotes(d.fix), i, d.at, d.fix});
  }
  return out;
}

}  // namespace scengen
