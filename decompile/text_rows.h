#pragma once

// The rows of a decompiled text: a keyword, a comma, then the values, each
// right-aligned in its column's width and separated by commas, as the carried
// texts write their tables. A value wider than its column is written whole.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace scengen {

// `value` in decimal, blanks on the left up to `width` characters.
std::string right_aligned(int64_t value, size_t width);

// A blank field of `width` characters: a value the text leaves empty, which
// the compiler reads as 0.
std::string empty_field(size_t width);

// A value of the general block as the carried rows write it: four blanks,
// then the value ("lunghezza percorso,    96000").
std::string general_value(int64_t value);

// A name as a comment line holds it: printable ASCII without a comma, which
// would end the item, a quote, or a bracket, which would end the general
// block; each other byte becomes "_".
std::string comment_safe(const std::string& name);

// keyword,field,field,... with nothing after the last field.
std::string text_row(std::string_view keyword, std::initializer_list<std::string> fields);

}  // namespace scengen
