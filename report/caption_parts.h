#pragma once

// A caption's text in its parts. The captions of the carried line are
// parenthesised groups with nothing between them: the kind of structure,
// its name and its length, "(Galleria )(ROCCAVERA)( 1276 m. )"; a viaduct
// has no length, a border caption has only the name of the country
// entered, "(BORALIA)".

#include <optional>
#include <string>
#include <string_view>

namespace scengen {

struct CaptionParts {
  std::string kind;  // "Galleria", or empty for a border caption
  std::string name;
  std::string length;  // "1276 m.", or empty
};

// The parts of a caption of one to three groups, each without the blanks
// it is padded with; nothing for any other text, which shows as it stands.
// Blanks after the last group are allowed.
std::optional<CaptionParts> caption_parts(std::string_view text);

}  // namespace scengen
