/*
 * Implements ItemReader's item-by-item scan of a text held as a string_view, with pos_, line_ and
 * line_start_ as the cursor. Each read bumps reads_ and skips blanks. start_item then records
 * where the item begins (which unread_item rewinds to), the item is scanned, and one comma or line
 * end after it is consumed. A failure sets both the worded failure_ and the structured failed_. A
 * read at the end goes through past_end, which points just after the last line's last byte. The
 * typed readers narrow read_number's 64-bit value only after it has passed the field's range.
 */
#include "compiler/item_reader.h"

namespace scengen {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool ItemReader::at_line_end() const { return !eof() && is_line_end(text_[pos_]); }

// Called only with pos_ on a CR or LF. A CR directly followed by LF is taken as one line end, a
// lone CR or LF as one each, and line_start_ is left on the next line's first byte.
void ItemReader::consume_line_end() {
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
  line_start_ = pos_;
}

void ItemReader::skip_blanks() {
  while (!eof() && is_blank(text_[pos_])) ++pos_;
}

bool ItemReader::past_end() {
  // Point just past the end of the last line of the text, not at the empty
  // one after its end.
  size_t end = text_.size();
  const bool ends_with_line_end = end > 0 && is_line_end(text_[end - 1]);
  // The LF of a final CR LF goes first, so that the next decrement drops the CR as well. Example:
  // "ab\r\n" leaves end 2, start 0, column 3.
  if (end > 1 && text_[end - 1] == '\n' && text_[end - 2] == '\r') --end;
  if (ends_with_line_end) --end;
  size_t start = end;
  while (start > 0 && !is_line_end(text_[start - 1])) --start;
  item_line_ = ends_with_line_end ? line_ - 1 : line_;
  item_column_ = static_cast<int>(end - start) + 1;
  item_length_ = 0;
  failure_ = "lettura oltre la fine del file";
  failed_ = {Failure::kPastEnd, "", 0, 0, 0};
  return false;
}

// Runs after the blanks are skipped, so the column is that of the first non-blank byte, counted
// from 1.
void ItemReader::start_item() {
  item_line_ = line_;
  item_column_ = static_cast<int>(pos_ - line_start_) + 1;
  item_pos_ = pos_;
  item_line_start_ = line_start_;
}

// Only the cursor goes back: reads_, the failure, the spot and ended_at_comma_ stay as the last
// read left them.
void ItemReader::unread_item() {
  pos_ = item_pos_;
  line_ = item_line_;
  line_start_ = item_line_start_;
}

std::string_view ItemReader::rest_of_line() const {
  size_t end = pos_;
  while (end < text_.size() && !is_line_end(text_[end])) ++end;
  return text_.substr(pos_, end - pos_);
}

void ItemReader::skip_rest_of_line() {
  // At a line start the previous line is already consumed (a text read ends by consuming its line
  // end), and skipping here would swallow a whole unread line.
  if (pos_ == line_start_) return;
  while (!eof() && !is_line_end(text_[pos_])) ++pos_;
  if (!eof()) consume_line_end();
}

int ItemReader::unread_lines() const {
  int lines = 0;
  for (size_t i = pos_; i < text_.size(); ++i) {
    // A CR counts only when no LF follows, so CR LF is one end. Example: from "d\r\n\"open\r\n"
    // this counts 2.
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) {
      ++lines;
    }
  }
  // A last line without a line end counts once more, but only when something is left to read.
  if (pos_ < text_.size() && !is_line_end(text_.back())) ++lines;
  return lines;
}

bool ItemReader::read_text(std::string* item) {
  ++reads_;
  if (eof()) return past_end();
  skip_blanks();
  start_item();
  size_t start = pos_;
  size_t end;
  // For a quoted item the value starts after the opening quote. The span adds 1 for that quote and
  // 1 more for a closing one: "\"a, b\"" gives 4 + 1 + 1 = 6.
  if (!eof() && text_[pos_] == '"') {
    start = ++pos_;
    while (!eof() && text_[pos_] != '"' && !is_line_end(text_[pos_])) ++pos_;
    end = pos_;
    // The span takes in the closing quote when there is one.
    item_length_ = static_cast<int>(end - start + 1 + (!eof() && text_[pos_] == '"' ? 1 : 0));
    while (!eof() && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
  } else {
    while (!eof() && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
    // Trailing blanks are dropped from the value and the span, but they stay consumed.
    end = pos_;
    while (end > start && is_blank(text_[end - 1])) --end;
    item_length_ = static_cast<int>(end - start);
  }
  item->assign(text_.substr(start, end - start));
  // Stays false when the text ends with no separator after the item.
  ended_at_comma_ = false;
  if (!eof()) {
    if (text_[pos_] == ',') {
      ++pos_;
      ended_at_comma_ = true;
    } else {
      consume_line_end();
    }
  }
  return true;
}

bool ItemReader::read_number(int64_t min, int64_t max, int bits, const char* field,
                             int64_t* value) {
  ++reads_;
  if (eof()) return past_end();
  skip_blanks();
  start_item();
  const size_t start = pos_;
  while (!eof() && !is_blank(text_[pos_]) && text_[pos_] != ',' && !is_line_end(text_[pos_])) {
    ++pos_;
  }
  const std::string_view token = text_.substr(start, pos_ - start);
  item_length_ = static_cast<int>(token.size());
  // The blanks and one separator are consumed before the token is checked, so a failed number
  // still leaves the reader past it; "12a\r\n" fails and leaves eof() true.
  skip_blanks();
  if (!eof()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (at_line_end()) {
      consume_line_end();
    }
  }

  // An empty field reads 0.
  int64_t v = 0;
  size_t i = 0;
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    i = 1;
  }
  bool too_large = false;
  // A lone sign is not a number. An empty token skips the loop and reads 0.
  if (!token.empty() && i == token.size()) {
    failure_ = "\"" + std::string(token) + "\" non è un numero intero";
    failed_ = {Failure::kNotANumber, std::string(token), bits, min, max};
    return false;
  }
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9') {
      failure_ = "\"" + std::string(token) + "\" non è un numero intero";
      failed_ = {Failure::kNotANumber, std::string(token), bits, min, max};
      return false;
    }
    // Past 2^40 no field can hold it; stop growing so nothing overflows.
    if (v < (int64_t{1} << 40))
      v = v * 10 + (c - '0');
    else
      too_large = true;
  }
  // The sign is applied after the digits, so "-2147483648" builds 2147483648 in 64 bits and then
  // fits INT32_MIN.
  if (negative) v = -v;
  // Leaves *value unchanged on failure, as on every failing path.
  if (too_large || v < min || v > max) {
    failure_ = "il valore " + std::string(token) + " non sta in un campo " + field + " da " +
               std::to_string(bits) + " bit (" + std::to_string(min) + ".." + std::to_string(max) +
               ")";
    failed_ = {Failure::kOutOfRange, std::string(token), bits, min, max};
    return false;
  }
  *value = v;
  return true;
}

bool ItemReader::read_long(int32_t* value) {
  int64_t v;
  if (!read_number(INT32_MIN, INT32_MAX, 32, "con segno", &v)) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

bool ItemReader::read_word(int16_t* value) {
  int64_t v;
  if (!read_number(INT16_MIN, INT16_MAX, 16, "con segno", &v)) return false;
  *value = static_cast<int16_t>(v);
  return true;
}

bool ItemReader::read_byte(uint8_t* value) {
  int64_t v;
  if (!read_number(0, UINT8_MAX, 8, "senza segno", &v)) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

}  // namespace scengen
