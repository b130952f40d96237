#include "lsp/server.h"

#include <algorithm>

#include "lsp/completion.h"
#include "lsp/document_symbols.h"
#include "lsp/hover.h"
#include "lsp/inlay_hints.h"
#include "lsp/published_diagnostics.h"
#include "lsp/quick_fixes.h"
#include "lsp/semantic_tokens.h"
#include "lsp/signature_help.h"
#include "lsp/text_entries.h"

namespace scengen {
namespace {

// A request's parameters that do not say what it needs: -32602.
struct BadParams {
  std::string what;
};

const Json& member(const Json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) throw BadParams{std::string("no ") + name};
  return object[name];
}

std::string text_member(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (!value.is_string()) throw BadParams{std::string(name) + " is not a string"};
  return value.get<std::string>();
}

int64_t number_member(const Json& object, const char* name) {
  const Json& value = member(object, name);
  if (!value.is_number_integer()) throw BadParams{std::string(name) + " is not a whole number"};
  return value.get<int64_t>();
}

std::string uri_of(const Json& params) {
  return text_member(member(params, "textDocument"), "uri");
}

// A client position as the compiler counts it.
TextPosition text_position(const TextLines& lines, const Json& position, PositionEncoding e) {
  const int64_t line = std::clamp<int64_t>(number_member(position, "line"), 0,
                                           static_cast<int64_t>(lines.count()) - 1);
  const int64_t character = std::max<int64_t>(number_member(position, "character"), 0);
  const size_t byte = lines.byte_column(static_cast<size_t>(line), character, e);
  return {static_cast<int>(line + 1), static_cast<int>(byte + 1)};
}

Json client_position(const TextLines& lines, int line, int column, PositionEncoding e) {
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

// The semantic tokens' legend: kIgnored is a comment with the modifier
// "ignored", as the compiler passes it over like one.
constexpr const char* kTokenTypes[] = {"keyword", "number", "string", "namespace", "comment"};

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
  Json range{{"start", client_position(lines, s.range.line, s.range.column, e)},
             {"end", client_position(lines, s.last_line, s.last_column, e)}};
  Json selection{{"start", client_position(lines, s.selection.line, s.selection.column, e)},
                 {"end", client_position(lines, s.selection.line,
                                         s.selection.column + s.selection.length, e)}};
  Json out{{"name", s.name.empty() ? std::string("?") : shown_utf8(s.name)},
           {"kind", lsp_symbol_kind(s.kind)},
           {"range", range},
           {"selectionRange", selection}};
  if (!s.detail.empty()) out["detail"] = shown_utf8(s.detail);
  Json children = Json::array();
  for (const DocumentSymbol& c : s.children) children.push_back(symbol_json(c, lines, e));
  if (!children.empty()) out["children"] = children;
  return out;
}

}  // namespace

std::vector<std::string> Server::handle(const Framed& message, Clock::time_point now) {
  std::vector<std::string> out;
  if (!message.ok) {
    out.push_back(json_text(error_response(nullptr, rpc::kParseError, message.error)));
    return out;
  }
  Json m = Json::parse(message.body, nullptr, false);
  if (m.is_discarded()) {
    out.push_back(json_text(error_response(nullptr, rpc::kParseError, "the body is not JSON")));
    return out;
  }
  const bool has_id = m.is_object() && m.contains("id") &&
                      (m["id"].is_string() || m["id"].is_number_integer() || m["id"].is_null());
  const Json id = has_id ? m["id"] : Json(nullptr);
  if (!m.is_object() || m.value("jsonrpc", Json()) != "2.0" || (m.contains("id") && !has_id)) {
    out.push_back(
        json_text(error_response(id, rpc::kInvalidRequest, "not a JSON-RPC 2.0 message")));
    return out;
  }
  if (!m.contains("method")) {
    // A response to a request of ours: the server sends none, so it has
    // nothing to wait for.
    if (has_id && (m.contains("result") || m.contains("error"))) return out;
    out.push_back(json_text(error_response(id, rpc::kInvalidRequest, "no method")));
    return out;
  }
  if (!m["method"].is_string()) {
    out.push_back(json_text(error_response(id, rpc::kInvalidRequest, "the method is no string")));
    return out;
  }
  const std::string method = m["method"].get<std::string>();
  const Json params = m.contains("params") ? m["params"] : Json::object();
  const bool request = m.contains("id");

  if (method == "exit") {
    exited_ = true;
    return out;
  }
  if (!request) {
    // Notifications get no answer, not even an error.
    if (!initialized_ || shut_down_) return out;
    try {
      dispatch(method, params, now);
    } catch (const BadParams&) {
    } catch (const Json::exception&) {
    }
    return out;
  }
  if (!initialized_ && method != "initialize") {
    out.push_back(json_text(error_response(id, rpc::kServerNotInitialized, "not initialized")));
    return out;
  }
  if (shut_down_) {
    out.push_back(json_text(error_response(id, rpc::kInvalidRequest, "the server is shut down")));
    return out;
  }
  try {
    Json result = dispatch(method, params, now);
    if (result.is_discarded()) {
      out.push_back(json_text(error_response(id, rpc::kMethodNotFound, "no method " + method)));
    } else {
      out.push_back(json_text(response(id, std::move(result))));
    }
  } catch (const BadParams& bad) {
    out.push_back(json_text(error_response(id, rpc::kInvalidParams, bad.what)));
  } catch (const Json::exception& e) {
    out.push_back(json_text(error_response(id, rpc::kInvalidParams, e.what())));
  }
  return out;
}

// A request's result, or a discarded value for a method the server does
// not have; a notification's result is not used.
Json Server::dispatch(const std::string& method, const Json& params, Clock::time_point now) {
  if (method == "initialize") return initialize(params);
  if (method == "initialized" || method == "$/cancelRequest" || method == "$/setTrace" ||
      method == "textDocument/didSave" || method == "workspace/didChangeConfiguration") {
    return nullptr;
  }
  if (method == "shutdown") {
    shut_down_ = true;
    pending_.clear();
    return nullptr;
  }
  if (method == "textDocument/didOpen") {
    const Json& doc = member(params, "textDocument");
    const std::string uri = text_member(doc, "uri");
    if (documents_.open(uri, text_member(doc, "languageId"), number_member(doc, "version"),
                        text_member(doc, "text"))) {
      changed(uri, now);
    }
    return nullptr;
  }
  if (method == "textDocument/didChange") {
    const Json& doc = member(params, "textDocument");
    const std::string uri = text_member(doc, "uri");
    const Json& changes = member(params, "contentChanges");
    // The server asks for whole texts: the last change holds the text.
    if (!changes.is_array() || changes.empty()) throw BadParams{"no contentChanges"};
    if (documents_.change(uri, number_member(doc, "version"),
                          text_member(changes.back(), "text"))) {
      changed(uri, now);
    }
    return nullptr;
  }
  if (method == "textDocument/didClose") {
    const std::string uri = uri_of(params);
    if (documents_.find(uri) == nullptr) return nullptr;
    documents_.close(uri);
    pending_.erase(uri);
    return nullptr;
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/documentSymbol") return document_symbols(params);
  if (method == "textDocument/signatureHelp") return signature_help(params);
  if (method == "textDocument/inlayHint") return inlay_hints(params);
  if (method == "textDocument/codeAction") return code_actions(params);
  if (method == "textDocument/semanticTokens/full") return semantic_tokens(params);
  return Json(Json::value_t::discarded);
}

Json Server::initialize(const Json& params) {
  initialized_ = true;
  // UTF-8 columns when the client takes them, else the protocol's UTF-16.
  encoding_ = PositionEncoding::kUtf16;
  if (params.is_object() && params.contains("capabilities")) {
    const Json& caps = params["capabilities"];
    if (caps.is_object() && caps.contains("general") && caps["general"].is_object() &&
        caps["general"].contains("positionEncodings") &&
        caps["general"]["positionEncodings"].is_array()) {
      for (const Json& e : caps["general"]["positionEncodings"]) {
        if (e == "utf-8") encoding_ = PositionEncoding::kUtf8;
      }
    }
  }
  Json types = Json::array();
  for (const char* t : kTokenTypes) types.push_back(t);
  const Json capabilities{
      {"positionEncoding", encoding_ == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", Json{{"openClose", true}, {"change", 1}}},
      {"hoverProvider", true},
      {"completionProvider", Json{{"resolveProvider", false}}},
      {"documentSymbolProvider", true},
      {"signatureHelpProvider", Json{{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
      {"inlayHintProvider", true},
      {"codeActionProvider", Json{{"codeActionKinds", {"quickfix"}}}},
      {"semanticTokensProvider",
       Json{{"legend", Json{{"tokenTypes", types}, {"tokenModifiers", {"ignored"}}}},
            {"full", true}}},
  };
  return Json{{"capabilities", capabilities}, {"serverInfo", Json{{"name", "scengen"}}}};
}

void Server::changed(const std::string& uri, Clock::time_point now) {
  const auto [it, fresh] = pending_.try_emplace(uri, Pending{now, now});
  if (!fresh) it->second.last = now;
}

std::optional<Server::Clock::time_point> Server::next_due() const {
  std::optional<Clock::time_point> next;
  for (const auto& [uri, p] : pending_) {
    const Clock::time_point due = std::min(p.last + kQuiet, p.first + kLongestWait);
    if (!next || due < *next) next = due;
  }
  return next;
}

std::vector<Server::Job> Server::due(Clock::time_point now) {
  std::vector<Job> jobs;
  for (auto it = pending_.begin(); it != pending_.end();) {
    const Pending& p = it->second;
    if (std::min(p.last + kQuiet, p.first + kLongestWait) > now) {
      ++it;
      continue;
    }
    if (const Document* d = documents_.find(it->first)) {
      Job job{pair_of(documents_, *d), {}};
      for (const PairText* t : {&job.pair.line, &job.pair.train}) {
        if (t->version >= 0) job.versions.emplace(t->uri, t->version);
      }
      const bool twin = std::any_of(jobs.begin(), jobs.end(),
                                    [&](const Job& j) { return j.pair.key() == job.pair.key(); });
      if (!twin) jobs.push_back(std::move(job));
    }
    it = pending_.erase(it);
  }
  return jobs;
}

std::vector<std::string> Server::publish(const Job& job, const PairDiagnostics& compiled) {
  std::vector<std::string> out;
  for (const auto& [uri, version] : job.versions) {
    const Document* d = documents_.find(uri);
    if (d == nullptr || d->version != version) return out;
  }
  const PairText* texts[2] = {&job.pair.line, &job.pair.train};
  const TextLines lines[2] = {
      TextLines(texts[0]->bytes ? std::string_view(*texts[0]->bytes) : std::string_view(),
                texts[0]->latin1),
      TextLines(texts[1]->bytes ? std::string_view(*texts[1]->bytes) : std::string_view(),
                texts[1]->latin1)};
  PlacedTexts placed;
  for (int i = 0; i < 2; ++i) {
    if (!texts[i]->name.empty()) placed[texts[i]->name] = PlacedText{texts[i]->uri, &lines[i]};
  }
  for (int i = 0; i < 2; ++i) {
    const PairText& t = *texts[i];
    if (t.uri.empty() || !t.bytes || (i == 0 && job.pair.line_stand_in)) continue;
    Json diagnostics = lsp_diagnostics(compiled.of_text[i], t.name, placed, encoding_);
    Json params{{"uri", t.uri}, {"diagnostics", diagnostics}};
    if (t.version >= 0) params["version"] = t.version;
    out.push_back(json_text(notification("textDocument/publishDiagnostics", params)));
    published_[t.uri] = Published{compiled.of_text[i], std::move(diagnostics)};
  }
  return out;
}

const Document& Server::document_of(const Json& params) const {
  const Document* d = documents_.find(uri_of(params));
  if (d == nullptr) throw BadParams{"the document is not open"};
  return *d;
}

Json Server::hover(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding_);
  const std::vector<TextEntry> entries = read_entries(d.bytes, d.kind);
  std::vector<TextEntry> line_entries;
  const std::vector<TextEntry>* line = nullptr;
  if (d.kind == TextKind::kLine) {
    line = &entries;
  } else {
    const Pair pair = pair_of(documents_, d);
    if (!pair.line_stand_in && pair.line.bytes) {
      line_entries = read_entries(*pair.line.bytes, TextKind::kLine);
      line = &line_entries;
    }
  }
  const std::optional<HoverText> h = hover_at(entries, line, at);
  if (!h) return nullptr;
  return Json{
      {"contents", Json{{"kind", "markdown"}, {"value", shown_utf8(h->markdown)}}},
      {"range", Json{{"start", client_position(lines, h->range.line, h->range.column, encoding_)},
                     {"end", client_position(lines, h->range.line,
                                             h->range.column + h->range.length, encoding_)}}}};
}

Json Server::completion(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding_);
  Json items = Json::array();
  for (const CompletionEntry& c : completions_at(d.bytes, d.kind, at)) {
    items.push_back(Json{{"label", c.label},
                         {"kind", 14},  // Keyword
                         {"detail", c.detail},
                         {"insertText", c.snippet},
                         {"insertTextFormat", 2}});  // Snippet
  }
  return Json{{"isIncomplete", false}, {"items", items}};
}

Json Server::document_symbols(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  Json out = Json::array();
  for (const DocumentSymbol& s : scengen::document_symbols(read_entries(d.bytes, d.kind), d.kind)) {
    out.push_back(symbol_json(s, lines, encoding_));
  }
  return out;
}

Json Server::signature_help(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  const TextPosition at = text_position(lines, member(params, "position"), encoding_);
  const std::optional<SignatureHelp> help = signature_help_at(read_entries(d.bytes, d.kind), at);
  if (!help) return nullptr;
  // The fields' places in the label, in the client's units: "velocità"
  // is 9 bytes but 8 UTF-16 units.
  const TextLines label(help->label, false);
  const auto units = [&](int byte) {
    return label.client_column(0, static_cast<size_t>(std::max(byte, 0)), encoding_);
  };
  Json parameters = Json::array();
  for (size_t i = 0; i < help->parameters.size(); ++i) {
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

Json Server::inlay_hints(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  const auto [first, last] = line_span(member(params, "range"));
  Json out = Json::array();
  for (const InlayHint& h : scengen::inlay_hints(read_entries(d.bytes, d.kind), first, last)) {
    out.push_back(Json{{"position", client_position(lines, h.at.line, h.at.column, encoding_)},
                       {"label", h.label},
                       {"kind", 2},  // Parameter
                       {"paddingRight", true}});
  }
  return out;
}

Json Server::code_actions(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  const auto [first, last] = line_span(member(params, "range"));
  Json out = Json::array();
  const auto it = published_.find(d.uri);
  if (it == published_.end()) return out;
  for (const QuickFix& f : quick_fixes(it->second.diagnostics, first, last)) {
    Json edit{{"range", lsp_range(lines, f.replace, encoding_)}, {"newText", shown_utf8(f.with)}};
    Json action{{"title", shown_utf8(f.title)},
                {"kind", "quickfix"},
                {"isPreferred", true},
                {"edit", Json{{"changes", Json{{d.uri, {edit}}}}}}};
    if (f.diagnostic < it->second.json.size())
      action["diagnostics"] = {it->second.json[f.diagnostic]};
    out.push_back(action);
  }
  return out;
}

Json Server::semantic_tokens(const Json& params) const {
  const Document& d = document_of(params);
  const TextLines lines(d.bytes, d.latin1);
  std::vector<int64_t> data;
  int64_t previous_line = 0, previous_start = 0;
  for (const SemanticToken& t : scengen::semantic_tokens(read_entries(d.bytes, d.kind))) {
    if (t.at.line < 1 || t.at.length <= 0) continue;
    const auto line = static_cast<size_t>(t.at.line - 1);
    const auto byte = static_cast<size_t>(t.at.column - 1);
    const int64_t start = lines.client_column(line, byte, encoding_);
    const int64_t end =
        lines.client_column(line, byte + static_cast<size_t>(t.at.length), encoding_);
    const auto n = static_cast<int64_t>(line);
    data.push_back(n - previous_line);
    data.push_back(n == previous_line ? start - previous_start : start);
    data.push_back(end - start);
    const bool ignored = t.type == TokenType::kIgnored;
    data.push_back(ignored ? 4 : static_cast<int64_t>(t.type));
    data.push_back(ignored ? 1 : 0);
    previous_line = n;
    previous_start = start;
  }
  return Json{{"data", data}};
}

}  // namespace scengen
