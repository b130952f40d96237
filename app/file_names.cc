/*
 * Builds the paths of one scenario's files from its scenario name and train code, and recovers
 * those two from the source texts' names. NAME_linea.txt gives NAME. Given NAME, NAME_CODE-.txt
 * gives CODE.
 */
#include "app/file_names.h"

#include "compiler/path_text.h"

namespace scengen {

OutputFiles output_files(const std::filesystem::path& dir, const ScenarioNames& names) {
  const std::string& s = names.scenario_name;
  const std::string train = s + "_" + names.train_code;
  OutputFiles f;
  f.line_text = dir / path_of(s + "_linea.txt");
  f.train_text = dir / path_of(train + "-.txt");
  f.notes = dir / path_of(train + "_" + "note.txt");
  f.slowdown_notice = dir / path_of(train + "_" + "rallentamenti.txt");
  f.timetable_card = dir / path_of(train + "_" + "scheda_treno.txt");
  f.line_plan = dir / path_of(s + "_linea.dat");
  f.item_table = dir / path_of(train + ".sim");
  f.cell_array = dir / path_of(train + ".dat");
  return f;
}

std::optional<std::string> scenario_name_of(const std::filesystem::path& line_text) {
  const std::string file = utf8_of(line_text.filename());
  const std::string ending = "_linea.txt";
  // A file named just _linea.txt would give an empty name, so it is refused.
  if (!file.ends_with(ending) || file.size() == ending.size()) return std::nullopt;
  return file.substr(0, file.size() - ending.size());
}

std::optional<std::string> train_code_of(const std::filesystem::path& train_text,
                                         const std::string& scenario_name) {
  const std::string file = utf8_of(train_text.filename());
  const std::string start = scenario_name + "_";
  const std::string ending = "-.txt";
  // For scenario Tolvo_Sarmaleonte and Tolvo_Sarmaleonte_R31474-.txt, start is 18 characters and
  // ending 5, so the file must be longer than 23. The code is the 6 characters from 18: R31474. It
  // is never empty.
  if (scenario_name.empty() || file.size() <= start.size() + ending.size() ||
      !file.starts_with(start) || !file.ends_with(ending)) {
    return std::nullopt;
  }
  return file.substr(start.size(), file.size() - start.size() - ending.size());
}

}  // namespace scengen
