/*
 * Splits a caption into its parenthesised groups placed back to back from the first character,
 * trims the blanks padding each group, and maps one group to a name, or two or three to kind, name
 * and length. Any other shape gives nothing.
 */
#include "report/caption_parts.h"

#include <vector>

namespace scengen {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<CaptionParts> caption_parts(std::string_view text) {
  std::vector<std::string_view> groups;
  size_t at = 0;
  // The caption must open with '(' at position 0, so a leading blank rejects it.
  while (at < text.size() && text[at] == '(') {
    // Finding either bracket rejects nesting: "(a (b))" meets '(' before ')'.
    const size_t close = text.find_first_of("()", at + 1);
    if (close == std::string_view::npos || text[close] != ')') return std::nullopt;
    groups.push_back(trimmed(text.substr(at + 1, close - at - 1)));
    at = close + 1;
  }
  // Only blanks may follow the last group, and four or more groups are refused.
  if (!trimmed(text.substr(at)).empty() || groups.empty() || groups.size() > 3) {
    return std::nullopt;
  }
  CaptionParts parts;
  if (groups.size() == 1) {
    parts.name = groups[0];
    return parts;
  }
  parts.kind = groups[0];
  parts.name = groups[1];
  if (groups.size() == 3) parts.length = groups[2];
  return parts;
}

}  // namespace scengen
