#include "lsp/document_symbols.h"

#include <cstdint>
#include <optional>

#include "report/html_text.h"

namespace scengen {
namespace {

// A place just past an item: its line and the byte after its last byte.
struct End {
  int line = 0;
  int column = 0;
};

End end_of(const SourceSpot& s) { return {s.line, s.column + s.length}; }

bool later(End a, End b) { return a.line > b.line || (a.line == b.line && a.column > b.column); }

// A record's values may run on to the next lines: its end is the furthest
// of its items.
End end_of(const TextEntry& e) {
  End end = end_of(e.at);
  for (const FieldValue& v : e.values) {
    if (later(end_of(v.at), end)) end = end_of(v.at);
  }
  return end;
}

void set_range(DocumentSymbol& s, const SourceSpot& first, End last) {
  s.range = {first.line, first.column, last.line == first.line ? last.column - first.column : 0};
  s.last_line = last.line;
  s.last_column = last.column;
}

// 10050 m reads "km 10.050"; -500 m "km -0.500".
std::string km(int64_t metres) { return "km " + km_text(metres); }

// The outline shows a station or a caption by its text and its km, a
// signal or a curve by its km and its keyword as written ("curvas4" tells
// the side and the class). What is missing or no number falls back to the
// keyword, selected as it stands.
std::optional<DocumentSymbol> record_symbol(const TextEntry& e) {
  DocumentSymbol s;
  if (e.record == &records::kStation) {
    s.kind = SymbolKind::kStation;
  } else if (e.record == &records::kSignal) {
    s.kind = SymbolKind::kSignal;
  } else if (e.record == &records::kCaption) {
    s.kind = SymbolKind::kCaption;
  } else if (e.record == &records::kCurve) {
    s.kind = SymbolKind::kCurve;
  } else {
    return std::nullopt;
  }
  // Each of the four records has its position first.
  const FieldValue* position = !e.values.empty() && e.values[0].is_number ? &e.values[0] : nullptr;
  s.name = e.item;
  s.selection = e.at;
  if (s.kind == SymbolKind::kStation || s.kind == SymbolKind::kCaption) {
    const FieldValue* text = nullptr;
    for (size_t i = 0; i < e.values.size(); ++i) {
      if (e.record->fields[i].bits == 0) text = &e.values[i];
    }
    if (text != nullptr && !text->text.empty()) {
      s.name = text->text;
      s.selection = text->at;
    }
    if (position != nullptr) s.detail = km(position->number);
  } else if (position != nullptr) {
    s.name = km(position->number);
    s.selection = position->at;
    s.detail = e.item;
  }
  set_range(s, e.at, end_of(e));
  return s;
}

}  // namespace

std::vector<DocumentSymbol> document_symbols(const std::vector<TextEntry>& entries, TextKind) {
  std::vector<DocumentSymbol> out;
  std::optional<DocumentSymbol> section;
  End section_end;
  const auto close_section = [&] {
    if (!section) return;
    set_range(*section, section->selection, section_end);
    out.push_back(std::move(*section));
    section.reset();
  };
  for (const TextEntry& e : entries) {
    if (e.kind == EntryKind::kHeader) {
      close_section();
      section.emplace();
      section->name = e.item;
      section->kind = SymbolKind::kSection;
      section->selection = e.at;
      section_end = end_of(e.at);
      continue;
    }
    // A section runs to the last item before the next header, whatever the
    // item is.
    if (section && later(end_of(e), section_end)) section_end = end_of(e);
    if (e.kind != EntryKind::kRecord) continue;
    std::optional<DocumentSymbol> s = record_symbol(e);
    if (!s) continue;
    (section ? section->children : out).push_back(std::move(*s));
  }
  close_section();
  return out;
}

}  // namespace scengen
