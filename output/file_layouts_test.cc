#include "output/file_layouts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "output/cell_file.h"
#include "output/item_file.h"
#include "test/sized_model.h"

namespace scengen {
namespace {

// The value at `offset` of `bytes`, `size` bytes little-endian, signed for
// the i types.
int64_t read_at(const std::string& bytes, size_t offset, int size, const std::string& type) {
  uint64_t v = 0;
  for (int i = size - 1; i >= 0; --i) {
    v = (v << 8) | static_cast<uint8_t>(bytes.at(offset + static_cast<size_t>(i)));
  }
  if (type[0] == 'i' && size < 8 && (v >> (8 * size - 1)) != 0) {
    return static_cast<int64_t>(v) - (int64_t{1} << (8 * size));
  }
  return static_cast<int64_t>(v);
}

// A cell whose every field holds a value of its own, written by the writer:
// each field of the table is found at its offset, with its width and sign,
// and the fields cover the record's 15 bytes.
TEST(FileLayouts, TheCellWriterPutsEachFieldWhereTheTableSays) {
  TrackModel m = testing::sized_model(0);
  Cell& c = m.cells[0];
  const std::map<std::string, int64_t> values = {
      {"kind", 14},        {"value_a", -2},      {"value_b", 30001},    {"value_c", -30002},
      {"value_d", 4},      {"signal_time", 201}, {"approach_mark", 83}, {"mountain_type", 3},
      {"speed_limit", 16}, {"gradient", 112},    {"adhesion", 255}};
  c = Cell{14, -2, 30001, -30002, 4, 201, 83, 3, 16, 112, 255};
  const std::string bytes = bytes_of([&](ByteWriter& w) { write_cell_array(m, w); });
  int covered = 0;
  for (const FileField& f : cell_fields()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.offset, covered);
    EXPECT_EQ(read_at(bytes, static_cast<size_t>(f.offset), f.bytes, f.type), values.at(f.name));
    covered += f.bytes;
  }
  EXPECT_EQ(covered, kCellRecordSize);
}

// The same for an item with a text of 3 bytes: the fields before the text
// from the record's start, those after it from the text's end.
TEST(FileLayouts, TheItemWriterPutsEachFieldWhereTheTableSays) {
  TrackModel m = testing::sized_model(0);
  Item& it = m.items[0];
  it = Item{12,  -70000, 80000, -90000, 201, "ABC", -11, 12,
            -13, 14,     -15,   202,    203, 204,   205, 1234567};
  const std::map<std::string, int64_t> values = {
      {"kind", 12},         {"number_1", -70000}, {"number_2", 80000},
      {"number_3", -90000}, {"byte_1", 201},      {"n", 3},
      {"word_1", -11},      {"word_2", 12},       {"word_3", -13},
      {"word_4", 14},       {"word_5", -15},      {"byte_2", 202},
      {"byte_3", 203},      {"byte_4", 204},      {"byte_5", 205},
      {"number_4", 1234567}};
  std::string err;
  const std::string bytes =
      bytes_of([&](ByteWriter& w) { ASSERT_TRUE(write_item_table(m, w, &err)); });
  int covered = 0;
  for (const FileField& f : item_fields()) {
    SCOPED_TRACE(f.name);
    const size_t at = static_cast<size_t>(f.offset + (f.after_text ? 16 + 3 : 0));
    EXPECT_EQ(static_cast<int>(at), covered);
    if (f.bytes == 0) {
      EXPECT_EQ(bytes.substr(at, 3), "ABC");
      covered += 3;
      continue;
    }
    EXPECT_EQ(read_at(bytes, at, f.bytes, f.type), values.at(f.name));
    covered += f.bytes;
  }
  EXPECT_EQ(covered, kItemFixedSize + 3);
}

}  // namespace
}  // namespace scengen
