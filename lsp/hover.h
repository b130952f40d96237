#pragma once

// What the editor shows when the pointer rests on a record or its keyword.

#include <optional>
#include <string>
#include <vector>

#include "lsp/text_entries.h"
#include "lsp/text_position.h"

namespace scengen {

struct HoverText {
  std::string markdown;
  SourceSpot range;  // the item hovered
};

// On a record's value: what the record is and does, its fields by name
// with their values and units, and what the compiler makes of them (a
// signal's cell, packed words and approach marks; a station's stop span and
// stop cell; a curve's radius and the metres it bends). On a keyword: the
// record's fields in order. `line_entries`, the entries of the pair's line
// text (the document's own when it is one, else nullptr when there is
// none), gives the chainage for the km. nullopt elsewhere.
std::optional<HoverText> hover_at(const std::vector<TextEntry>& entries,
                                  const std::vector<TextEntry>* line_entries, TextPosition at);

}  // namespace scengen
