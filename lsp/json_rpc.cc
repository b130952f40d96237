/*
 * Parses and builds JSON-RPC messages. parse_message parses with a callback that aborts past
 * kMaxJsonDepth, and the builders give the three message shapes. json_text and framed then turn a
 * message into bytes for the stream.
 */
#include "lsp/json_rpc.h"

namespace scengen {
namespace {

// Thrown from the parser callback to stop parsing at once; a type of its own keeps it apart from
// the parser's exceptions.
struct TooDeep {};

}  // namespace

std::optional<Json> parse_message(std::string_view body, std::string* error) {
  Json m;
  try {
    m = Json::parse(
        body,
        [](int depth, Json::parse_event_t, Json&) {
          if (depth > kMaxJsonDepth) throw TooDeep{};
          return true;
        },
        false);
  } catch (const TooDeep&) {
    *error = "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  if (m.is_discarded()) {
    *error = "the body is not JSON";
    return std::nullopt;
  }
  return m;
}

Json response(const Json& id, Json result) {
  return Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json error_response(const Json& id, int code, std::string_view message) {
  return Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"error", Json{{"code", code}, {"message", std::string(message)}}}};
}

Json notification(std::string_view method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

std::string json_text(const Json& message) {
  // An indent of -1 keeps the whole message on one line.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace scengen
