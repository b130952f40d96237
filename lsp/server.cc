/*
 * Turns each framed message into the JSON texts to send back: handle checks the framing, the JSON
 * and the JSON-RPC envelope, then answers requests through dispatch and runs notifications through
 * it without answering. Document notifications update documents_ and mark the URI in pending_ with
 * the times of its first and latest change. The caller asks next_due and due for the pairs whose
 * burst has settled, compiles each Job and hands the result to publish, which compares the Job's
 * versions with the open documents before sending diagnostics and keeping them in published_ for
 * the code actions. Messages a notification gives rise to wait in notices_ until handle returns.
 */
#include "lsp/server.h"

#include <algorithm>

#include "lsp/json_params.h"
#include "lsp/published_diagnostics.h"
#include "lsp/replies.h"

namespace scengen {

std::vector<std::string> Server::handle(const Framed& message, Clock::time_point now) {
  std::vector<std::string> out;
  // A framing error leaves no message to read an id from, so the error goes out with a null id.
  if (!message.ok) {
    out.push_back(json_text(error_response(nullptr, rpc::kParseError, message.error)));
    return out;
  }
  std::string error;
  std::optional<Json> parsed = parse_message(message.body, &error);
  if (!parsed) {
    out.push_back(json_text(error_response(nullptr, rpc::kParseError, error)));
    return out;
  }
  Json& m = *parsed;
  // An id of any other JSON type, an object or a fraction, leaves has_id false, so the
  // invalid-request error below carries a null id instead of echoing it.
  const bool has_id = m.is_object() && m.contains("id") &&
                      (m["id"].is_string() || m["id"].is_number_integer() || m["id"].is_null());
  const Json id = has_id ? m["id"] : Json(nullptr);
  // JSON that is no object, such as [1,2,3], or that lacks "jsonrpc": "2.0", is refused as an
  // invalid request.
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
  // A message is a request when it carries an id at all, even a null one; the id's type was
  // checked above.
  const bool request = m.contains("id");

  // exit is taken in any state, before initialize or after shutdown, and never answered;
  // exit_status then reads shut_down_.
  if (method == "exit") {
    exited_ = true;
    return out;
  }
  if (!request) {
    // Notifications get no answer, not even an error.
    if (!initialized_ || shut_down_) return out;
    // A notification has no id to answer, so bad parameters are swallowed; whatever dispatch
    // queued in notices_ before it threw is still sent below.
    try {
      dispatch(method, params, now);
    } catch (const BadParams&) {
    } catch (const Json::exception&) {
    }
    // The swap hands out the queued texts and leaves notices_ empty for the next message.
    out.swap(notices_);
    return out;
  }
  // initialize is let through; a later initialize is answered again, as initialized_ stays true.
  if (!initialized_ && method != "initialize") {
    out.push_back(json_text(error_response(id, rpc::kServerNotInitialized, "not initialized")));
    return out;
  }
  if (shut_down_) {
    out.push_back(json_text(error_response(id, rpc::kInvalidRequest, "the server is shut down")));
    return out;
  }
  // A discarded Json is dispatch's sign of an unknown method, kept apart from the null result of
  // shutdown or of a notification.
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
  // Notifications that need nothing; sent as requests they are answered with null.
  if (method == "initialized" || method == "$/cancelRequest" || method == "$/setTrace" ||
      method == "textDocument/didSave" || method == "workspace/didChangeConfiguration") {
    return nullptr;
  }
  if (method == "shutdown") {
    // Clearing pending_ means no further compile falls due after shutdown.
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
    // initialize announces full-text sync (change 1), so every change holds the whole text and
    // only the last one counts; an empty or missing array is a BadParams.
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
    const Document* d = documents_.find(uri);
    if (d == nullptr) return nullptr;
    // Its diagnostics go with it; the open texts of its folder, which may
    // have compiled with its buffer, compile again with its file.
    const std::optional<std::filesystem::path> folder =
        d->path ? std::optional(d->path->parent_path()) : std::nullopt;
    documents_.close(uri);
    pending_.erase(uri);
    published_.erase(uri);
    // An empty list clears what the client shows for the closed URI; it goes out from notices_
    // once handle has the notification's turn.
    notices_.push_back(json_text(notification("textDocument/publishDiagnostics",
                                              Json{{"uri", uri}, {"diagnostics", Json::array()}})));
    // Every other open document in the same folder is marked changed so its pair compiles again; a
    // document without a path has no folder and marks none.
    for (const auto& [other, o] : documents_.all()) {
      if (folder && o.path && o.path->parent_path() == *folder) changed(other, now);
    }
    return nullptr;
  }
  if (method == "textDocument/hover") {
    const Document& d = document_of(params);
    std::optional<std::string> line_text;
    // For a train text, the paired line text's bytes go to hover_reply unless the pair's
    // line_stand_in is set.
    if (d.kind == TextKind::kTrain) {
      Pair pair = pair_of(documents_, d);
      if (!pair.line_stand_in) line_text = std::move(pair.line.bytes);
    }
    return hover_reply(d, line_text, params, encoding_);
  }
  if (method == "textDocument/completion") {
    return completion_reply(document_of(params), params, encoding_);
  }
  if (method == "textDocument/documentSymbol") {
    return document_symbols_reply(document_of(params), encoding_);
  }
  if (method == "textDocument/signatureHelp") {
    return signature_help_reply(document_of(params), params, encoding_);
  }
  if (method == "textDocument/inlayHint") {
    return inlay_hints_reply(document_of(params), params, encoding_);
  }
  if (method == "textDocument/codeAction") {
    const Document& d = document_of(params);
    const auto it = published_.find(d.uri);
    // No published entry for the URI means nothing to fix: the answer is an empty array, not an
    // error.
    if (it == published_.end()) return Json::array();
    return code_actions_reply(d, it->second.diagnostics, it->second.json, params, encoding_);
  }
  if (method == "textDocument/semanticTokens/full") {
    return semantic_tokens_reply(document_of(params), encoding_);
  }
  // Any other method yields a discarded value: handle answers method-not-found for a request and
  // ignores it for a notification.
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
  const Json capabilities{
      {"positionEncoding", encoding_ == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", Json{{"openClose", true}, {"change", 1}}},
      {"hoverProvider", true},
      {"completionProvider", Json{{"resolveProvider", false}}},
      {"documentSymbolProvider", true},
      {"signatureHelpProvider", Json{{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
      {"inlayHintProvider", true},
      {"codeActionProvider", Json{{"codeActionKinds", {"quickfix"}}}},
      {"semanticTokensProvider", Json{{"legend", semantic_token_legend()}, {"full", true}}},
  };
  return Json{{"capabilities", capabilities}, {"serverInfo", Json{{"name", "scengen"}}}};
}

void Server::changed(const std::string& uri, Clock::time_point now) {
  // A fresh entry starts both times at now; later changes move only last, so first keeps the start
  // of the burst for kLongestWait.
  const auto [it, fresh] = pending_.try_emplace(uri, Pending{now, now});
  if (!fresh) it->second.last = now;
}

std::optional<Server::Clock::time_point> Server::next_due() const {
  std::optional<Clock::time_point> next;
  for (const auto& [uri, p] : pending_) {
    // A URI falls due kQuiet after its last change but no later than kLongestWait after its first:
    // changes at 0, 10 and 20 ms give min(20 + 15, 0 + 150) = 35 ms; changes every 10 ms without
    // end give 150 ms.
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
    // A URI closed since its change is erased below without a job.
    if (const Document* d = documents_.find(it->first)) {
      Job job{pair_of(documents_, *d), {}};
      for (const PairText* t : {&job.pair.line, &job.pair.train}) {
        // Texts with a negative version are left out of the versions that publish checks.
        if (t->version >= 0) job.versions.emplace(t->uri, t->version);
      }
      // When the line and the train text of one pair are both due, their pair keys compare equal
      // and one job is made.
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
    // Any recorded document now closed or at another version means the result no longer matches
    // the texts, and the whole job is dropped, for both texts.
    if (d == nullptr || d->version != version) return out;
  }
  const PairText* texts[2] = {&job.pair.line, &job.pair.train};
  // Each text's lines, empty when it has no bytes, with its latin1 flag, so lsp_diagnostics can
  // turn the compiler's lines and byte columns into the client's.
  const TextLines lines[2] = {
      TextLines(texts[0]->bytes ? std::string_view(*texts[0]->bytes) : std::string_view(),
                texts[0]->latin1),
      TextLines(texts[1]->bytes ? std::string_view(*texts[1]->bytes) : std::string_view(),
                texts[1]->latin1)};
  PlacedTexts placed;
  for (int i = 0; i < 2; ++i) {
    // placed maps each text's name to its URI and lines, so a note in one text's diagnostic that
    // points into the other can be placed there; it holds pointers into lines, which lives until
    // publish returns.
    if (!texts[i]->name.empty()) placed[texts[i]->name] = PlacedText{texts[i]->uri, &lines[i]};
  }
  for (int i = 0; i < 2; ++i) {
    const PairText& t = *texts[i];
    // Nothing is published for a text without URI or bytes, nor for the line text when
    // line_stand_in is set.
    if (t.uri.empty() || !t.bytes || (i == 0 && job.pair.line_stand_in)) continue;
    Json diagnostics = lsp_diagnostics(compiled.of_text[i], t.name, placed, encoding_);
    Json params{{"uri", t.uri}, {"diagnostics", diagnostics}};
    // The version goes out only when known; a text read from disk is published without one.
    if (t.version >= 0) params["version"] = t.version;
    out.push_back(json_text(notification("textDocument/publishDiagnostics", params)));
    // Kept per URI for codeAction, which needs both the compiler's diagnostics and the JSON sent,
    // in the same order.
    published_[t.uri] = Published{compiled.of_text[i], std::move(diagnostics)};
  }
  return out;
}

const Document& Server::document_of(const Json& params) const {
  const Document* d = documents_.find(uri_of(params));
  if (d == nullptr) throw BadParams{"the document is not open"};
  return *d;
}

}  // namespace scengen
