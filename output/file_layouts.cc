/*
 * Holds four constant tables that describe the compiled files' records and hands each one out as a
 * span. The tables cover the fields of a cell record and of an item record, what each cell kind
 * puts in the value words, and what each item slot holds. They are data only; nothing here
 * computes an offset. The rows of the two field tables must stay in byte order, because the layout
 * test adds up the widths and expects each row's offset to equal that running sum.
 */
#include "output/file_layouts.h"

namespace scengen {
namespace {

// Each offset is the previous row's offset plus its bytes: kind at 0, the four i16 words at 1, 3,
// 5 and 7, then seven single bytes at 9 to 14, 15 bytes in all. Widening a field or adding one
// shifts every later offset and the record size that the test compares against kCellRecordSize.
constexpr FileField kCellFields[] = {
    {"kind", 0, 1, "u8", false, "the cell kind, below"},
    {"value_a", 1, 2, "i16", false, "the first value word, by kind"},
    {"value_b", 3, 2, "i16", false, "the second value word"},
    {"value_c", 5, 2, "i16", false, "the third value word"},
    {"value_d", 7, 2, "i16", false, "the fourth value word"},
    {"signal_time", 9, 1, "u8", false, "a signal's tempo when its sx is 2; else 0"},
    {"approach_mark", 10, 1, "u8", false,
     "sx × 30 + dx × 10 + k on the four cells 2k before a signal (k = 1 to 4); 80 + k on the "
     "four cells before a stopping station's stop cell"},
    {"mountain_type", 11, 1, "u8", false, "the type of the mountain span over the cell; 0 outside"},
    {"speed_limit", 12, 1, "u8", false, "the line speed in units of 5 km/h"},
    {"gradient", 13, 1, "u8", false, "the gradient in per mille + 100 (100 is level)"},
    {"adhesion", 14, 1, "u8", false, "the adhesion value"},
};

// Rows with after_text false count from the record's start and end with the text at 16, whose
// width is 0 because n gives its length. The after_text rows restart at 0 from the text's end and
// span 18 bytes. With a 3-byte text, word_1 falls at byte 19 and number_4 at 33, so the record is
// 37 bytes.
constexpr FileField kItemFields[] = {
    {"kind", 0, 1, "u8", false, "a station's kind; 0 otherwise"},
    {"number_1", 1, 4, "i32", false, "by slot, below"},
    {"number_2", 5, 4, "i32", false, "by slot"},
    {"number_3", 9, 4, "i32", false, "by slot"},
    {"byte_1", 13, 1, "u8", false, "a station's field 4"},
    {"n", 14, 2, "u16", false, "the length of the text, 0 to 65535"},
    {"text", 16, 0, "bytes", false, "n bytes, as the text had them"},
    {"word_1", 0, 2, "i16", true, "a station's field 7; item 86: the sand"},
    {"word_2", 2, 2, "i16", true, "a station's field 8"},
    {"word_3", 4, 2, "i16", true, "a station's field 10; item 86: the clock's hours"},
    {"word_4", 6, 2, "i16", true, "a station's field 11; item 86: the clock's minutes"},
    {"word_5", 8, 2, "i16", true, "a station's field 12; item 86: the clock's seconds"},
    {"byte_2", 10, 1, "u8", true, "a station's field 9"},
    {"byte_3", 11, 1, "u8", true, "a station's stop in seconds"},
    {"byte_4", 12, 1, "u8", true, "a station's field 6"},
    {"byte_5", 13, 1, "u8", true, "a station's field 5"},
    {"number_4", 14, 4, "i32", true,
     "a station's time in seconds; item 85: the scenario code codice_gara_st"},
};

// Kinds run upward but leave gaps: 0 to 6, then 10 to 14, with no row for 7, 8 or 9.
constexpr CellKindSpec kCellKinds[] = {
    {0, "plain",
     "nothing; cell 1 holds the stamp 5121 in value_a and the scenario code "
     "codice_gara_og in value_b"},
    {1, "signal", "s1 × 10 + d1, s2 × 10 + d2, s3 × 10 + d3, rapp × 10 + sx × 3 + dx"},
    {2, "slowdown end", "the speed v, d_v (when not 0), f_tt"},
    {3, "slowdown start", "the speed v, d_v (when not 0), f_tt"},
    {4, "slowdown warning", "the speed v, d_v (when not 0)"},
    {5, "slowdown approach",
     "1 to 4 from the warning board back, and the same in value_b when "
     "d_v is not 0"},
    {6, "speed indicator",
     "round(vad / 5 + vas × 20), likewise b and c, strisces × 10 + "
     "strisced"},
    {10, "station stop", "the station's item"},
    {11, "mountain marker", "nothing; a cell still free for an object"},
    {12, "reduction mark", "the reduction's value (180 for the marks the compiler adds)"},
    {13, "reduction mark without value", "nothing"},
    {14, "caption", "the item that holds the caption's text"},
};

// The slots field is free text rather than a number, because one row can name a range: "1 up"
// counts the stations upward, while "80 down" counts the captions downward. The field names in
// holds are the names used in kItemFields.
constexpr ItemSlotSpec kItemSlots[] = {
    {"1 up",
     "the stations in order: kind, number_1 and number_2 the stop span's first and last "
     "metre, number_3 the position, the fields 4 to 13 in byte_1 to byte_5 and word_1 to "
     "word_5, number_4 the time in seconds, the name as the text"},
    {"80 down", "the captions in order: the caption as the text (the 81st takes item 0)"},
    {"81 to 83",
     "the chainage changes, in order of position: number_1 the position, number_2 "
     "the chainage, number_3 the flag"},
    {"84", "number_1 the braked-mass percentage, number_2 the route length, number_3 the cars"},
    {"85",
     "number_1, number_3 and number_2 the backgrounds one, two and three, the scenario "
     "name as the text, word_1 the stamp 610, number_4 the scenario code codice_gara_st"},
    {"86",
     "number_1 and number_2 the signal repetition's values, number_3 its 4 or 9 codes (0: "
     "off), the train code as the text, word_1 the sand, word_3 to word_5 the clock"},
};

}  // namespace

// Each accessor returns a span over its static array, so the data lasts for the program's life.
// The span's length follows the array, so a new row is picked up without further edits.
std::span<const FileField> cell_fields() { return kCellFields; }
std::span<const FileField> item_fields() { return kItemFields; }
std::span<const CellKindSpec> cell_kind_specs() { return kCellKinds; }
std::span<const ItemSlotSpec> item_slot_specs() { return kItemSlots; }

}  // namespace scengen
