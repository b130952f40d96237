/*
 * Finds the one compiled scenario in a folder and fills ScenarioFiles with its paths, its two
 * names and its item file, read. compiled_stems lists the stems that have both a .sim and a .dat.
 * fits drops the stems that the given scenario name or train code rule out, and exactly one stem
 * must remain. That stem is split into name and code by whichever of the two was given, or else by
 * the texts the item file holds, and the line plan path follows from the name.
 */
#include "inspect/scenario_files.h"

#include <algorithm>
#include <vector>

#include "compiler/path_text.h"
#include "inspect/compiled_files.h"

namespace scengen {
namespace {

// The stems S of the files S.sim in `dir` that have S.dat beside them.
bool compiled_stems(const std::filesystem::path& dir, std::vector<std::string>* stems,
                    std::string* err) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  // The loop stops as soon as the iterator or any entry check leaves ec set, and that error then
  // fails the whole call.
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path name = it->path().filename();
    if (name.extension() != ".sim" || !it->is_regular_file(ec)) continue;
    const std::string stem = utf8_of(name.stem());
    if (std::filesystem::is_regular_file(dir / path_of(stem + ".dat"), ec)) stems->push_back(stem);
  }
  if (ec) {
    *err = "cannot read folder " + utf8_of(dir) + ": " + ec.message();
    return false;
  }
  std::sort(stems->begin(), stems->end());
  return true;
}

bool fits(const std::string& stem, const std::optional<std::string>& name,
          const std::optional<std::string>& code) {
  // The length test keeps a non-empty part after the underscore: with name "a", stem "a_b_c" fits
  // and stem "a_" does not.
  if (name && !(stem.size() > name->size() + 1 && stem.starts_with(*name + "_"))) return false;
  if (code && !(stem.size() > code->size() + 1 && stem.ends_with("_" + *code))) return false;
  // With both given, the stem must be exactly NAME_CODE: name "a" with code "c" rejects "a_b_c",
  // though it starts with "a_" and ends with "_c".
  return !(name && code) || stem == *name + "_" + *code;
}

std::string which(const std::optional<std::string>& name, const std::optional<std::string>& code) {
  std::string text;
  if (name) text += " for --scenario " + *name;
  if (code) text += std::string(name ? " and" : " for") + " --train " + *code;
  return text;
}

}  // namespace

bool find_scenario_files(const std::filesystem::path& dir,
                         const std::optional<std::string>& scenario_name,
                         const std::optional<std::string>& train_code, ScenarioFiles* files,
                         std::string* err) {
  std::vector<std::string> stems;
  if (!compiled_stems(dir, &stems, err)) return false;
  std::erase_if(stems, [&](const std::string& s) { return !fits(s, scenario_name, train_code); });
  if (stems.empty()) {
    *err = "no compiled scenario in " + utf8_of(dir) + which(scenario_name, train_code) +
           ": expected NAME_CODE.sim and NAME_CODE.dat";
    return false;
  }
  if (stems.size() > 1) {
    std::string list;
    for (const std::string& s : stems) list += (list.empty() ? "" : ", ") + s;
    *err = utf8_of(dir) + " holds " + std::to_string(stems.size()) + " compiled scenarios (" +
           list + "): choose one with --scenario and --train";
    return false;
  }
  const std::string& stem = stems[0];
  files->item_table = dir / path_of(stem + ".sim");
  files->cell_array = dir / path_of(stem + ".dat");
  // The item file is read here once: the report needs it, and it holds both
  // names, which the compile stored.
  size_t size = 0;
  if (!read_item_file(files->item_table, &files->items, &size, err)) return false;
  if (scenario_name) {
    files->scenario_name = *scenario_name;
    // fits has already shown that the stem starts with NAME_ and is longer, so the code is the
    // rest: stem "a_b_c" with name "a" gives code "b_c".
    files->train_code = stem.substr(scenario_name->size() + 1);
  } else if (train_code) {
    files->train_code = *train_code;
    files->scenario_name = stem.substr(0, stem.size() - train_code->size() - 1);
  } else {
    const std::string& name = files->items[kBackgroundItem].text;
    const std::string& code = files->items[kRepetitionItem].text;
    // With neither name given, an underscore inside a name would make the split ambiguous, so the
    // item file's two texts must join exactly into the stem.
    if (stem != name + "_" + code) {
      *err = "cannot tell the scenario name from the train code in " + stem +
             ".sim, which holds the names '" + name + "' and '" + code +
             "': give --scenario or --train";
      return false;
    }
    files->scenario_name = name;
    files->train_code = code;
  }
  files->line_plan = dir / path_of(files->scenario_name + "_linea.dat");
  return true;
}

}  // namespace scengen
