#pragma once

// JSON-RPC 2.0 as the protocol uses it: the error codes, the shapes of a
// response, an error and a notification, and a message framed for the
// stream. JSON is nlohmann-json's.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace scengen {

using Json = nlohmann::json;

namespace rpc {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kServerNotInitialized = -32002;
}  // namespace rpc

// The most a message may nest arrays and objects: far more than any
// message of the protocol. Copying and freeing a value go as deep as it
// does, so a deeper one is refused before it is built.
inline constexpr int kMaxJsonDepth = 64;

// A message's body as JSON; nullopt, with *error, when it is no JSON or
// nests deeper than kMaxJsonDepth.
std::optional<Json> parse_message(std::string_view body, std::string* error);

Json response(const Json& id, Json result);
Json error_response(const Json& id, int code, std::string_view message);
Json notification(std::string_view method, Json params);

// The JSON on one line; a text that is not valid UTF-8 has each bad byte
// replaced by U+FFFD, so that writing never fails.
std::string json_text(const Json& message);

// "Content-Length: N\r\n\r\n" and the body.
std::string framed(std::string_view body);

}  // namespace scengen
