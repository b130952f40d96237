#pragma once

// `scengen compile LINE_TEXT TRAIN_TEXT`: an author's own texts through the
// same compiler as the carried run. The texts are read whole first and never
// deleted or changed; the three data files go to the output folder, named
// from the scenario name and the train code as in the run.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "app/file_names.h"
#include "compiler/track_model.h"
#include "output/compile.h"
#include "output/error_report.h"

namespace scengen {

// NAME and CODE from --scenario and --train, or else from the names of the
// texts; false, with *err for main, when neither gives them.
bool resolve_names(const CommandLine& cl, ScenarioNames* names, std::string* err);

// What one compile of the author's texts leaves.
struct CompiledTexts {
  ScenarioNames names;
  OutputFiles files;  // where the three data files go
  TrackModel model;   // with the diagnostics the author wants to hear of
  CompileResult result;
  // With `keep_sources`, copies of the texts by the names the diagnostics
  // give them; empty otherwise.
  SourceTextsByName sources;
  std::vector<std::filesystem::path> written;  // the data files replaced
};

// The step that `compile` and `watch` share: the names resolved, both texts
// read whole, the output folder made, the texts compiled and the data files
// written, the silenced warnings dropped. False, with *err for main, when it
// stops before the compile: no names, a text that cannot be read, a folder
// that cannot be made, an output that would replace an input.
bool compile_texts(const CommandLine& cl, bool keep_sources, CompiledTexts* compiled,
                   std::string* err);

// Diagnostics go to the console, or with --json to `out` as JSON lines
// ending in a summary; the warnings silenced by --no-warn or --no-warnings
// go to neither. Returns the exit status as the run does, with --werror
// counting a warning as an error; when it stops, *err holds the message for
// main, or is empty when the console has said it all (a fatal check).
ExitStatus compile_command(const CommandLine& cl, Console& console, std::ostream& out,
                           std::string* err);

}  // namespace scengen
