/*
 * Builds the JSON replies to the server's per-document requests: hover, completion, document
 * symbols, signature help, inlay hints, code actions and semantic tokens. Most replies parse the
 * bytes into entries with read_entries and ask the matching module for an answer in 1-based lines
 * and byte columns. Positions are converted in both directions through TextLines in the client's
 * position encoding. Each request reply first checks beyond_size and, for an oversized text,
 * returns what an empty answer would give without parsing.
 */
#include "lsp/replies.h"

#include <algorithm>

#include "lsp/completion.h"
#include "lsp/document_symbols.h"
#include "lsp/hover.h"
#include "lsp/inlay_hints.h"
#include "lsp/json_params.h"
#include "lsp/pairing.h"
#include "lsp/published_diagnostics.h"
#include "lsp/quick_fixes.h"
#include "lsp/semantic_tokens.h"
#include "lsp/signature_help.h"
#include "lsp/text_entries.h"

namespace scengen {
namespace {

// A client position as the compiler counts it.
TextPosition text_position(const TextLines& lines, const Json& position, PositionEncoding e) {
  // The line is clamped into the text's lines and a negative character to 0, so a position past
  // the end lands on the last line; the result counts from 1.
  const int64_t line = std::clamp<int64_t>(number_member(position, "line"), 0,
                                           static_cast<int64_t>(lines.count()) - 1);
  const int64_t character = std::max<int64_t>(number_member(position, "character"), 0);
  const size_t byte = lines.byte_column(static_cast<size_t>(line), character, e);
  return {static_cast<int>(line + 1), static_cast<int>(byte + 1)};
}

Json client_position(const TextLines& lines, int line, int column, PositionEncoding e) {
  // This is the inverse of text_position: a line or column of 0 or less is taken as the first.
  const size_t n = line > 0 ? static_cast<size_t>(line - 1) : 0;
  const size_t byte = column > 0 ? static_cast<size_t>(column - 1) : 0;
  return Json{{"line", n}, {"character", lines.client_column(n, byte, e)}};
}

// The lines a range covers, from 1.
std::pair<int, int> line_span(const Json& range) {
  const int64_t first = number_member(member(range, "start"), "line");
  const int64_t last = number_member(member(range, "end"), "line");
  return {static_cast<int>(std::clamp<int64_t>(first, 0, 1 << 30) + 1),
          static_cast<int>(std::clamp<int64_t>(last, 0, 1 << 30) + 1)};
}

int lsp_symbol_kind(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::kSection:
      return 3;  // Namespace
    case SymbolKind::kStation:
      return 23;  // Struct
    case SymbolKind::kSignal:
      return 24;  // Event
    case SymbolKind::kCaption:
      return 15;  // String
    case SymbolKind::kCurve:
      break;
  }
  return 12;  // Function: it bends the track
}

Json symbol_json(const DocumentSymbol& s, const TextLines& lines, PositionEncoding e) {
  // The whole range runs to last_line and last_column, while the selection is the name's own span
  // on a single line.
  Json range{{"start", client_position(lines, s.range.line, s.range.column, e)},
             {"end", client_position(lines, s.last_line, s.last_column, e)}};
  Json selection{{"start", client_position(lines, s.selection.line, s.selection.column, e)},
                 {"end", client_position(lines, s.selection.line,
                                         s.selection.column + s.selection.length, e)}};
  // An empty name is sent as '?' so that no symbol is nameless.
  Json out{{"name", s.name.empty() ? std::string("?") : shown_utf8(s.name)},
           {"kind", lsp_symbol_kind(s.kind)},
           {"range", range},
           {"selectionRange", selection}};
  if (!s.detail.empty()) out["detail"] = shown_utf8(s.detail);
  Json children = Json::array();
  // Children are converted recursively with the same lines and encoding.
  for (const DocumentSymbol& c : s.children) children.push_back(symbol_json(c, lines, e));
  if (!children.empty()) out["children"] = children;
  return out;
}

// A text larger than the server compiles gets no answers either, as an
// empty one would: each takes a time that grows with the text.
bool beyond_size(const Document& d) { return d.bytes.size() > kMaxTextBytes; }

}  // namespace

Json semantic_token_legend() {
  // kIgnored is a comment with the modifier "ignored", as the compiler
  // passes it over like one.
  return Json{{"tokenTypes", {"keyword", "number", "string", "namespace", "comment"}},
              {"tokenModifiers", {"ignored"}}};
}

Json hover_reply(const Document& d, std::optional<std::string_view> line_text, const Json& params,
                 PositionEncoding encoding) {
  if (beyond_size(d)) return nullptr;
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding);
  const std::vector<TextEntry> entries = read_entries(d.bytes, d.kind);
  std::vector<TextEntry> line_entries;
  const std::vector<TextEntry>* line = nullptr;
  // A line text serves as its own line entries. A train text reads the line text it was given, and
  // without one hover_at gets a null line.
  if (d.kind == TextKind::kLine) {
    line = &entries;
  } else if (line_text) {
    line_entries = read_entries(*line_text, TextKind::kLine);
    line = &line_entries;
  }
  const std::optional<HoverText> h = hover_at(entries, line, at);
  // A null result is sent as JSON null, meaning no hover.
  if (!h) return nullptr;
  return Json{
      {"contents", Json{{"kind", "markdown"}, {"value", shown_utf8(h->markdown)}}},
      {"range", Json{{"start", client_position(lines, h->range.line, h->range.column, encoding)},
                     {"end", client_position(lines, h->range.line,
                                             h->range.column + h->range.length, encoding)}}}};
}

Json completion_reply(const Document& d, const Json& params, PositionEncoding encoding) {
  // isIncomplete false lets the client filter the same list as typing goes on.
  if (beyond_size(d)) return Json{{"isIncomplete", false}, {"items", Json::array()}};
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding);
  Json items = Json::array();
  for (const CompletionEntry& c : completions_at(d.bytes, d.kind, at)) {
    // Each item inserts its snippet rather than its label.
    items.push_back(Json{{"label", c.label},
                         {"kind", 14},  // Keyword
                         {"detail", c.detail},
                         {"insertText", c.snippet},
                         {"insertTextFormat", 2}});  // Snippet
  }
  return Json{{"isIncomplete", false}, {"items", items}};
}

Json document_symbols_reply(const Document& d, PositionEncoding encoding) {
  if (beyond_size(d)) return Json::array();
  const TextLines lines(d.bytes, d.latin1);
  Json out = Json::array();
  for (const DocumentSymbol& s : scengen::document_symbols(read_entries(d.bytes, d.kind), d.kind)) {
    out.push_back(symbol_json(s, lines, encoding));
  }
  return out;
}

Json signature_help_reply(const Document& d, const Json& params, PositionEncoding encoding) {
  if (beyond_size(d)) return nullptr;
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding);
  const std::optional<SignatureHelp> help = signature_help_at(read_entries(d.bytes, d.kind), at);
  if (!help) return nullptr;
  // The fields' places in the label, in the client's units: "velocità"
  // is 9 bytes but 8 UTF-16 units.
  const TextLines label(help->label, false);
  const auto units = [&](int byte) {
    return label.client_column(0, static_cast<size_t>(std::max(byte, 0)), encoding);
  };
  Json parameters = Json::array();
  for (size_t i = 0; i < help->parameters.size(); ++i) {
    // Each parameter is a pair of start and end offsets into the label; documentation is added
    // only where a doc exists for that index.
    Json p{{"label", {units(help->parameters[i].first), units(help->parameters[i].second)}}};
    if (i < help->parameter_docs.size()) p["documentation"] = help->parameter_docs[i];
    parameters.push_back(p);
  }
  return Json{{"signatures",
               {Json{{"label", help->label},
                     {"documentation", help->documentation},
                     {"parameters", parameters}}}},
              {"activeSignature", 0},
              {"activeParameter", help->active}};
}

Json inlay_hints_reply(const Document& d, const Json& params, PositionEncoding encoding) {
  if (beyond_size(d)) return Json::array();
  const TextLines lines(d.bytes, d.latin1);
  // Only hints on the requested lines are built.
  const auto [first, last] = line_span(member(params, "range"));
  Json out = Json::array();
  for (const InlayHint& h : scengen::inlay_hints(read_entries(d.bytes, d.kind), first, last)) {
    out.push_back(Json{{"position", client_position(lines, h.at.line, h.at.column, encoding)},
                       {"label", h.label},
                       {"kind", 2},  // Parameter
                       {"paddingRight", true}});
  }
  return out;
}

Json code_actions_reply(const Document& d, const std::vector<Diagnostic>& diagnostics,
                        const Json& published, const Json& params, PositionEncoding encoding) {
  if (beyond_size(d)) return Json::array();
  const TextLines lines(d.bytes, d.latin1);
  const auto [first, last] = line_span(member(params, "range"));
  Json out = Json::array();
  // Each fix becomes an edit of this document's URI that replaces its item's range.
  for (const QuickFix& f : quick_fixes(diagnostics, first, last)) {
    Json edit{{"range", lsp_range(lines, f.replace, encoding)}, {"newText", shown_utf8(f.with)}};
    Json action{{"title", shown_utf8(f.title)},
                {"kind", "quickfix"},
                {"isPreferred", true},
                {"edit", Json{{"changes", Json{{d.uri, {edit}}}}}}};
    // The published diagnostic with the same index is attached when the published list reaches
    // that index.
    if (f.diagnostic < published.size()) action["diagnostics"] = {published[f.diagnostic]};
    out.push_back(action);
  }
  return out;
}

Json semantic_tokens_reply(const Document& d, PositionEncoding encoding) {
  if (beyond_size(d)) return Json{{"data", Json::array()}};
  const TextLines lines(d.bytes, d.latin1);
  std::vector<int64_t> data;
  int64_t previous_line = 0, previous_start = 0;
  for (const SemanticToken& t : scengen::semantic_tokens(read_entries(d.bytes, d.kind))) {
    // Tokens without a line or a length are skipped without moving the previous position that the
    // next delta counts from.
    if (t.at.line < 1 || t.at.length <= 0) continue;
    const auto line = static_cast<size_t>(t.at.line - 1);
    const auto byte = static_cast<size_t>(t.at.column - 1);
    const int64_t start = lines.client_column(line, byte, encoding);
    const int64_t end =
        lines.client_column(line, byte + static_cast<size_t>(t.at.length), encoding);
    const auto n = static_cast<int64_t>(line);
    data.push_back(n - previous_line);
    data.push_back(n == previous_line ? start - previous_start : start);
    // The length is taken as end minus start in client units, so a multi-byte character counts as
    // the encoding counts it.
    data.push_back(end - start);
    const bool ignored = t.type == TokenType::kIgnored;
    // kIgnored is sent as type 4, 'comment', with modifier mask 1 for 'ignored'.
    data.push_back(ignored ? 4 : static_cast<int64_t>(t.type));
    data.push_back(ignored ? 1 : 0);
    previous_line = n;
    previous_start = start;
  }
  return Json{{"data", data}};
}

}  // namespace scengen
