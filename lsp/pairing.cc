/*
 * Decides which line text and train text compile together, taking an open editor buffer over the
 * file on disk. pair_of fills the document's own side from its buffer. It then looks for the
 * partner among the open Documents in the same folder, and after that among the folder's files
 * listed by name. Names are read by suffix: NAME_linea.txt for a line text and NAME_CODE-.txt for
 * a train text, and scenario_name and train_code are cut from them. A train text with no line text
 * gets the text of stand_in_line_text and has line_stand_in set.
 */
#include "lsp/pairing.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "compiler/path_text.h"
#include "lsp/text_lines.h"

namespace scengen {
namespace {

namespace fs = std::filesystem;

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
bool starts_with(std::string_view s, std::string_view start) {
  return s.substr(0, start.size()) == start;
}

// A file's bytes; nullopt when it cannot be read or is larger than the
// server compiles.
std::optional<std::string> read_file(const fs::path& path) {
  // The size is checked before anything is allocated, so a file above kMaxTextBytes is never read;
  // a missing or unreadable file sets ec and gives nullopt.
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxTextBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Keeps only what was read, so a file that shrank after file_size gives its shorter bytes rather
  // than trailing NULs.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

PairText open_text(const Document& d) {
  PairText t;
  t.name = d.path ? utf8_of(*d.path) : d.uri;
  t.uri = d.uri;
  t.bytes = d.bytes;
  t.latin1 = d.latin1;
  t.version = d.version;
  return t;
}

PairText disk_text(const fs::path& path) {
  PairText t;
  t.name = utf8_of(path);
  t.uri = uri_of_path(path);
  t.bytes = read_file(path);
  // A file that is not valid UTF-8 is taken as Latin-1; a missing file is not marked Latin-1.
  t.latin1 = t.bytes && !valid_utf8(*t.bytes);
  return t;
}

// The names in a folder, sorted, that pass `keep`.
std::vector<std::string> names_in(const fs::path& folder, bool (*keep)(const std::string&)) {
  std::vector<std::string> names;
  std::error_code ec;
  // Iteration stops at the first error, so a missing folder yields no names.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = utf8_of(it->path().filename());
    if (keep(name) && it->is_regular_file(ec)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// '_linea.txt' is 10 characters and '-.txt' is 5, so the size tests require something before each
// suffix.
bool is_line_name(const std::string& n) { return ends_with(n, "_linea.txt") && n.size() > 10; }
bool is_train_name(const std::string& n) { return ends_with(n, "-.txt") && n.size() > 5; }

}  // namespace

const std::string& stand_in_line_text() {
  static const std::string text = "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";
  return text;
}

Pair pair_of(const Documents& documents, const Document& document) {
  Pair pair;
  const bool line = document.kind == TextKind::kLine;
  (line ? pair.line : pair.train) = open_text(document);
  const std::string name = document.path ? utf8_of(document.path->filename()) : "";
  const fs::path folder = document.path ? document.path->parent_path() : fs::path();

  if (line) {
    // 'Valdo_linea.txt' gives 'Valdo' and the prefix 'Valdo_'; any other name keeps 'scenario'.
    pair.scenario_name = is_line_name(name) ? name.substr(0, name.size() - 10) : "scenario";
    const std::string prefix = pair.scenario_name + "_";
    // The train text open in the editor, else the first in the folder.
    std::optional<PairText> train;
    for (const auto& [uri, d] : documents.all()) {
      if (d.kind != TextKind::kTrain || !d.path || d.path->parent_path() != folder) continue;
      const std::string n = utf8_of(d.path->filename());
      if (starts_with(n, prefix) && is_train_name(n)) {
        train = open_text(d);
        break;
      }
    }
    // This runs only when no open buffer matched. Names come sorted, so 'Valdo_R1-.txt' is taken
    // before 'Valdo_R9-.txt', and the size test requires a non-empty CODE.
    if (!train && document.path) {
      for (const std::string& n : names_in(folder, is_train_name)) {
        if (starts_with(n, prefix) && n.size() > prefix.size() + 5) {
          train = disk_text(folder / path_of(n));
          break;
        }
      }
    }
    if (train) {
      pair.train = std::move(*train);
      const std::string n = utf8_of(path_of(pair.train.name).filename());
      // CODE is what lies between the prefix and '-.txt': 'Valdo_R1-.txt' gives 'R1'.
      pair.train_code = n.substr(prefix.size(), n.size() - prefix.size() - 5);
    }
    return pair;
  }

  // A train text: the line text whose NAME_ begins its name, the longest.
  std::string best;
  const auto consider = [&](const std::string& n) {
    // Cutting '_linea.txt' leaves NAME; the strict > keeps the first of two equally long names.
    const std::string scenario = n.substr(0, n.size() - 10);
    if (starts_with(name, scenario + "_") && scenario.size() > best.size()) best = scenario;
  };
  for (const auto& [uri, d] : documents.all()) {
    if (d.kind == TextKind::kLine && d.path && d.path->parent_path() == folder) {
      const std::string n = utf8_of(d.path->filename());
      if (is_line_name(n)) consider(n);
    }
  }
  if (document.path) {
    for (const std::string& n : names_in(folder, is_line_name)) consider(n);
  }
  // No line text matched, so train_code is the whole name before '-.txt' ('Solo_R1-.txt' gives
  // 'Solo_R1') and scenario_name stays 'scenario'.
  if (best.empty()) {
    pair.line_stand_in = true;
    pair.line.name = "(stand-in line text)";
    pair.line.bytes = stand_in_line_text();
    if (is_train_name(name)) pair.train_code = name.substr(0, name.size() - 5);
    return pair;
  }
  pair.scenario_name = best;
  // 'Valdo_Nord_R2-.txt' with best 'Valdo_Nord' (10 characters) gives substr(11, 18 - 16 = 2),
  // that is 'R2'; the size test keeps that count from wrapping below zero.
  if (is_train_name(name) && name.size() >= best.size() + 6) {
    pair.train_code = name.substr(best.size() + 1, name.size() - best.size() - 6);
  }
  const fs::path line_path = folder / path_of(best + "_linea.txt");
  if (const Document* d = documents.find_path(line_path)) {
    pair.line = open_text(*d);
  } else {
    pair.line = disk_text(line_path);
  }
  return pair;
}

}  // namespace scengen
