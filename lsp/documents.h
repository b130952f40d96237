#pragma once

// The texts open in the editor: each by its URI, with the file it stands
// for (when it is one), which of the two texts it is, its version, and its
// bytes as the file would hold them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/text_entries.h"

namespace scengen {

// The path of a "file:" URI, its %XX escapes decoded; nullopt for another
// scheme or a malformed escape.
std::optional<std::filesystem::path> path_of_uri(std::string_view uri);

// The "file://" URI of an absolute path, every byte outside the unreserved
// ones and "/" escaped.
std::string uri_of_path(const std::filesystem::path& path);

// Which text a document is: by the language id the client gives it
// ("scengen-linea", "scengen-treno"), else by its file's name (NAME_linea.txt,
// NAME_CODE-.txt); nullopt for a document the server does not serve.
std::optional<TextKind> served_kind(std::string_view uri, std::string_view language_id);

struct Document {
  std::string uri;
  std::optional<std::filesystem::path> path;  // for a "file:" URI
  TextKind kind = TextKind::kLine;
  int64_t version = 0;
  // Whether its file holds Latin-1: it exists and is no valid UTF-8. The
  // buffer, which the client sends as UTF-8, is compiled as those bytes.
  bool latin1 = false;
  std::string bytes;
};

class Documents {
 public:
  // Opens or reopens a document; false for one not served.
  bool open(std::string_view uri, std::string_view language_id, int64_t version,
            std::string_view utf8);
  // Replaces an open document's text; false when it is not open.
  bool change(std::string_view uri, int64_t version, std::string_view utf8);
  void close(std::string_view uri);

  const Document* find(std::string_view uri) const;
  // The open document of a file, by its path.
  const Document* find_path(const std::filesystem::path& path) const;
  const std::map<std::string, Document, std::less<>>& all() const { return documents_; }

 private:
  std::map<std::string, Document, std::less<>> documents_;
};

}  // namespace scengen
