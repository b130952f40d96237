#pragma once

// The layouts of the three compiled files as tables: each field of a cell
// record and of an item record with its offset, width and what it holds,
// what each cell kind puts in the value words, and what each item slot
// holds. The writers keep their own code; a test holds them to these
// tables, and the manual page scengen-files(5) is made from them.

#include <cstdint>
#include <span>

namespace scengen {

struct FileField {
  const char* name;  // the model's field: "value_a"
  int offset;        // bytes from the record's start; for item fields after the text, from the
                     // text's end
  int bytes;         // 1, 2 or 4; 0 for the text
  const char* type;  // "u8", "i16", "u16", "i32", "bytes"
  bool after_text;   // an item field that follows the text
  const char* holds;
};

// The 15 bytes of a cell record, in order.
std::span<const FileField> cell_fields();
// The fields of an item record, in order: 16 bytes, the text, 18 bytes.
std::span<const FileField> item_fields();

struct CellKindSpec {
  uint8_t kind;
  const char* name;    // as dump names it: "slowdown approach"
  const char* values;  // what the value words hold
};
std::span<const CellKindSpec> cell_kind_specs();

struct ItemSlotSpec {
  const char* slots;  // "1 up"
  const char* holds;
};
std::span<const ItemSlotSpec> item_slot_specs();

}  // namespace scengen
