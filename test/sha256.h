#pragma once

#include <string>
#include <string_view>

namespace scengen::testing {

// The SHA-256 digest of `bytes` in lower-case hex, as sha256sum prints it,
// so that a pinned digest can be checked and re-pinned from the shell.
std::string sha256_hex(std::string_view bytes);

}  // namespace scengen::testing
