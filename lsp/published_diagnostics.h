#pragma once

// The compiler's diagnostics as the protocol publishes them: a range from
// the item's first byte to its end, in the client's columns; the severity;
// the code (an error's number) or the name (a warning's); the notes as
// related information, which may point into the other text; and, since
// many clients never show related information, the message with its first
// note ("forse 'pendenza'?") in it.

#include <map>
#include <string>
#include <vector>

#include "compiler/diagnostic.h"
#include "lsp/json_rpc.h"
#include "lsp/text_lines.h"

namespace scengen {

// A text that diagnostics point into: where it is published and its lines.
struct PlacedText {
  std::string uri;
  const TextLines* lines = nullptr;
};
// By the names the diagnostics give the texts.
using PlacedTexts = std::map<std::string, PlacedText, std::less<>>;

// The range of an item: its bytes, or to the line's end when it has no
// length; the text's start for a diagnostic without a line.
Json lsp_range(const TextLines& lines, SourceSpot at, PositionEncoding encoding);

// At most this many a text; past it, one more says how many were left out.
inline constexpr size_t kMaxPublished = 500;

// The diagnostics of one text, which is `texts.at(own)`.
Json lsp_diagnostics(const std::vector<Diagnostic>& diagnostics, const std::string& own,
                     const PlacedTexts& texts, PositionEncoding encoding);

}  // namespace scengen
