/*
 * Holds the reading state for one text and the steps every record shares: opening the text,
 * finding each record's keyword past hyphen comment items, reading its integer values, checking
 * its position against the cells, and turning a failed read or an error into a diagnostic.
 * read_records drives the loop and calls one record function per keyword, with keyword_mask
 * already set. A failure either ends the reading or, when reading_on is set, is passed over so
 * that the next record is read with error_code back at 0. open must come first, since it builds
 * the reader over the text's contents. fill_run is a free helper that writes one byte field across
 * a run of cells.
 */
#include "compiler/parse_context.h"

#include <utility>

#include "compiler/cell_holders.h"
#include "compiler/error_codes.h"
#include "compiler/keyword_checks.h"
#include "compiler/record_checks.h"

namespace scengen {

// Returns false with failure set and failure_at empty when the text cannot be read; in that case
// the reader from the previous text is not replaced.
bool ParseContext::open(SourceKind kind) {
  current = kind;
  opened[static_cast<size_t>(kind)] = true;
  // The line text is kept for the reading on after a stop in the train text.
  if (kind == SourceKind::kTrainText && model.explain_enabled) line_contents = std::move(contents);
  file = texts.name(kind);
  std::string err;
  if (!texts.read(kind, &contents, &err)) {
    failure = "impossibile leggere " + file + ": " + err;
    failure_at = {};
    return false;
  }
  reader = ItemReader(contents);
  return true;
}

bool ParseContext::read_field() { return reader.read_text(&field_text); }

// On success, field_text holds the keyword and record_at its spot. at_end stays true when the text
// ends before a keyword, including when the keyword would be the last item, so a record with no
// values after it is not acted on. A false return is a read failure for the caller to pass to
// fail_read.
bool ParseContext::next_keyword(bool* at_end) {
  *at_end = true;
  record = nullptr;
  warned.comments = 0;
  warned.comments_numbers = true;
  warned.third_comment = false;
  if (reader.eof()) return true;
  if (!read_field()) return false;
  // At most two hyphen items are skipped: with "- a", "- b", "- pendenza", the third is tested as
  // a keyword even though it holds a hyphen.
  for (int n = 0; n < 3; ++n) {
    if (reader.eof()) {
      if (warnings()) warn_last_item(*this);
      return true;
    }
    // The third item is the keyword whatever it holds.
    if (n == 2) {
      warned.third_comment = contains(field_text, "-");
      break;
    }
    if (!contains(field_text, "-")) break;
    if (warnings()) note_comment(*this);
    if (!read_field()) return false;
  }
  record_at = reader.spot();
  *at_end = false;
  return true;
}

// Returns kRead when the text ends or a record sets leave. Without reading_on, the first outcome
// other than kRead ends the loop and is returned as it is.
ParseOutcome ParseContext::read_records(ParseOutcome (*record)(ParseContext&, bool* leave)) {
  bool leave = false;
  while (!leave) {
    bool at_end = false;
    if (!next_keyword(&at_end)) {
      if (!reading_on) return fail_read();
      pass_over(fail_read());
      continue;
    }
    if (at_end) break;
    keyword_mask = match_keywords(block, field_text);
    if (warnings()) check_keyword(*this);
    if (ParseOutcome o = record(*this, &leave); o != ParseOutcome::kRead) {
      if (!reading_on) return o;
      pass_over(o);
    }
  }
  return ParseOutcome::kRead;
}

void ParseContext::pass_over(ParseOutcome outcome) {
  if (outcome == ParseOutcome::kFailed) record_failure();
  warned.end_values();
  // A record short of values took the next record's keyword: that record
  // is read next.
  if (outcome == ParseOutcome::kFailed && short_record) {
    reader.unread_item();
  } else {
    reader.skip_rest_of_line();
  }
  short_record = false;
  record = nullptr;
  // The builders and the records after them look at error_code to see
  // whether they stopped: in the scratch model each error stands alone.
  model.error_code = 0;
}

// value_at keeps the spot of each value read, for the first value_at.size() values. A failed read
// stops at that value, and the targets before it stay written.
bool ParseContext::read_longs(std::initializer_list<int32_t*> targets) {
  size_t i = 0;
  for (int32_t* target : targets) {
    if (!reader.read_long(target)) return false;
    if (i < value_at.size()) value_at[i++] = reader.spot();
  }
  return true;
}

size_t ParseContext::warn(Warning warning, SourceSpot at, std::string message) {
  return add_warning(model, warning, file, at, std::move(message));
}

// A text over kMaxItemText fails instead of being cut short, since the item's length is stored in
// 16 bits; the target is left untouched in that case.
bool ParseContext::store_text(std::string* target) {
  if (field_text.size() > kMaxItemText) {
    fail("il testo di " + std::to_string(field_text.size()) +
         " caratteri non sta in un elemento (al più 65535)");
    return false;
  }
  *target = field_text;
  return true;
}

namespace {

std::string quoted_name(const char* name) { return std::string("`") + name + "`"; }

}  // namespace

ParseOutcome ParseContext::fail_read() {
  failure = reader.failure();
  failure_at = reader.spot();
  failure_note.clear();
  short_record = false;
  const ItemReader::FailedRead& f = reader.failed_read();
  // The index says which of the record's fields was being read: the reads since first_read, less
  // the one that failed. For example, first_read 10 and reads() 12 give index 1, the second field.
  const int index = reader.reads() - first_read - 1;
  if (record != nullptr && index >= 0 && static_cast<size_t>(index) < record->fields.size()) {
    const std::string keyword = quoted_name(record->keyword);
    const std::string field = quoted_name(record->fields[static_cast<size_t>(index)].name);
    const std::string of = field + " di " + keyword;
    const bool header = !f.item.empty() && f.item.front() == '[' && contains(f.item, "]");
    // A header or keyword where a number was expected means the record ended early and that item
    // begins the next record.
    const bool keyword_item = f.failure == ItemReader::Failure::kNotANumber &&
                              (header || match_keywords(block, f.item) != 0);
    if (f.failure == ItemReader::Failure::kPastEnd || keyword_item) {
      // The record is short of values: say so at the record.
      const size_t n = record->fields.size();
      short_record = keyword_item;
      failure = keyword + " ha " + std::to_string(index) + " de" + plural_article(int64_t(n)) +
                " " + std::to_string(n) + " valori: manca " + field;
      if (keyword_item) {
        failure_note = in_quotes(f.item) + ", " +
                       (header ? "un'intestazione" : "la parola chiave di un altro record") +
                       ", è letta al posto di " + field;
        failure_note_at = reader.spot();
      } else {
        failure += ", il testo finisce prima";
      }
      failure_at = record_at;
      // What follows the record is another record: the reading stops here.
      if (short_record) {
        mark_stopped(record_at.line);
        return ParseOutcome::kFailed;
      }
    } else if (f.failure == ItemReader::Failure::kNotANumber) {
      failure = "atteso un numero intero per " + of + ", trovato «" + f.item + "»";
    } else if (f.failure == ItemReader::Failure::kOutOfRange) {
      failure = f.item + " non sta nel campo " + of + " da " + std::to_string(f.bits) +
                " bit: " + std::to_string(f.min) + ".." + std::to_string(f.max);
    }
  }
  // A failure outside the record's fields keeps the reader's own message.
  mark_stopped();
  return ParseOutcome::kFailed;
}

ParseOutcome ParseContext::fail(std::string what) {
  failure = record != nullptr ? quoted_name(record->keyword) + ": " + what : std::move(what);
  failure_at = reader.spot();
  failure_note.clear();
  short_record = false;
  mark_stopped();
  return ParseOutcome::kFailed;
}

Diagnostic& ParseContext::record_failure() {
  // Each such failure is filed under kRunTimeFailure with no position; the note, when there is
  // one, points at the item that was read in place of a value.
  Diagnostic& d = record_error(model, errors::kRunTimeFailure, {}, file, failure_at, failure);
  if (!failure_note.empty()) add_note(d, failure_note_at, failure_note);
  return d;
}

// Ends the current text by removing it from the texts, and places the diagnostic at the record's
// keyword. When taken is given, it names the cell that was already held.
ParseOutcome ParseContext::stop(int32_t code, std::optional<int32_t> position, std::string detail,
                                std::optional<int64_t> taken) {
  texts.remove(current);
  mark_stopped();
  Diagnostic& d = record_error(model, code, position, file, record_at, std::move(detail));
  if (taken) note_holder(model, d, *taken);
  note_unread(d, /*text_only=*/false);
  return ParseOutcome::kStopped;
}

void ParseContext::hold(int64_t cell) {
  // The owner passed is 0 for the line text and 1 for any other text.
  hold_cell(model, cell, current == SourceKind::kLineText ? 0 : 1, record_at);
}

void ParseContext::note_unread(Diagnostic& d, bool text_only) const {
  if (model.explain_enabled) {
    // The reading on after the stop says what it finds; only a train text
    // that it cannot read either, for want of cells, is said here.
    if (!reading_on && current == SourceKind::kLineText && !text_only && model.cells.empty()) {
      add_note(d, d.at, "il testo del treno non è letto");
    }
    return;
  }
  // Outside explain mode, the note counts the lines left unread and, for the line text, adds that
  // the train text is not read either.
  const int lines = reader.unread_lines();
  const bool line_text = current == SourceKind::kLineText;
  std::string what;
  if (lines > 0) {
    what = "il resto del testo non è letto (" +
           (lines == 1 ? std::string("1 riga") : std::to_string(lines) + " righe") + ")";
  }
  if (line_text && !text_only) {
    what += what.empty() ? "il testo del treno non è letto" : ", né il testo del treno";
  }
  if (!what.empty()) add_note(d, d.at, what);
}

bool ParseContext::require_cells() {
  if (!model.cells.empty()) return true;
  failure = "la linea non ha celle: manca il record \"lunghezza percorso\"";
  failure_at = record_at;
  mark_stopped();
  return false;
}

// On a false return, outcome carries the result: kFailed when there are no cells yet. A position
// outside the cells records kBeyondCellArray, and when not reading on, leave together with kRead
// ends the line text as a normal finish, so the tail and the plan's end still run.
bool ParseContext::check_position(int32_t p, int64_t margin, bool* leave, ParseOutcome* outcome) {
  if (!require_cells()) {
    *outcome = ParseOutcome::kFailed;
    return false;
  }
  if (position_accepted(model, p, margin)) {
    if (warnings()) check_past_route_end(*this, p);
    return true;
  }
  Diagnostic& d = record_error(model, errors::kBeyondCellArray, p, file, record_at);
  note_unread(d, /*text_only=*/true);
  mark_stopped();
  // Reading on, the record is passed over like any other in error.
  *leave = !reading_on;
  *outcome = reading_on ? ParseOutcome::kStopped : ParseOutcome::kRead;
  return false;
}

bool ParseContext::read_record(std::initializer_list<int32_t*> targets, bool* leave,
                               ParseOutcome* outcome) {
  if (!read_longs(targets)) {
    *outcome = fail_read();
    return false;
  }
  // The first target is the record's position, checked here with a margin of 100.
  return check_position(**targets.begin(), 100, leave, outcome);
}

// The do-while writes the cell at the cursor even when the cursor is already at or past until:
// with cursor 2058 and until 2058, one cell is still written. It returns false, with the cursor
// left on the missing cell, when the run reaches past the cells.
bool fill_run(TrackModel& model, uint8_t Cell::*field, uint8_t value, int64_t* cursor,
              int64_t until) {
  do {
    if (!has_cell(model, *cursor)) return false;
    model.cells[static_cast<size_t>(*cursor)].*field = value;
    ++*cursor;
  } while (*cursor < until);
  return true;
}

}  // namespace scengen
