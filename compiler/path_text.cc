#include "compiler/path_text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <climits>
#endif

namespace scengen {

#ifdef _WIN32

// Through the system's converters rather than the library's: a byte that is
// no UTF-8, or half a surrogate pair in a name on the disk, becomes U+FFFD
// where the library would throw.
std::wstring utf16_of(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wide_size);
  return wide;
}

std::filesystem::path path_of(std::string_view utf8) {
  return std::filesystem::path(utf16_of(utf8));
}

std::string utf8_of(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int utf8_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(utf8_size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8_size, nullptr, nullptr);
  return utf8;
}

// The C library here knows no "x" in a mode: a fresh file is asked of
// _wopen with _O_EXCL.
std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
  const std::string_view m(mode);
  if (m.find('x') != std::string_view::npos) {
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) _close(fd);
    return file;
  }
  std::wstring wide_mode(m.begin(), m.end());
  return _wfopen(path.c_str(), wide_mode.c_str());
}

#else

std::filesystem::path path_of(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string utf8_of(const std::filesystem::path& path) { return path.string(); }

std::FILE* open_file(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

#endif

}  // namespace scengen
