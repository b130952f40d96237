#pragma once

// What the compiler tells the author about a text: recorded errors, warnings
// about what it passed over or read otherwise than it looks, and notes that
// go with either. Diagnostics only describe; none of them changes a cell, an
// item, the plan, error_code or error_position.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scengen {

enum class Severity : uint8_t {
  kError,    // "errore": a recorded code
  kWarning,  // "avviso": something the compiler passes over
  kNote,     // "nota": goes with the diagnostic that holds it
};

// Where an item stands in its text: the line (from 1) and the byte column
// (from 1) of its first non-blank character, and how many bytes it spans.
// Line 0 means no place in the text; length 0, the column only.
struct SourceSpot {
  int line = 0;
  int column = 0;
  int length = 0;

  bool operator==(const SourceSpot&) const = default;
};

// Errors come first in the fields, so that {code, position, file, {line,
// column}, detail} is one.
struct Diagnostic {
  int32_t code = 0;  // errors: the code recorded; 0 otherwise
  std::optional<int32_t> position;
  std::string file;  // empty when the diagnostic has no place in a text
  SourceSpot at;
  // Errors: what exactly went wrong, where the code alone does not say.
  // Warnings and notes: the whole message.
  std::string detail;
  Severity severity = Severity::kError;
  std::string name{};  // warnings: the name that --no-warn takes; empty otherwise
  std::vector<Diagnostic> notes{};
  // Warnings: what should replace the item at `at`, when one text surely
  // does ("pendenza" for "pendenze"); empty otherwise. Editors offer it as
  // a quick fix.
  std::string fix{};
  // Found by the reading on after an error stopped the compile: nothing of
  // its record was compiled.
  bool after_stop = false;

  bool operator==(const Diagnostic&) const = default;
};

}  // namespace scengen
