/*
 * Converts between station items and station records in both directions. station_records reads
 * items 1 upward back into records. put_station replays what compiling a record does to the model:
 * its item, approach marks and stop cell. station_row prints a record as a text row. A record read
 * back and put again should give the same item; the test and the train text check this round trip.
 */
#include "decompile/station_records.h"

#include "compiler/stations.h"
#include "decompile/text_rows.h"

namespace scengen {
namespace {

// Relies on Item's equality: the item matches a default item that carries only its text.
bool only_text(const Item& item) {
  Item bare;
  bare.text = item.text;
  return item == bare;
}

}  // namespace

std::vector<StationRecord> station_records(const std::array<Item, kItemCount>& items,
                                           const std::vector<Cell>& cells) {
  // Records which items a stop cell names. A value_a outside 1 to kItemCount - 1 is ignored.
  std::array<bool, kItemCount> stopped{};
  for (const Cell& c : cells) {
    if (c.kind == kStationStop && c.value_a > 0 && c.value_a < kItemCount) {
      stopped[static_cast<size_t>(c.value_a)] = true;
    }
  }
  std::vector<StationRecord> records;
  for (size_t i = 1; i < kFirstCaptionSlot; ++i) {
    const Item& it = items[i];
    // An item with nothing but text (an empty one included) that no stop cell names ends the
    // stations.
    if (only_text(it) && !stopped[i]) break;
    StationRecord r;
    r.p = it.number_3;
    r.kind = it.kind;
    const int64_t half = int64_t{it.number_3} - it.number_1;
    // For kind 12 with P 8450 and S 300, number_1 lies 150 before P, so half is 150 and S is 300.
    // Kinds 5 to 8 take the difference whole.
    r.s = it.kind >= 5 && it.kind <= 8 ? half : 2 * half;
    r.byte_1 = it.byte_1;
    r.byte_5 = it.byte_5;
    r.byte_4 = it.byte_4;
    // The first station's span takes the 50 m of its byte_4 before the
    // byte is cleared: the span tells it.
    if (!(it.kind >= 5 && it.kind <= 8) && r.byte_4 == 0 &&
        int64_t{it.number_2} - it.number_3 == r.s / 2 + 50) {
      r.byte_4 = 1;
    }
    r.word_1 = it.word_1;
    r.word_2 = it.word_2;
    r.byte_2 = it.byte_2;
    r.word_3 = it.word_3;
    r.word_4 = it.word_4;
    r.word_5 = it.word_5;
    r.byte_3 = it.byte_3;
    // 62760 seconds split into 17 hours, 26 minutes and 0 seconds.
    if (it.number_4 >= 0) {
      r.hours = it.number_4 / 3600;
      r.minutes = it.number_4 % 3600 / 60;
      r.seconds = it.number_4 % 60;
    } else {
      r.seconds = it.number_4;
    }
    r.name = it.text;
    records.push_back(std::move(r));
  }
  return records;
}

void put_station(TrackModel& model, int number, const StationRecord& r) {
  Item& item = model.items[static_cast<size_t>(number)];
  // The item is reset first, so nothing from its earlier content survives.
  item = Item{};
  item.number_3 = static_cast<int32_t>(r.p);
  item.kind = r.kind;
  item.byte_1 = r.byte_1;
  item.byte_5 = r.byte_5;
  item.byte_4 = r.byte_4;
  item.word_1 = r.word_1;
  item.word_2 = r.word_2;
  item.byte_2 = r.byte_2;
  item.word_3 = r.word_3;
  item.word_4 = r.word_4;
  item.word_5 = r.word_5;
  item.byte_3 = r.byte_3;
  item.number_4 = static_cast<int32_t>((r.hours * 60 + r.minutes) * 60 + r.seconds);
  item.text = r.name;
  // stop_span still sees byte_4 here; kinds 5 to 8 clear it only afterwards.
  const StopSpan span = stop_span(r.kind, r.p, r.s, item.byte_4);
  if (r.kind >= 5 && r.kind <= 8) item.byte_4 = 0;
  item.number_1 = static_cast<int32_t>(span.first);
  item.number_2 = static_cast<int32_t>(span.last);
  // An S below 600 clears byte_5, and station 1 clears both bytes. station_records restores byte_4
  // from the span but not byte_5.
  if (r.s < 600) item.byte_5 = 0;
  if (number == 1) {
    item.byte_4 = 0;
    item.byte_5 = 0;
  }
  // Kinds that station_stops rejects get neither approach marks nor a stop cell.
  if (!station_stops(r.kind)) return;
  const int64_t last = static_cast<int64_t>(model.cells.size()) - 1;
  if (station_marks(r.kind)) {
    // Marks 81 to 84 go into the cells that stop_mark_cell names. A cell past the last one is
    // skipped.
    for (int f = 1; f <= 4; ++f) {
      const std::optional<int64_t> c = stop_mark_cell(item.number_2, f);
      if (c && *c <= last)
        model.cells[static_cast<size_t>(*c)].approach_mark = static_cast<uint8_t>(80 + f);
    }
  }
  // The stop cell is number_2 / 50 - 1 rounded by round_even; 8600 gives cell 171. An e of 1 or
  // less gives no stop cell, and neither does a cell past the last one.
  const double e = static_cast<double>(item.number_2) / 50 - 1;
  if (e <= 1 || round_even(e) > last) return;
  Cell& stop = model.cells[static_cast<size_t>(round_even(e))];
  stop.kind = kStationStop;
  stop.value_a = static_cast<int16_t>(number);
}

// A name is plain without commas or line breaks, without a blank, tab or quote in front, and
// without a blank or tab at its end. Any other name is quoted. The name still fits unless it also
// holds a quote or a line break: " SPAZIO" fits once quoted, "\"A\", B" does not.
std::string station_row(const StationRecord& r, bool* name_fits) {
  std::string name = r.name;
  const bool plain =
      name.find_first_of(",\r\n") == std::string::npos &&
      (name.empty() || (name.front() != ' ' && name.front() != '\t' && name.front() != '"' &&
                        name.back() != ' ' && name.back() != '\t'));
  *name_fits = plain || name.find_first_of("\"\r\n") == std::string::npos;
  if (!plain) name = "\"" + name + "\"";
  // The name follows ", " after the seconds, unlike the fields before it.
  return "stazione," + right_aligned(r.p, 8) + "," + right_aligned(r.kind, 3) + "," +
         right_aligned(r.s, 5) + "," + right_aligned(r.byte_1, 3) + "," +
         right_aligned(r.byte_5, 2) + "," + right_aligned(r.byte_4, 2) + "," +
         right_aligned(r.word_1, 3) + "," + right_aligned(r.word_2, 1) + "," +
         right_aligned(r.byte_2, 1) + "," + right_aligned(r.word_3, 3) + "," +
         right_aligned(r.word_4, 1) + "," + right_aligned(r.word_5, 1) + "," +
         right_aligned(r.byte_3, 5) + "," + right_aligned(r.hours, 4) + "," +
         right_aligned(r.minutes, 2) + "," + right_aligned(r.seconds, 2) + ", " + name;
}

}  // namespace scengen
