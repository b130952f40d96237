#pragma once

// File names as the program's texts hold them. Every name on a command line,
// in a message, a diagnostic or a JSON document is UTF-8; a
// std::filesystem::path holds the system's own spelling, which on Windows
// is UTF-16. Between the two, names go through these functions only: a
// path built from a std::string, or a path's string(), would pass through
// the Windows library's narrow code page and turn "Valle d'Aosta è" into
// another name, or fail on a name the code page cannot spell. On Linux they
// change nothing.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace scengen {

// The path that the UTF-8 text `utf8` names. Bytes that are no UTF-8 keep
// their place as well as the system allows (on Linux, as they are).
std::filesystem::path path_of(std::string_view utf8);

// The name of `path` as UTF-8 text, for messages and documents.
std::string utf8_of(const std::filesystem::path& path);

// std::fopen of `path` by its own spelling; `mode` as fopen's.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

#ifdef _WIN32
// UTF-8 text as the Windows API's wide functions take it; a byte that is
// no UTF-8 becomes U+FFFD.
std::wstring utf16_of(std::string_view utf8);
#endif

}  // namespace scengen
