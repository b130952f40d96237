#include "lsp/signature_help.h"

#include <algorithm>

namespace scengen {
namespace {

bool before(TextPosition a, TextPosition b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

TextPosition start_of(const SourceSpot& s) { return {s.line, s.column}; }
TextPosition end_of(const SourceSpot& s) { return {s.line, s.column + s.length}; }

// "m: the signal goes into …", "kept 0..9: into value_a", "text: the
// station's name …".
std::string parameter_doc(const FieldSpec& f) {
  std::string head = f.bits == 0 ? "text" : f.unit;
  if (*f.kept != '\0') head += (head.empty() ? "kept " : ", kept ") + std::string(f.kept);
  return head.empty() ? f.does : head + ": " + f.does;
}

}  // namespace

std::optional<SignatureHelp> signature_help_at(const std::vector<TextEntry>& entries,
                                               TextPosition at) {
  // The entry the cursor stands in: the last one that starts at or before it.
  const TextEntry* e = nullptr;
  for (const TextEntry& entry : entries) {
    if (before(at, start_of(entry.at))) break;
    e = &entry;
  }
  if (e == nullptr || e->kind != EntryKind::kRecord || e->record == nullptr) return std::nullopt;
  // Inside the keyword: not yet at the values.
  if (before(at, end_of(e->at))) return std::nullopt;
  const RecordSpec& r = *e->record;
  // A whole record ends with its last value's line: below it the author
  // writes something else. One still short of values goes on to the next
  // item, as a line break reads like a comma.
  if (e->values.size() == r.fields.size() && at.line > e->values.back().at.line) {
    return std::nullopt;
  }

  SignatureHelp help;
  help.label = r.keyword;
  for (const FieldSpec& f : r.fields) {
    help.label += ", ";
    const int first = static_cast<int>(help.label.size());
    help.label += f.name;
    help.parameters.emplace_back(first, static_cast<int>(help.label.size()));
    help.parameter_docs.push_back(parameter_doc(f));
  }
  help.documentation = r.summary;
  // The values wholly before the cursor, with at least a separator between:
  // a cursor touching a value's end is still on it.
  int done = 0;
  for (const FieldValue& v : e->values) {
    if (before(end_of(v.at), at)) ++done;
  }
  help.active = std::min(done, static_cast<int>(r.fields.size()) - 1);
  return help;
}

}  // namespace scengen
