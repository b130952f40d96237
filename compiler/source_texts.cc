/*
 * Reads the compiler's source texts from one of two places: files on disk, found by `path(kind)`,
 * or texts held in memory. Both readers share one contract: a failed read returns false with a
 * system error message in `*err`.
 */
#include "compiler/source_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "compiler/path_text.h"

namespace scengen {

bool FileSourceTexts::exists(SourceKind kind) const {
  std::error_code ec;
  // The `error_code` overload makes a filesystem error count as "absent" instead of throwing.
  return std::filesystem::exists(path(kind), ec);
}

bool FileSourceTexts::read(SourceKind kind, std::string* contents, std::string* err) const {
  const std::filesystem::path& p = path(kind);
  std::error_code ec;
  // A directory is refused with the EISDIR message before any open is tried.
  if (std::filesystem::is_directory(p, ec)) {
    *err = std::strerror(EISDIR);
    return false;
  }
  // The `fclose` deleter closes the file on every return path below.
  std::unique_ptr<FILE, int (*)(FILE*)> file(open_file(p, "rb"), &std::fclose);
  if (!file) {
    *err = std::strerror(errno);
    return false;
  }
  contents->clear();
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) contents->append(buffer, n);
  if (std::ferror(file.get())) {
    *err = std::strerror(errno);
    return false;
  }
  return true;
}

void FileSourceTexts::remove(SourceKind kind) {
  std::error_code ec;
  // Failures, a missing file among them, are ignored.
  std::filesystem::remove(path(kind), ec);
}

std::string FileSourceTexts::name(SourceKind kind) const { return utf8_of(path(kind)); }

bool MemorySourceTexts::read(SourceKind kind, std::string* contents, std::string* err) const {
  if (!text(kind)) {
    *err = std::strerror(ENOENT);
    return false;
  }
  *contents = *text(kind);
  return true;
}

}  // namespace scengen
