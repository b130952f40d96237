#pragma once

// The reference of the two texts at the command line, for systems without
// man: `scengen help linea`, `scengen help treno` and `scengen help RECORD`
// print it from the record table; `scengen help` lists the topics. The
// manual pages say the same, and a test holds them to it.

#include <optional>
#include <string>
#include <string_view>

#include "compiler/record_table.h"

namespace scengen {

// The reading rules both texts share, and those of the line text (true) or
// the train text (false): a heading line, then bullets ("  - ") whose
// lines go on after four blanks.
const char* reading_rules();
const char* text_rules(bool line_text);

// Where a record stands, in words: "train text".
const char* place_words(RecordPlace place);

// A field's width, with its unit and kept range where it has them:
// "32-bit, per mille, kept -100..155"; "text" for a text item.
std::string width_words(const FieldSpec& field);

// One record: its keyword, what it is, how it is recognised, an example
// row, and each field in order with its width, unit, kept range and what
// the compiler does with it.
std::string record_reference(const RecordSpec& record);

// The topics: linea, treno and every record's keyword.
std::string reference_topics();

// The text of a topic: "linea" (the reading rules, then the line text's
// records), "treno" (the same for the train text) or a record's keyword, or
// the start of one ("sfondo" gives the three background records); nullopt
// for a topic that is none.
std::optional<std::string> reference_of(std::string_view topic);

}  // namespace scengen
