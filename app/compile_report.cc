/*
 * Turns the end of a compile into console output and an exit status. Callers can first use
 * console_rendering to pick how diagnostics look and drop_silenced_warnings to trim the list.
 * rendered_diagnostics then joins a fatal message, its notes and the model's diagnostics into one
 * block. report_compile prints that block and passes the rest to compile_end. compile_end clears
 * *err, prints the --werror line or an unshown fatal message, and picks the status.
 */
#include "app/compile_report.h"

#include <algorithm>

namespace scengen {
namespace {

// Looks only at the model's top-level diagnostics, not at the notes inside them.
bool any_of_severity(const TrackModel& model, Severity severity) {
  return std::any_of(model.diagnostics.begin(), model.diagnostics.end(),
                     [&](const Diagnostic& d) { return d.severity == severity; });
}

}  // namespace

RenderOptions console_rendering(bool terminal, const char* no_color) {
  RenderOptions options;
  options.source_lines = terminal;
  // An empty NO_COLOR counts as unset: "" keeps colour and "1" turns it off, and neither matters
  // off a terminal.
  options.colour = terminal && (no_color == nullptr || *no_color == '\0');
  return options;
}

void drop_silenced_warnings(std::vector<Diagnostic>& diagnostics, bool all,
                            const std::vector<std::string>& names) {
  // Each diagnostic is removed whole, so a silenced warning's notes go with it. Because the
  // severity test comes first, an error is kept even when its name is listed, and a name given
  // twice changes nothing.
  std::erase_if(diagnostics, [&](const Diagnostic& d) {
    return d.severity == Severity::kWarning &&
           (all || std::find(names.begin(), names.end(), d.name) != names.end());
  });
}

std::string rendered_diagnostics(const CompileResult& result, const TrackModel& model,
                                 const RenderOptions& rendering, const SourceTextsByName& sources) {
  // A failed final check is said first, with the notes on why, and then
  // what the parser found.
  std::string lines;
  // The fatal message goes before the parser's diagnostics, so it leads the block.
  if (result.end == CompileEnd::kFatal) {
    lines += errore_message(result.fatal) + "\n";
    for (const Diagnostic& note : result.fatal_notes) {
      lines += render_diagnostic(note, rendering, sources);
    }
  }
  for (const Diagnostic& d : model.diagnostics) lines += render_diagnostic(d, rendering, sources);
  return lines;
}

ExitStatus report_compile(const CompileResult& result, const TrackModel& model,
                          const ReportOptions& options, Console& console, std::string* err) {
  const std::string lines = rendered_diagnostics(result, model, options.rendering, options.sources);
  // A clean compile leaves the console untouched.
  if (!lines.empty()) console.report_lines(lines);
  // fatal_shown is true exactly when the fatal message went into the block, so compile_end does
  // not print it a second time.
  return compile_end(result, model, options.warnings_are_errors, console, err,
                     result.end == CompileEnd::kFatal);
}

std::string compile_stop_reason(const CompileResult& result) {
  if (result.end == CompileEnd::kNoCells) {
    return "the line has no cells to compile: no data file written";
  }
  return result.end == CompileEnd::kWriteFailed ? result.write_error : "";
}

ExitStatus compile_end(const CompileResult& result, const TrackModel& model,
                       bool warnings_are_errors, Console& console, std::string* err,
                       bool fatal_shown) {
  // Cleared first so that whatever the caller left in *err never survives a written compile or a
  // fatal stop.
  err->clear();
  switch (result.end) {
    case CompileEnd::kWritten:
      // The --werror check runs before the error check. Warnings alone give status 1 plus the
      // closing line. Errors without warnings give status 1 through the next check and print no
      // line.
      if (warnings_are_errors && any_of_severity(model, Severity::kWarning)) {
        console.report(kWerrorLine);
        return ExitStatus::kCompileErrors;
      }
      return any_of_severity(model, Severity::kError) ? ExitStatus::kCompileErrors
                                                      : ExitStatus::kOk;
    // A line without cells and an unwritten file both stop the run with their reason in *err for
    // main to print.
    case CompileEnd::kNoCells:
      *err = compile_stop_reason(result);
      return ExitStatus::kStopped;
    case CompileEnd::kFatal:
      // Reached unshown only when compile_end is called directly, as for --json output.
      if (!fatal_shown) console.report(errore_message(result.fatal));
      return ExitStatus::kStopped;
    case CompileEnd::kWriteFailed:
      *err = compile_stop_reason(result);
      return ExitStatus::kStopped;
  }
  *err = "internal error: unknown end of the compile";
  // Only an end value outside the four cases gets here.
  return ExitStatus::kStopped;
}

}  // namespace scengen
