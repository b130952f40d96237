#pragma once

// The one compiled scenario in a folder: NAME_CODE.sim and NAME_CODE.dat,
// and NAME_linea.dat when it is there (a compile with --no-plan leaves
// none). When the folder holds the files of several scenarios, the names
// given choose one. NAME and CODE are told apart by the names given, or by
// the item file, which holds both.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "compiler/track_model.h"

namespace scengen {

struct ScenarioFiles {
  std::string scenario_name;
  std::string train_code;
  std::filesystem::path item_table;    // DIR/NAME_CODE.sim
  std::filesystem::path cell_array;    // DIR/NAME_CODE.dat
  std::filesystem::path line_plan;     // DIR/NAME_linea.dat, which may not exist
  std::array<Item, kItemCount> items;  // the item file, read
};

// The one scenario in `dir` that the names given (if any) fit. False, with
// *err, when there is none, or more than one, or the folder or the item
// file cannot be read.
bool find_scenario_files(const std::filesystem::path& dir,
                         const std::optional<std::string>& scenario_name,
                         const std::optional<std::string>& train_code, ScenarioFiles* files,
                         std::string* err);

}  // namespace scengen
