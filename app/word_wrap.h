#pragma once

// Words broken into lines of at most 79 columns, for `--help` and `help`.

#include <cstddef>
#include <string>
#include <string_view>

namespace scengen {

// `words` broken at blanks into lines of at most 79 columns, each ended by a
// line end. The first line goes on from `column`, where the caller's text
// stops; the others start after `indent` blanks. A blank inside square
// brackets does not break, so "[--train CODE]" stays whole; a character of
// UTF-8 ("à") takes one column, whatever its bytes.
std::string wrapped(std::string_view words, std::size_t column, std::size_t indent);

}  // namespace scengen
