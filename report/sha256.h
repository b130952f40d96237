#pragma once

// SHA-256 digests: the report's content security policy allows its inline
// scripts by their digest, and the tests pin compiled files by theirs.

#include <array>
#include <string>
#include <string_view>

namespace scengen {

std::array<unsigned char, 32> sha256(std::string_view bytes);

// The digest in lower-case hex, as sha256sum prints it, so that a pinned
// digest can be checked and re-pinned from the shell.
std::string sha256_hex(std::string_view bytes);

// The digest in base64 with padding, as a content security policy's
// 'sha256-…' source gives it.
std::string sha256_base64(std::string_view bytes);

}  // namespace scengen
