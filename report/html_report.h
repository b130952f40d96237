#pragma once

// report/: the HTML page of a compiled scenario. The summary, the map, the
// profile, the timetable, the signals, the captions in their parts, the
// spreading of crowded labels, the escaping of text into HTML, the page's
// scripts for zoom and reload with the digests that allow them; and the
// page written for a folder. It may use inspect/, output/ and compiler/.
//
// The report page of a compiled scenario: one self-contained HTML file
// (inline SVG and CSS, one inline script for zoom, nothing loaded from
// anywhere) that opens offline in any browser and prints, and reads as
// drawn without script. It holds a summary, the map, the profile with the
// slowdowns, reduction marks and speed boards, the timetable with the
// chainage changes, the signals with their fields, and the captions.

#include <string>
#include <vector>

#include "inspect/plan_survey.h"
#include "inspect/scenario_view.h"

namespace scengen {

struct ReportSources {
  std::vector<std::string> files;  // the compiled files read, as named to the reader
  // When there is no plan to draw: why, as the map section says it.
  std::string no_plan;
};

// What `scengen watch` adds to the page it writes and serves.
struct WatchedPage {
  // The compile's one-line status, "compilato in 12 ms: 0 errori, 1 avviso".
  std::string status;
  // Its diagnostics as the console prints them off a terminal, each line
  // ending in '\n' ("Prova_R1-.txt:32:1: errore 16: …"); empty when none.
  std::string diagnostics;
  // Served: the page, while shown, holds a server-sent-events connection
  // to /events and reloads itself, keeping its scroll position and zoom, at
  // each "reload" event.
  bool live = false;
};

// `plan`, walked to the route's end with map_wants(), may be null; then
// sources.no_plan says why. `watched`, when not null, puts the compile's
// status and diagnostics at the top.
std::string html_report(const ScenarioView& view, const PlanWalk* plan,
                        const ReportSources& sources, const WatchedPage* watched = nullptr);

// The page of a watch whose compile left no scenario to draw (a fatal
// check, a text that cannot be read): the status, the diagnostics and
// `why`, under `title`.
std::string html_diagnostics_page(const std::string& title, const WatchedPage& watched,
                                  const std::string& why);

}  // namespace scengen
