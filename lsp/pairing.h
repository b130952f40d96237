#pragma once

// Which two texts compile together. A line text NAME_linea.txt pairs with
// the train text NAME_CODE-.txt open in the editor, else with the first
// such file in its folder by name; a train text pairs with the line text
// of the longest NAME that begins its name, open or in its folder. An open
// buffer is taken before the file on disk.

#include <cstdint>
#include <optional>
#include <string>

#include "lsp/documents.h"

namespace scengen {

// The largest text the server compiles: far above any line of 1000 km.
inline constexpr size_t kMaxTextBytes = size_t{4} << 20;

struct PairText {
  std::string name;                  // what its diagnostics are named by: its path, or its URI
  std::string uri;                   // where they are published; empty for none
  std::optional<std::string> bytes;  // nullopt: there is no such text
  bool latin1 = false;
  int64_t version = -1;  // the open document's; -1 for a file read from disk
};

struct Pair {
  PairText line, train;
  // A train text without its line text is compiled after a stand-in line
  // text of the longest route, so that its own mistakes show; whatever the
  // stand-in gets is dropped.
  bool line_stand_in = false;
  std::string scenario_name = "scenario";
  std::string train_code = "treno";

  // The same two texts give the same key.
  std::string key() const { return line.name + '\n' + train.name; }
};

Pair pair_of(const Documents& documents, const Document& document);

// The stand-in line text.
const std::string& stand_in_line_text();

}  // namespace scengen
