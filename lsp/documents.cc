/*
 * Keeps the texts open in the editor by URI, and turns file URIs into paths and back. open admits
 * a document only when served_kind knows its kind. It reads the document's file once to decide
 * whether it holds Latin-1 and keeps that flag, so change converts later edits from the client's
 * UTF-8 the same way without reading the file again. find looks a document up by URI; find_path
 * walks every open document comparing paths.
 */
#include "lsp/documents.h"

#include <fstream>

#include "compiler/path_text.h"
#include "lsp/text_lines.h"

namespace scengen {
namespace {

// Accepts either case; -1 marks a byte that makes path_of_uri reject the escape.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Whether the file at `path` holds Latin-1: it can be read, and it is not
// valid UTF-8. A file that cannot be read is taken as UTF-8, as a new one
// would be written.
bool file_is_latin1(const std::optional<std::filesystem::path>& path) {
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  std::string bytes;
  char buffer[65536];
  // The last, short read fails but leaves gcount above zero, so its bytes are still appended
  // before the loop ends.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    // The first 16 MB tell well enough.
    if (bytes.size() > (size_t{16} << 20)) break;
  }
  return !valid_utf8(bytes);
}

}  // namespace

std::optional<std::filesystem::path> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // "file://host/path": only the local host is ours.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  // The slash stays, so the path is absolute.
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // Each % needs two hex digits after it: "%20" gives 2 × 16 + 0 = 32, a space, while a trailing
    // "%2" or a "%G1" rejects the whole URI.
    if (i + 2 >= uri.size() || hex_digit(uri[i + 1]) < 0 || hex_digit(uri[i + 2]) < 0) {
      return std::nullopt;
    }
    path += static_cast<char>(hex_digit(uri[i + 1]) * 16 + hex_digit(uri[i + 2]));
    i += 2;
  }
  // An escaped NUL ("%00") cannot stand in a path, so the URI is rejected.
  if (path.find('\0') != std::string::npos) return std::nullopt;
#ifdef _WIN32
  // "file:///C:/Texts/a.txt" names C:/Texts/a.txt.
  if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) &&
      path[2] == ':') {
    path.erase(0, 1);
  }
#endif
  return path_of(path);
}

std::string uri_of_path(const std::filesystem::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  std::string name = utf8_of(path);
#ifdef _WIN32
  // C:\Texts\a.txt is "file:///C:/Texts/a.txt".
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (!name.empty() && name[0] != '/') name = "/" + name;
#endif
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Every byte of a multibyte character is escaped on its own: "é", bytes C3 A9, becomes
    // "%C3%A9".
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 0xF];
    }
  }
  return uri;
}

std::optional<TextKind> served_kind(std::string_view uri, std::string_view language_id) {
  if (language_id == "scengen-linea") return TextKind::kLine;
  if (language_id == "scengen-treno") return TextKind::kTrain;
  const std::optional<std::filesystem::path> path = path_of_uri(uri);
  const std::string name = path ? utf8_of(path->filename()) : "";
  // The length checks require a name before the ending. "_linea.txt" has 10 bytes and "-.txt" has
  // 5, so files named only "_linea.txt" or "-.txt" are not served.
  if (ends_with(name, "_linea.txt") && name.size() > 10) return TextKind::kLine;
  if (ends_with(name, "-.txt") && name.size() > 5) return TextKind::kTrain;
  return std::nullopt;
}

bool Documents::open(std::string_view uri, std::string_view language_id, int64_t version,
                     std::string_view utf8) {
  const std::optional<TextKind> kind = served_kind(uri, language_id);
  if (!kind) return false;
  Document d;
  d.uri = std::string(uri);
  d.path = path_of_uri(uri);
  d.kind = *kind;
  d.version = version;
  d.latin1 = file_is_latin1(d.path);
  d.bytes = file_bytes(utf8, d.latin1);
  // Opening a URI that is already open replaces its document and reads the Latin-1 flag afresh.
  documents_.insert_or_assign(d.uri, std::move(d));
  return true;
}

bool Documents::change(std::string_view uri, int64_t version, std::string_view utf8) {
  const auto it = documents_.find(uri);
  // A document never opened, or refused by open, cannot be changed.
  if (it == documents_.end()) return false;
  it->second.version = version;
  it->second.bytes = file_bytes(utf8, it->second.latin1);
  return true;
}

void Documents::close(std::string_view uri) {
  if (const auto it = documents_.find(uri); it != documents_.end()) documents_.erase(it);
}

const Document* Documents::find(std::string_view uri) const {
  const auto it = documents_.find(uri);
  // The pointer stays valid until the document is closed; reopening the URI replaces what it
  // points to.
  return it == documents_.end() ? nullptr : &it->second;
}

const Document* Documents::find_path(const std::filesystem::path& path) const {
  for (const auto& [uri, d] : documents_) {
    // Documents without a path are skipped. Paths compare element by element with no resolving,
    // and the first match in URI order wins.
    if (d.path && *d.path == path) return &d;
  }
  return nullptr;
}

}  // namespace scengen
