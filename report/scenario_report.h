#pragma once

// The scenario compiled into a folder drawn as one HTML page (see
// html_report.h) and written, by a temporary file and a rename, to
// NAME_CODE.html beside the compiled files or to the file asked for.

#include <filesystem>
#include <optional>
#include <string>

#include "report/html_report.h"

namespace scengen {

// Finds the scenario in `dir` (the names given choose one, see
// inspect/scenario_files.h), reads and draws it, and writes the page to
// `output`, by default DIR/NAME_CODE.html. False, with *err naming the file
// and the fault, when a compiled file cannot be read or decoded, when
// `output` is one of them, or when the page cannot be written. `watched`:
// see html_report(). `page`, when not null, gets the page as written.
bool write_scenario_report(const std::filesystem::path& dir,
                           const std::optional<std::string>& scenario_name,
                           const std::optional<std::string>& train_code,
                           const std::optional<std::filesystem::path>& output, std::string* err,
                           const WatchedPage* watched = nullptr, std::string* page = nullptr);

}  // namespace scengen
