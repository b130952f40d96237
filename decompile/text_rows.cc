/*
 * Builds the pieces of text rows: right-aligned numbers, blank fields, values of the general
 * block, names fit for comment lines, and the comma join of a keyword with its fields.
 */
#include "decompile/text_rows.h"

namespace scengen {

// The minus sign counts toward the width (-7 in 5 gives "   -7"). A width of 0, or one narrower
// than the digits, returns the digits whole.
std::string right_aligned(int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

std::string empty_field(size_t width) { return std::string(width, ' '); }

std::string general_value(int64_t value) { return "    " + std::to_string(value); }

std::string comment_safe(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Only bytes 0x20 to 0x7e can pass, so each byte of a multibyte UTF-8 character becomes its
    // own "_".
    const bool plain = u >= 0x20 && u < 0x7f && c != ',' && c != '"' && c != '[' && c != ']';
    out += plain ? c : '_';
  }
  return out;
}

// With no fields the row is the keyword alone, with no comma.
std::string text_row(std::string_view keyword, std::initializer_list<std::string> fields) {
  std::string row(keyword);
  for (const std::string& field : fields) {
    row += ',';
    row += field;
  }
  return row;
}

}  // namespace scengen
