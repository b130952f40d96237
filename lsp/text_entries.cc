#include "lsp/text_entries.h"

#include <bit>

#include "compiler/item_reader.h"

namespace scengen {
namespace {

bool is_header(std::string_view item) { return contains(item, "[") && contains(item, "]"); }

// Byte offsets of the lines' first bytes: a line ends with CR LF, LF or a
// lone CR, as the item reader has it.
std::vector<size_t> line_starts(std::string_view text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

std::string spelt(std::string_view text, const std::vector<size_t>& starts, SourceSpot at) {
  if (at.line < 1 || static_cast<size_t>(at.line) > starts.size() || at.column < 1) return "";
  const size_t from = starts[static_cast<size_t>(at.line - 1)] + static_cast<size_t>(at.column - 1);
  if (from >= text.size()) return "";
  return std::string(text.substr(from, static_cast<size_t>(at.length)));
}

// The values of a record's fields, as many as stand before the text's end
// or the next keyword.
void read_values(ItemReader& reader, std::string_view text, const std::vector<size_t>& starts,
                 TextEntry& entry) {
  int last_line = entry.at.line;
  for (const FieldSpec& field : entry.record->fields) {
    if (reader.eof()) return;
    FieldValue value;
    if (field.bits == 0) {
      reader.read_text(&value.text);
      value.at = reader.spot();
      entry.values.push_back(std::move(value));
      continue;
    }
    int32_t number = 0;
    const bool read = reader.read_long(&number);
    value.at = reader.spot();
    if (read) {
      value.is_number = true;
      value.number = number;
      value.text = spelt(text, starts, value.at);
    } else {
      value.text = reader.failed_read().item;
      // On a later line, the next record's keyword or a header where this
      // one's value should stand: the record ends short.
      if (value.at.line > last_line && !looks_like_number(value.text)) {
        reader.unread_item();
        return;
      }
    }
    last_line = value.at.line;
    entry.values.push_back(std::move(value));
  }
}

}  // namespace

const RecordSpec* record_of_test(KeywordBlock block, int test) {
  const RecordPlace place = block == KeywordBlock::kGeneral      ? RecordPlace::kGeneral
                            : block == KeywordBlock::kPositioned ? RecordPlace::kPositioned
                                                                 : RecordPlace::kTrain;
  int seen = 0;
  for (const RecordSpec& r : record_table()) {
    if (r.place != place) continue;
    if (seen++ == test) return &r;
  }
  return nullptr;
}

std::vector<TextEntry> read_entries(std::string_view text, TextKind kind) {
  const std::vector<size_t> starts = line_starts(text);
  std::vector<TextEntry> entries;
  ItemReader reader(text);
  bool started = false;  // "[generale]" read
  KeywordBlock block = kind == TextKind::kLine ? KeywordBlock::kGeneral : KeywordBlock::kTrain;
  while (!reader.eof()) {
    TextEntry entry;
    reader.read_text(&entry.item);
    if (entry.item.empty()) continue;
    entry.at = reader.spot();
    entry.block = block;
    if (!started) {
      if (contains_any_case(entry.item, "[generale]")) {
        started = true;
        entry.kind = EntryKind::kHeader;
      }
    } else if (contains(entry.item, "-") && !looks_like_number(entry.item)) {
      entry.kind = EntryKind::kComment;
    } else if (is_header(entry.item)) {
      entry.kind = EntryKind::kHeader;
      // The general block ends at the first header after it.
      if (block == KeywordBlock::kGeneral) block = KeywordBlock::kPositioned;
    } else if (const uint32_t mask = match_keywords(block, entry.item); mask != 0) {
      entry.kind = EntryKind::kRecord;
      entry.record = record_of_test(block, std::countr_zero(mask));
      if (entry.record != nullptr) read_values(reader, text, starts, entry);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace scengen
