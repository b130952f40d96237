#include "lsp/completion.h"

#include <optional>

#include "compiler/record_table.h"

namespace scengen {
namespace {

// Where the cursor stands: nothing is read before "[generale]"; in the line
// text the general block runs to the next header and the positioned records
// follow it.
std::optional<RecordPlace> place_at(std::string_view text, TextKind kind, TextPosition at) {
  int headers = 0;
  for (const TextEntry& e : read_entries(text, kind)) {
    if (e.kind != EntryKind::kHeader) continue;
    // A header counts once the cursor is past its last byte: typing inside
    // "[generale]" is still before it.
    const bool passed =
        e.at.line < at.line || (e.at.line == at.line && e.at.column + e.at.length <= at.column);
    if (!passed) break;
    ++headers;
  }
  if (headers == 0) return std::nullopt;
  if (kind == TextKind::kTrain) return RecordPlace::kTrain;
  return headers == 1 ? RecordPlace::kGeneral : RecordPlace::kPositioned;
}

// Plain text in a snippet: "$", "}" and "\" would start or end a tab stop.
std::string escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '$' || c == '}' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

CompletionEntry entry(const RecordSpec& r, const std::string& spelling) {
  CompletionEntry c{spelling, r.summary, escaped(spelling)};
  int stop = 0;
  for (const FieldSpec& f : r.fields) {
    c.snippet += ", ${" + std::to_string(++stop) + ":" + escaped(f.name) + "}";
  }
  return c;
}

// The keyword as the carried texts spell it: the table's example row up to
// its first comma, "percentuale massa frenata" where the table says "massa
// frenata".
std::string carried_spelling(const RecordSpec& r) {
  const std::string_view example = r.example;
  return std::string(example.substr(0, example.find(',')));
}

}  // namespace

std::vector<CompletionEntry> completions_at(std::string_view text, TextKind kind, TextPosition at) {
  const std::optional<RecordPlace> place = place_at(text, kind, at);
  std::vector<CompletionEntry> out;
  if (!place) return out;
  for (const RecordSpec& r : record_table()) {
    if (r.place != *place) continue;
    if (&r == &records::kCurve) {
      // The keyword carries the side and the class: curvas1 … curvad6.
      for (const char side : {'s', 'd'}) {
        for (char digit = '1'; digit <= '6'; ++digit) {
          out.push_back(entry(r, std::string("curva") + side + digit));
        }
      }
    } else if (&r == &records::kRepetition) {
      // Without its 4 or its 9 the keyword is an error.
      out.push_back(entry(r, "ripetizione segnali 4 codici"));
      out.push_back(entry(r, "ripetizione segnali 9 codici"));
    } else {
      out.push_back(entry(r, carried_spelling(r)));
    }
  }
  return out;
}

}  // namespace scengen
