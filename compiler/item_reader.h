#pragma once

// Reads a source text as a stream of items, the way the compiler expects
// them: not line by line, but one text item or one number item per read,
// lines and commas only separating them.
//
//   text item    leading blanks skipped; runs to the next comma or line end,
//                which is consumed; trailing blanks dropped. An item that
//                begins with a double quote runs to the closing quote (or the
//                line end), and the rest up to the comma or line end is
//                passed over. An empty line is one empty item.
//   number item  leading blanks skipped; runs to the next blank, comma or
//                line end; then the blanks and one comma or one line end, if
//                one follows, are consumed. An empty number reads 0, so
//                "0    ,0" is two numbers and "1 2 3" is three. Only a whole
//                decimal number ("-7", "+5", "0042") is a number.
//
// Blanks are spaces and tabs; a line ends with CR LF, LF or a lone CR.
// A read that finds the text already at its end fails, and so does a number
// that is not a whole decimal number or does not fit its field: these are
// the parser's run-time failures, and failure() says which.

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/diagnostic.h"

namespace scengen {

class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // True once every byte has been consumed.
  bool eof() const { return pos_ >= text_.size(); }

  bool read_text(std::string* item);
  bool read_long(int32_t* value);  // signed 32-bit field
  bool read_word(int16_t* value);  // signed 16-bit field
  bool read_byte(uint8_t* value);  // unsigned 8-bit field

  // Line (from 1) on which the last item read begins.
  int line() const { return item_line_; }
  // The last item read: its line, the byte column of its first non-blank
  // character and the bytes it spans (a quoted item with its quotes).
  SourceSpot spot() const { return {item_line_, item_column_, item_length_}; }
  // Whether the last text item ended at a comma rather than a line end.
  bool text_ended_at_comma() const { return ended_at_comma_; }
  // What is left of the current line, not yet read.
  std::string_view rest_of_line() const;
  // Passes over what is left of the current line and its end; nothing when
  // the reader stands at the start of a line already.
  void skip_rest_of_line();
  // How many lines, or parts of lines, are left unread.
  int unread_lines() const;
  // Why the last read failed, in the words of a diagnostic.
  const std::string& failure() const { return failure_; }

  // The same, for a diagnostic to word in its own terms: what failed, the
  // item that failed (empty past the end) and, for a number out of its
  // field, the field's bits and range.
  enum class Failure { kNone, kPastEnd, kNotANumber, kOutOfRange };
  struct FailedRead {
    Failure failure = Failure::kNone;
    std::string item;
    int bits = 0;
    int64_t min = 0, max = 0;
  };
  const FailedRead& failed_read() const { return failed_; }

  // How many reads were made, failed ones included: the parser counts the
  // values of a record with it.
  int reads() const { return reads_; }
  // Puts the last item back, to be read again by the next read.
  void unread_item();

 private:
  bool read_number(int64_t min, int64_t max, int bits, const char* field, int64_t* value);
  bool at_line_end() const;
  void consume_line_end();
  void skip_blanks();
  bool past_end();
  void start_item();

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;  // offset of the current line's first byte
  int item_line_ = 1;
  int item_column_ = 1;
  int item_length_ = 0;
  bool ended_at_comma_ = false;
  std::string failure_;
  FailedRead failed_;
  int reads_ = 0;
  // Where the last item began, for unread_item().
  size_t item_pos_ = 0;
  size_t item_line_start_ = 0;
};

}  // namespace scengen
