#include "app/decompile_command.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compiler/path_text.h"
#include "decompile/line_text.h"
#include "decompile/train_text.h"
#include "inspect/compiled_files.h"
#include "inspect/scenario_files.h"
#include "inspect/scenario_view.h"
#include "output/replace_file.h"

namespace scengen {

ExitStatus decompile_command(const CommandLine& cl, Refusals* refused, std::string* err) {
  const std::filesystem::path dir = path_of(cl.inputs.at(0));
  ScenarioFiles files;
  if (!find_scenario_files(dir, cl.scenario_name, cl.train_code, &files, err)) {
    return ExitStatus::kStopped;
  }
  CompiledScenario scenario;
  scenario.scenario_name = files.scenario_name;
  scenario.train_code = files.train_code;
  size_t size = 0;
  if (!read_item_file(files.item_table, &scenario.items, &size, err) ||
      !read_cell_file(files.cell_array, &scenario.cells, &size, err)) {
    return ExitStatus::kStopped;
  }
  // The same check as the report's: the two files of one compile.
  ScenarioView view;
  std::string reason;
  // A pair of files that do not fit each other stops the run, with both names in the message.
  if (!view_scenario(scenario.cells, scenario.items, &view, &reason)) {
    *err = utf8_of(files.item_table) + " and " + utf8_of(files.cell_array) + ": " + reason;
    return ExitStatus::kStopped;
  }
  std::error_code ec;
  // With an error code, a failed check reads as no plan.
  scenario.has_plan = std::filesystem::exists(files.line_plan, ec);
  if (scenario.has_plan && !read_plan_file(files.line_plan, &scenario.plan, &size, err)) {
    return ExitStatus::kStopped;
  }
  // The names are in the order plan, items, cells, with the plan only when it was read.
  if (scenario.has_plan) scenario.file_names.push_back(utf8_of(files.line_plan.filename()));
  scenario.file_names.push_back(utf8_of(files.item_table.filename()));
  scenario.file_names.push_back(utf8_of(files.cell_array.filename()));

  Refusals all;
  const std::string line = decompile_line_text(scenario, &all);
  const std::string train = decompile_train_text(scenario, &all);
  // A cell that neither text can give back is said once.
  for (const std::string& r : all) {
    // Because the status below tests all of *refused, entries the caller put there before also
    // give status 1.
    if (std::find(refused->begin(), refused->end(), r) == refused->end()) refused->push_back(r);
  }

  const std::filesystem::path out = cl.out_dir.value_or(std::filesystem::path("."));
  std::filesystem::create_directories(out, ec);
  if (ec) {
    *err = "cannot create the folder " + utf8_of(out) + ": " + ec.message();
    return ExitStatus::kStopped;
  }
  const std::filesystem::path line_file = out / path_of(scenario.scenario_name + "_linea.txt");
  const std::filesystem::path train_file =
      out / path_of(scenario.scenario_name + "_" + scenario.train_code + "-.txt");
  // An author's own texts are never replaced: the working folder, where
  // decompile writes by default, is where they are likely to be.
  for (const auto* text : {&line_file, &train_file}) {
    // Both names are checked before either is written, so a clash leaves no new text behind.
    if (std::filesystem::exists(*text, ec)) {
      *err = "the text " + utf8_of(*text) +
             " is there already, and decompile replaces no text: remove it or give another --out";
      return ExitStatus::kStopped;
    }
  }
  // The line text is written before the train text.
  if (!replace_file(line_file, line, err) || !replace_file(train_file, train, err)) {
    return ExitStatus::kStopped;
  }
  return refused->empty() ? ExitStatus::kOk : ExitStatus::kCompileErrors;
}

}  // namespace scengen
