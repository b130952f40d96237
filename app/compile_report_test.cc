/*
 * Runs report_compile against a temporary file wrapped in a non-terminal Console, with default
 * rendering. Each case compares the exit status, the bytes written and *err. Separate tables check
 * console_rendering over terminal and NO_COLOR values, and check that drop_silenced_warnings keeps
 * what it should.
 */
#include "app/compile_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace scengen {
namespace {

// What one report_compile call gave back: the status, what reached the console and *err.
struct Reported {
  ExitStatus status;
  std::string console;
  std::string err;
};

Reported report(const CompileResult& result, const TrackModel& model,
                const ReportOptions& options = {}) {
  std::FILE* f = std::tmpfile();
  // *err starts non-empty so that each case also checks that it gets cleared.
  Reported r{ExitStatus::kOk, "", "left from before"};
  {
    // The console lives in its own scope so its destructor runs before the file is rewound and
    // read.
    Console console(f, false);
    r.status = report_compile(result, model, options, console, &r.err);
  }
  std::rewind(f);
  // Reads the file back one byte at a time until EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) r.console += static_cast<char>(c);
  std::fclose(f);
  return r;
}

TrackModel with_diagnostics(std::vector<Diagnostic> d) {
  TrackModel m;
  m.diagnostics = std::move(d);
  return m;
}

// The location {1, 1, 3} renders as 1:1, and with source lines as ^~~ under three characters. The
// warning's name shows in brackets after the message.
Diagnostic warning(std::string name, std::string message) {
  Diagnostic d{0, std::nullopt, "T_R1-.txt", {1, 1, 3}, std::move(message)};
  d.severity = Severity::kWarning;
  d.name = std::move(name);
  // The note sits inside the warning's notes, so silencing the warning must drop it as well.
  Diagnostic note{0, std::nullopt, "T_R1-.txt", {2, 1}, "qui"};
  note.severity = Severity::kNote;
  d.notes.push_back(note);
  return d;
}

TEST(CompileReport, EveryEndItsStatusAndItsWords) {
  const TrackModel clean;
  // The first error has a line and column but no message. The second has a location of {}, which
  // renders as the bare file name followed by its message.
  const TrackModel two = with_diagnostics(
      {{16, 6650, "T_R1-.txt", {12, 1}, ""}, {11, 2500, "T_R1-.txt", {}, "segnale alla cella 50"}});
  const std::string two_lines =
      "T_R1-.txt:12:1: errore 16: segnale su una cella già occupata, a 6650 m\n"
      "T_R1-.txt: errore 11: nessuna cella libera per un segnale di riduzione prima del segnale, "
      "a 2500 m: segnale alla cella 50\n";
  // Has no position in metres and no location, so its line ends with the bare error text.
  const TrackModel no_line = with_diagnostics({{101, std::nullopt, "T_linea.txt", {}, ""}});
  const TrackModel warned = with_diagnostics({warning("virgola", "tagliato")});
  const std::string warned_lines =
      "T_R1-.txt:1:1: avviso: tagliato [virgola]\n"
      "T_R1-.txt:2:1: nota: qui\n";
  // model is a reference to the named models above, which outlive the array.
  const struct {
    const char* name;
    CompileResult result;
    const TrackModel& model;
    bool werror;
    ExitStatus status;
    std::string console;
    std::string err;
  } cases[] = {
      {"written cleanly", {}, clean, false, ExitStatus::kOk, "", ""},
      {"written with errors", {}, two, false, ExitStatus::kCompileErrors, two_lines, ""},
      {"written with warnings only", {}, warned, false, ExitStatus::kOk, warned_lines, ""},
      {"warnings under --werror, and the line that says why",
       {},
       warned,
       true,
       ExitStatus::kCompileErrors,
       warned_lines + "scengen: warnings treated as errors (--werror)\n",
       ""},
      {"errors under --werror, no warning",
       {},
       two,
       true,
       ExitStatus::kCompileErrors,
       two_lines,
       ""},
      {"--werror with nothing to say", {}, clean, true, ExitStatus::kOk, "", ""},
      {"no cells",
       {CompileEnd::kNoCells, "", ""},
       no_line,
       false,
       ExitStatus::kStopped,
       "T_linea.txt: errore 101: il testo della linea non esiste\n",
       "the line has no cells to compile: no data file written"},
      // The fatal message first, with its leading blank; nothing for main to add.
      {"a failed check",
       {CompileEnd::kFatal, "1250", ""},
       clean,
       false,
       ExitStatus::kStopped,
       " Errore n. 1250\n",
       ""},
      {"errors, then a failed check",
       {CompileEnd::kFatal, "1251", ""},
       two,
       false,
       ExitStatus::kStopped,
       " Errore n. 1251\n" + two_lines,
       ""},
      // A stop outranks --werror, which adds no line then.
      {"warnings, then a failed check under --werror",
       {CompileEnd::kFatal, "1251", ""},
       warned,
       true,
       ExitStatus::kStopped,
       " Errore n. 1251\n" + warned_lines,
       ""},
      {"a file not written",
       {CompileEnd::kWriteFailed, "", "cannot write x.dat: Is a directory"},
       clean,
       false,
       ExitStatus::kStopped,
       "",
       "cannot write x.dat: Is a directory"},
  };
  // Only warnings_are_errors varies between cases, so rendering stays plain and sources stay
  // empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportOptions options;
    options.warnings_are_errors = c.werror;
    const Reported r = report(c.result, c.model, options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.console, c.console);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(CompileReport, TheConsoleShowsTheLinesOfTheTextsItIsGiven) {
  const TrackModel model = with_diagnostics({warning("virgola", "tagliato")});
  ReportOptions options;
  options.rendering.source_lines = true;
  // The texts use CRLF line ends, and the rendered source lines carry no '\r'. Texts are matched
  // by the file name each diagnostic gives.
  options.sources = {{"T_R1-.txt", "abc, 1\r\ndef\r\n"}};
  EXPECT_EQ(report({}, model, options).console,
            "T_R1-.txt:1:1: avviso: tagliato [virgola]\n"
            "    1 | abc, 1\n"
            "      | ^~~\n"
            "T_R1-.txt:2:1: nota: qui\n"
            "    2 | def\n"
            "      | ^\n");
}

// source_lines follows the terminal flag alone, while colour also needs NO_COLOR unset or empty.
TEST(CompileReport, ColourOnATerminalUnlessNoColorIsSet) {
  const struct {
    bool terminal;
    const char* no_color;
    bool colour;
    bool source_lines;
  } cases[] = {
      {true, nullptr, true, true}, {true, "", true, true},  // set but empty counts as unset
      {true, "1", false, true},    {false, nullptr, false, false}, {false, "1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.terminal ? "terminal" : "file") + ", NO_COLOR " +
                 (c.no_color ? "'" + std::string(c.no_color) + "'" : "unset"));
    const RenderOptions o = console_rendering(c.terminal, c.no_color);
    EXPECT_EQ(o.colour, c.colour);
    EXPECT_EQ(o.source_lines, c.source_lines);
  }
}

TEST(CompileReport, SilencedWarningsGoWithTheirNotes) {
  const Diagnostic error{16, 6650, "T_R1-.txt", {12, 1}, ""};
  const Diagnostic comma = warning("virgola", "a");
  const Diagnostic value = warning("valore-cambiato", "b");
  // virgola appears twice so that a name must remove every warning of it. The error in the middle
  // checks that the order of what is left is kept.
  const std::vector<Diagnostic> all = {comma, error, value, comma};
  const struct {
    const char* name;
    bool all;
    std::vector<std::string> names;
    std::vector<Diagnostic> left;
  } cases[] = {
      {"nothing silenced", false, {}, all},
      {"one name, every warning of it", false, {"virgola"}, {error, value}},
      {"two names", false, {"valore-cambiato", "virgola"}, {error}},
      {"a name given twice", false, {"virgola", "virgola"}, {error, value}},
      {"a name with no warning", false, {"non-ascii"}, all},
      {"every warning, errors stay", true, {}, {error}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on its own copy of the list.
    std::vector<Diagnostic> diagnostics = all;
    drop_silenced_warnings(diagnostics, c.all, c.names);
    EXPECT_EQ(diagnostics, c.left);
  }
}

}  // namespace
}  // namespace scengen
