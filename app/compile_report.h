#pragma once

// How the end of a compile reaches the user: the diagnostics the author
// wants to hear of, each on the console as the terminal allows it, then the
// exit status. A failed final check prints its own message (" Errore n.
// 1250") first, with notes on what held the field, and stops the run.

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"
#include "compiler/track_model.h"
#include "output/compile.h"
#include "output/error_report.h"

namespace scengen {

// The line that closes a report whose warnings gave status 1.
inline constexpr std::string_view kWerrorLine = "scengen: warnings treated as errors (--werror)";

// How diagnostics look on a console: on a terminal with the lines of the
// texts under them, and coloured unless the NO_COLOR environment variable is
// set and not empty (`no_color` is its value, nullptr when it is unset);
// elsewhere plain lines.
RenderOptions console_rendering(bool terminal, const char* no_color);

// Drops the warnings the author silenced, with their notes: every one with
// `all` (--no-warnings), else those of the names given (--no-warn). Errors
// stay.
void drop_silenced_warnings(std::vector<Diagnostic>& diagnostics, bool all,
                            const std::vector<std::string>& names);

struct ReportOptions {
  RenderOptions rendering;
  // The texts by the names the diagnostics give them, for the source lines;
  // empty where they are gone.
  SourceTextsByName sources;
  bool warnings_are_errors = false;  // --werror
};

// The diagnostics as report_compile prints them, each line ended by '\n':
// a failed final check's message and its notes first, then the model's.
std::string rendered_diagnostics(const CompileResult& result, const TrackModel& model,
                                 const RenderOptions& rendering, const SourceTextsByName& sources);

// Reports the model's diagnostics and turns the result into an exit status:
// 0 written cleanly or with warnings only, 1 written with errors (or with
// warnings, when they count as errors), 2 stopped. When the run stops, *err
// holds the message for main to print, or is empty when the console has
// already said it all.
ExitStatus report_compile(const CompileResult& result, const TrackModel& model,
                          const ReportOptions& options, Console& console, std::string* err);

// Why a compile stopped without a message of its own on the console: a
// line without cells, a data file that could not be written; empty when it
// wrote its files or a final check stopped it.
std::string compile_stop_reason(const CompileResult& result);

// The same without the diagnostics, for callers that give them another way
// (compile --json): the fatal message (unless `fatal_shown`), the --werror
// line, *err and the exit status.
ExitStatus compile_end(const CompileResult& result, const TrackModel& model,
                       bool warnings_are_errors, Console& console, std::string* err,
                       bool fatal_shown = false);

}  // namespace scengen
