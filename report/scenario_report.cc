/*
 * Writes the HTML report of one compiled scenario. It finds the scenario's files in `dir`, reads
 * the cells and builds the view. It walks the line plan when there is one, picks the target path
 * and refuses a target that is one of the compiled inputs. Then it writes the page. Each failure
 * returns false with `*err` set, and `*page` gets the HTML only after the file is written.
 */
#include "report/scenario_report.h"

#include "compiler/path_text.h"
#include "inspect/compiled_files.h"
#include "inspect/scenario_files.h"
#include "inspect/scenario_view.h"
#include "output/replace_file.h"
#include "report/html_report.h"
#include "report/report_map.h"

namespace scengen {

bool write_scenario_report(const std::filesystem::path& dir,
                           const std::optional<std::string>& scenario_name,
                           const std::optional<std::string>& train_code,
                           const std::optional<std::filesystem::path>& output, std::string* err,
                           const WatchedPage* watched, std::string* page) {
  ScenarioFiles files;
  if (!find_scenario_files(dir, scenario_name, train_code, &files, err)) return false;

  std::vector<Cell> cells;
  size_t size = 0;
  if (!read_cell_file(files.cell_array, &cells, &size, err)) return false;
  ScenarioView view;
  std::string reason;
  // The reason is prefixed with both input files, since the view is built from the two together.
  if (!view_scenario(cells, files.items, &view, &reason)) {
    *err = utf8_of(files.item_table) + " and " + utf8_of(files.cell_array) + ": " + reason;
    return false;
  }

  ReportSources sources;
  sources.files = {utf8_of(files.item_table.filename()), utf8_of(files.cell_array.filename())};
  PlanWalk plan;
  const PlanWalk* drawn = nullptr;
  std::error_code ec;
  // An error while checking counts as no plan, and the report then says why no map is drawn.
  if (std::filesystem::exists(files.line_plan, ec)) {
    // The plan is walked to the route's length with map_wants, so it holds every point the map
    // asks for.
    if (!walk_plan_file(files.line_plan, view.route_length, map_wants(view), &plan, &size, err)) {
      return false;
    }
    drawn = &plan;
    sources.files.push_back(utf8_of(files.line_plan.filename()));
  } else {
    sources.no_plan = "there is no line plan " + utf8_of(files.line_plan.filename()) + " in " +
                      utf8_of(dir) + " (a compile with --no-plan writes none)";
  }

  const std::filesystem::path target =
      output.value_or(dir / path_of(files.scenario_name + "_" + files.train_code + ".html"));
  // equivalent gives false when either path does not exist, so a new target or a missing plan
  // passes this check.
  for (const auto* input : {&files.item_table, &files.cell_array, &files.line_plan}) {
    if (std::filesystem::equivalent(target, *input, ec)) {
      *err =
          "the report " + utf8_of(target) + " would replace the compiled file " + utf8_of(*input);
      return false;
    }
  }
  std::string html = html_report(view, drawn, sources, watched);
  if (!replace_file(target, html, err)) return false;
  if (page != nullptr) *page = std::move(html);
  return true;
}

}  // namespace scengen
