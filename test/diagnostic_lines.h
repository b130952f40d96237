#pragma once

// Diagnostics as the lines a plain console shows them, notes after the
// diagnostic they go with: what tests compare, byte for byte.

#include <string>
#include <vector>

#include "compiler/diagnostic.h"
#include "output/error_report.h"

namespace scengen::testing {

inline std::vector<std::string> diagnostic_lines(const std::vector<Diagnostic>& diagnostics) {
  std::vector<std::string> lines;
  for (const Diagnostic& d : diagnostics) {
    lines.push_back(format_diagnostic(d));
    for (const Diagnostic& note : d.notes) lines.push_back(format_diagnostic(note));
  }
  return lines;
}

}  // namespace scengen::testing
