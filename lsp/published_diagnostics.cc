/*
 * Turns the compiler's diagnostics of one text into the protocol's diagnostic objects.
 * lsp_diagnostics places each one in its home text through lsp_range. lsp_range maps a 1-based
 * line, a 1-based column and a byte length to client positions with TextLines::client_column. Each
 * note points into whichever text in `texts` it names.
 */
#include "lsp/published_diagnostics.h"

#include "output/error_report.h"

namespace scengen {
namespace {

// Notes are published as 3, the protocol's Information level.
int severity_number(Severity s) {
  switch (s) {
    case Severity::kError:
      return 1;
    case Severity::kWarning:
      return 2;
    case Severity::kNote:
      break;
  }
  return 3;
}

// An error recorded by a code says what the code means; a diagnostic
// without a code (the final check) says it all in its detail.
std::string words(const Diagnostic& d) {
  return shown_utf8(d.severity == Severity::kError && d.code == 0 ? d.detail : diagnostic_words(d));
}

Json position(const TextLines& lines, size_t line, size_t byte, PositionEncoding encoding) {
  return Json{{"line", line}, {"character", lines.client_column(line, byte, encoding)}};
}

}  // namespace

Json lsp_range(const TextLines& lines, SourceSpot at, PositionEncoding encoding) {
  // A spot with no line, or a line past the last, becomes an empty range at the text's start.
  if (at.line < 1 || static_cast<size_t>(at.line) > lines.count()) {
    return Json{{"start", position(lines, 0, 0, encoding)},
                {"end", position(lines, 0, 0, encoding)}};
  }
  const auto line = static_cast<size_t>(at.line - 1);
  // Columns count from 1. Column 3 with length 10 covers bytes 2 to 12 of the line, and length 0
  // runs to the line's end.
  const size_t start = at.column > 0 ? static_cast<size_t>(at.column - 1) : 0;
  const size_t end =
      at.length > 0 ? start + static_cast<size_t>(at.length) : lines.line(line).size();
  // std::max keeps the end from coming before the start when the column lies past the line's end.
  return Json{{"start", position(lines, line, start, encoding)},
              {"end", position(lines, line, std::max(start, end), encoding)}};
}

Json lsp_diagnostics(const std::vector<Diagnostic>& diagnostics, const std::string& own,
                     const PlacedTexts& texts, PositionEncoding encoding) {
  const PlacedText& home = texts.at(own);
  Json out = Json::array();
  for (const Diagnostic& d : diagnostics) {
    // For the first kMaxPublished items, item i is diagnostic i; the next slot instead counts the
    // rest, so 520 diagnostics give 500 items plus one saying 20 more.
    if (out.size() == kMaxPublished) {
      out.push_back(Json{{"range", lsp_range(*home.lines, {}, encoding)},
                         {"severity", 3},
                         {"source", "scengen"},
                         {"message", "altre " + std::to_string(diagnostics.size() - kMaxPublished) +
                                         " diagnosi non mostrate: compila con scengen compile"}});
      break;
    }
    Json item{{"range", lsp_range(*home.lines, d.at, encoding)},
              {"severity", severity_number(d.severity)},
              {"source", "scengen"}};
    if (d.code != 0) {
      item["code"] = d.code;
    } else if (!d.name.empty()) {
      item["code"] = d.name;
    }
    std::string message = words(d);
    if (!d.notes.empty()) message += "\n" + words(d.notes.front());
    item["message"] = message;
    Json related = Json::array();
    for (const Diagnostic& note : d.notes) {
      // A note without a place of its own points at the diagnostic's.
      const auto it = texts.find(note.file);
      // A note is placed only if its file is one of the texts and it has a line; otherwise it
      // points where its diagnostic does.
      const bool placed = it != texts.end() && note.at.line > 0;
      const PlacedText& where = placed ? it->second : home;
      related.push_back(Json{
          {"location", Json{{"uri", where.uri},
                            {"range", lsp_range(*where.lines, placed ? note.at : d.at, encoding)}}},
          {"message", words(note)}});
    }
    if (!related.empty()) item["relatedInformation"] = related;
    // The fix travels in the diagnostic's data, which the protocol sends back with the diagnostic.
    if (!d.fix.empty()) item["data"] = Json{{"fix", d.fix}};
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace scengen
