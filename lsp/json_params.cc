/*
 * Reads members of request parameters and throws BadParams with a short reason when the object,
 * the member or its kind is not as asked. text_member, number_member and uri_of all go through
 * member.
 */
#include "lsp/json_params.h"

namespace scengen {

const Json& member(const Json& object, const char* name) {
  // Checking is_object first keeps contains and operator[] away from non-objects.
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
  // Only integers pass, so a float such as 1.0 is refused.
  if (!value.is_number_integer()) throw BadParams{std::string(name) + " is not a whole number"};
  return value.get<int64_t>();
}

std::string uri_of(const Json& params) {
  return text_member(member(params, "textDocument"), "uri");
}

}  // namespace scengen
