#pragma once

// The manual pages of the two texts' formats, scengen-linea(5) and
// scengen-treno(5), made from the record table and the reading rules of
// `scengen help`, and of the compiled files, scengen-files(5), made from
// the layout tables. They are committed under packaging/ as source, so that a
// build needs no generator; a test holds the committed pages to what this
// makes (and, with SCENGEN_WRITE_PAGES set, writes them anew).

#include <string>

namespace scengen {

// The page, in the man macros: NAME, DESCRIPTION, READING RULES, the
// records with their fields, EXAMPLE, SEE ALSO.
std::string text_manual_page(bool line_text);

// scengen-files(5): the three compiled files, from the layout tables of
// output/: the cell record, the cell kinds, the item record and slots, the
// line plan.
std::string files_manual_page();

}  // namespace scengen
