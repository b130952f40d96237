#pragma once

// The members of a request's parameters, read with their kinds checked: a
// member that is missing or of another kind throws BadParams, which the
// dispatcher answers with -32602.

#include <cstdint>
#include <string>

#include "lsp/json_rpc.h"

namespace scengen {

// A request's parameters that do not say what it needs: -32602.
struct BadParams {
  std::string what;
};

const Json& member(const Json& object, const char* name);
std::string text_member(const Json& object, const char* name);
int64_t number_member(const Json& object, const char* name);

// params.textDocument.uri
std::string uri_of(const Json& params);

}  // namespace scengen
