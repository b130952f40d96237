#include "app/executable_path.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "compiler/path_text.h"

namespace scengen {

#ifdef _WIN32

// The module's own file name, in UTF-16 and of any length.
bool executable_directory(const char*, std::filesystem::path* dir, std::string* err) {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) break;
    if (n < name.size()) {
      name.resize(n);
      *dir = std::filesystem::path(name).parent_path();
      return true;
    }
    if (name.size() >= 32768) break;
    name.resize(name.size() * 2);
  }
  *err = "cannot find the folder that holds the program; use --out DIR";
  return false;
}

#else

bool executable_directory(const char* argv0, std::filesystem::path* dir, std::string* err) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.is_absolute()) {
    *dir = self.parent_path();
    return true;
  }
  // A bare name was found on PATH, so it says nothing about the folder.
  if (argv0 != nullptr && std::string(argv0).find('/') != std::string::npos) {
    std::filesystem::path p = std::filesystem::absolute(path_of(argv0), ec);
    if (!ec) {
      *dir = p.parent_path();
      return true;
    }
  }
  *err = "cannot find the folder that holds the program; use --out DIR";
  return false;
}

#endif

}  // namespace scengen
