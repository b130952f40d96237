#pragma once

// A text as the editor sees it: its items in the order the compiler reads
// them, each told as a record with the values of its fields, a section
// header, a comment item or an item the compiler passes over. Hover,
// signature help, inlay hints, the outline and the highlighting all work
// from this list. It reads like the parser (items across lines, keywords by
// their tests in the block where they stand) but never stops: a value that
// is no number is kept as written, and a record cut short by the next
// keyword ends there.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostic.h"
#include "compiler/keywords.h"
#include "compiler/record_table.h"

namespace scengen {

enum class TextKind : uint8_t { kLine, kTrain };

enum class EntryKind : uint8_t {
  kRecord,   // a keyword item and its values
  kHeader,   // an item in square brackets: "[curve]"
  kComment,  // a keyword item with a hyphen, passed over
  kIgnored,  // an item that matches no keyword where it stands, or one before "[generale]"
};

struct FieldValue {
  SourceSpot at;     // line and byte column from 1, and the bytes it spans
  std::string text;  // as written: "6650", "" for an empty field, a name
  bool is_number = false;
  int64_t number = 0;  // when is_number: the value (a 32-bit field's)
};

struct TextEntry {
  EntryKind kind = EntryKind::kIgnored;
  KeywordBlock block = KeywordBlock::kGeneral;  // where it stands
  SourceSpot at;                                // the item itself
  std::string item;                             // as written
  const RecordSpec* record = nullptr;           // kRecord
  // kRecord: the items read for its fields, in order; fewer than the
  // fields when the text ends or the next keyword cuts the record short.
  std::vector<FieldValue> values;
};

// Every non-empty item of the text, in order.
std::vector<TextEntry> read_entries(std::string_view text, TextKind kind);

// The record of a test's bit in a block: the bits of match_keywords in the
// order of record_table.
const RecordSpec* record_of_test(KeywordBlock block, int test);

}  // namespace scengen
