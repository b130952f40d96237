#include "lsp/quick_fixes.h"

namespace scengen {
std::vector<QuickFix> quick_fixes(const std::vector<Diagnostic>&, int, int) { return {}; }
}  // namespace scengen
