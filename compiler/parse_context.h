#pragma once

// What the two halves of the parser share while one call of memorizza_dati
// runs: the model, the texts, the item reader over the text being read, the
// last item read and the working values that live for the call.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/item_reader.h"
#include "compiler/keywords.h"
#include "compiler/record_table.h"
#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "compiler/warnings.h"

namespace scengen {

// How reading a text ended.
enum class ParseOutcome {
  kRead,     // read to its end, or to a record past the cells (code 15): go on
  kStopped,  // an error was recorded and the text deleted: the parser returns
  kFailed,   // a run-time failure: the failure handler ends the parse (code 25)
};

// Warnings that span records: an unknown item with the values after it
// folded in, the curves passed over without the plan and the last curve
// drawn.
struct WarningState {
  std::optional<size_t> unknown;  // the unknown-item warning still taking values
  int unknown_values = 0;
  std::string unknown_item;
  int unknown_last_line = 0;  // line of the last item folded into it
  bool absorbing = false;     // values after a keyword that is not read
  int quiet_line = 0;         // the rest of a line whose name had a warning: no more
  // The values after an unknown item, or after a curve record read without
  // the plan, belong to it: they end here.
  void end_values() {
    unknown.reset();
    absorbing = false;
  }
  // The comment items passed over before the keyword just read: how many,
  // whether each read as a number, and whether the keyword is a third.
  int comments = 0;
  bool comments_numbers = true;
  bool third_comment = false;
  std::optional<size_t> curves_ignored;
  int curves = 0;
  int64_t curve_end = -1;      // last metre of the last curve record; -1 before one
  bool gradient_seen = false;  // a record of each run read already
  bool speed_seen = false;
  bool adhesion_seen = false;
};

struct ParseContext {
  ParseContext(TrackModel& m, SourceTexts& t) : model(m), texts(t) {}

  TrackModel& model;
  SourceTexts& texts;

  SourceKind current = SourceKind::kLineText;
  KeywordBlock block = KeywordBlock::kGeneral;  // where keywords are being read
  std::string file;                             // name of the text being read, for diagnostics
  std::string contents;
  ItemReader reader{""};
  std::string line_contents;  // the line text, once the train text is open
  std::string field_text;     // the item just read; keyword tests are made on it
  uint32_t keyword_mask = 0;  // the tests the keyword item passes, in its block
  SourceSpot record_at;       // the keyword item of the record being read
  // The numbers read by the last read_longs, in order.
  std::array<SourceSpot, 11> value_at{};

  // Set before returning kFailed: what failed, and where. A record short
  // of values, whose next item was another record's keyword or a header,
  // fails at its own keyword, with a note at the item read in its place.
  std::string failure;
  SourceSpot failure_at;
  std::string failure_note;
  SourceSpot failure_note_at;
  bool short_record = false;

  // The record whose values are being read, and the reader's count of reads
  // at its start: a failed read names the field it was for.
  const RecordSpec* record = nullptr;
  int first_read = 0;
  void begin_record(const RecordSpec& r) {
    record = &r;
    first_read = reader.reads();
  }
  // Records code 25 with the failure, and its note.
  Diagnostic& record_failure();

  // The chainage-change records as read, for the check after the train text,
  // which finds them reordered in the items.
  struct ChainageRecord {
    int32_t position, chainage, flag;
    SourceSpot at;
  };
  std::vector<ChainageRecord> chainage_records;

  // Working values of the parser.
  int64_t gradient_cursor = 0;  // first cell whose gradient is not written yet
  int32_t previous_gradient = 0;
  int32_t last_gradient_position = 0;  // the record that drove the cursor last
  SourceSpot last_gradient_at;
  int32_t caption_slot = kFirstCaptionSlot;  // item of the next caption; counts down
  int64_t plan_cursor = 2;                   // next metre of the plan to draw

  // Working values of the train-text half.
  int32_t station_number = 1;    // item that receives the next station
  int64_t speed_cursor = 0;      // first cell whose speed_limit is not written yet
  int32_t previous_speed = 0;    // km/h of the last line-speed record
  SourceSpot previous_speed_at;  // ... and its keyword
  int64_t adhesion_cursor = 0;   // first cell whose adhesion is not written yet
  int32_t previous_adhesion = 0;
  int32_t last_adhesion_position = 0;  // the record that drove the cursor last
  SourceSpot last_adhesion_at;

  // What the warnings remember between records.
  WarningState warned;

  // The reading on after an error that stopped the compile, for the
  // diagnostics only: a scratch model without the plan, where an error is
  // recorded and its record passed over, and the reading goes on at the
  // next line. `plan_was_on`: the compile drew the plan, so curves passed
  // over here deserve no warning.
  bool reading_on = false;
  bool plan_was_on = false;
  // Where the compile's reading of each text stopped (the line of the last
  // item read), or 0 where it did not; indexed by SourceKind.
  std::array<int, 2> stopped_at{};
  // Whether each text was opened.
  std::array<bool, 2> opened{};
  // Passes over the record whose error or failure was just recorded, when
  // reading on: the rest of its line. A failure is recorded first (code 25).
  void pass_over(ParseOutcome outcome);

  bool warnings() const { return model.warnings_enabled; }
  // A warning at `at` in the text being read.
  size_t warn(Warning warning, SourceSpot at, std::string message);

  // Opens `kind` for reading. False, with the failure set, when it cannot be
  // read.
  bool open(SourceKind kind);
  // Reads the next text item into field_text. False at the end of the text.
  bool read_field();
  // Reads the keyword of the next record into field_text, passing over up to
  // two comment items (items holding "-") and setting record_at. *at_end is
  // set when the text ends first: a keyword that is the last item of the
  // text is not acted on. False, with the failure set, when a read fails.
  bool next_keyword(bool* at_end);
  // Reads records to the end of the text, or until one lies beyond the
  // cells (code 15): `record` reads one whose keyword is in field_text.
  // kRead when the loop ended so; otherwise what `record` returned.
  ParseOutcome read_records(ParseOutcome (*record)(ParseContext&, bool* leave));
  // Reads 32-bit numbers into the targets, each stored as soon as it is
  // read. False when a read fails.
  bool read_longs(std::initializer_list<int32_t*> targets);
  // Stores field_text into an item's text. False, with the failure set, when
  // it is longer than the item file's 16-bit length field holds.
  bool store_text(std::string* target);
  // Sets the failure from the reader's last read; returns kFailed.
  ParseOutcome fail_read();
  // Sets a failure of the parser's own; returns kFailed.
  ParseOutcome fail(std::string what);
  // The orderly error exit: closes and deletes the text being read, records
  // the code (with its position where it has one) at the current record.
  // With `taken`, the error is about that cell, and a note says what holds
  // it.
  ParseOutcome stop(int32_t code, std::optional<int32_t> position, std::string detail = {},
                    std::optional<int64_t> taken = std::nullopt);
  // The record being read wrote cell `cell`'s kind: kept, for the notes of
  // later errors about it.
  void hold(int64_t cell);
  // The note on an error that ends the reading: how many lines of the text
  // are left unread, and, unless `text_only`, that an error in the line text
  // leaves the train text unread too. With explain_enabled the reading on
  // after the stop says what it finds, and this note only says that the
  // train text is not read when there are no cells to read it into.
  void note_unread(Diagnostic& d, bool text_only) const;
  // Remembers that the reading of the current text stops here.
  void mark_stopped() { mark_stopped(reader.line()); }
  void mark_stopped(int line) { stopped_at[static_cast<size_t>(current)] = line; }
  // False, with the failure set, when the cells were never created: a line
  // text without its route length.
  bool require_cells();
  // The position check of a record at p: accepted when (p + margin) / 50 is
  // not above last_cell. True when accepted; otherwise false with *outcome
  // set: kRead after recording code 15 and setting *leave, which ends the
  // records of the text, or kFailed when the cells were never created.
  bool check_position(int32_t p, int64_t margin, bool* leave, ParseOutcome* outcome);
  // Reads a record's 32-bit numbers, the first being its position, and
  // checks that position with margin 100. False with *outcome set as above,
  // or kFailed when a read fails.
  bool read_record(std::initializer_list<int32_t*> targets, bool* leave, ParseOutcome* outcome);
};

// A run of cells (gradient, adhesion) filled from a record to the next:
// writes `value` into `field` of the cells from *cursor up to the one before
// `until`, and at least the cell at the cursor even when it is there
// already. False, with nothing written past last_cell, when the cursor would
// pass it.
bool fill_run(TrackModel& model, uint8_t Cell::*field, uint8_t value, int64_t* cursor,
              int64_t until);

}  // namespace scengen
