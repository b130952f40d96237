#pragma once

// The answers to the editor's requests about one open document, in the
// protocol's JSON: the position asked for turned into the compiler's line
// and byte column, the feature asked (hover, completion, outline,
// signature help, inlay hints, quick fixes, semantic tokens), and its
// result turned back into the client's columns. A request whose
// parameters lack what it needs throws BadParams (json_params.h); a text
// larger than the server compiles gets the answer of an empty one.

#include <optional>
#include <string_view>
#include <vector>

#include "compiler/diagnostic.h"
#include "lsp/documents.h"
#include "lsp/json_rpc.h"
#include "lsp/text_lines.h"

namespace scengen {

// The types and modifiers the semantic tokens are numbered by.
Json semantic_token_legend();

// `line_text`: the pair's line text, for the km by its chainage when the
// document is a train text; nullopt without one.
Json hover_reply(const Document& d, std::optional<std::string_view> line_text, const Json& params,
                 PositionEncoding encoding);
Json completion_reply(const Document& d, const Json& params, PositionEncoding encoding);
Json document_symbols_reply(const Document& d, PositionEncoding encoding);
Json signature_help_reply(const Document& d, const Json& params, PositionEncoding encoding);
Json inlay_hints_reply(const Document& d, const Json& params, PositionEncoding encoding);
// `diagnostics` and `published`: what was published for the document last,
// the compiler's and as JSON, in the same order.
Json code_actions_reply(const Document& d, const std::vector<Diagnostic>& diagnostics,
                        const Json& published, const Json& params, PositionEncoding encoding);
Json semantic_tokens_reply(const Document& d, PositionEncoding encoding);

}  // namespace scengen
