/*
 * Breaks help text into lines of at most 79 columns, splitting only at blanks outside square
 * brackets and counting each UTF-8 character as one column.
 */
#include "app/word_wrap.h"

namespace scengen {

std::string wrapped(std::string_view words, std::size_t column, std::size_t indent) {
  std::string text;
  bool first = true;
  while (!words.empty()) {
    std::size_t blank = 0;
    // Finds the first blank outside brackets; depth keeps "[--train CODE]" whole.
    for (int depth = 0; blank < words.size() && (words[blank] != ' ' || depth > 0); ++blank) {
      depth += words[blank] == '[' ? 1 : words[blank] == ']' ? -1 : 0;
    }
    if (blank == words.size()) blank = std::string_view::npos;
    const std::string_view word = words.substr(0, blank);
    words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
    // A run of blanks leaves empty words, skipped here.
    if (word.empty()) continue;
    std::size_t width = 0;  // UTF-8 continuation bytes take no column
    for (char c : word) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The first word never breaks. From column 76, "ab cd" puts ab at 78, then 78+1+2=81 breaks.
    if (!first && column + 1 + width > 79) {
      text += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += width;
    first = false;
  }
  return text + "\n";
}

}  // namespace scengen
