/*
 * Tests quick_fixes in two ways. One test compiles a line text with the real parser and checks
 * that the text has no diagnostics once the offered fixes are applied. The other feeds hand-made
 * warnings and checks which lines' fixes come back.
 */
#include "lsp/quick_fixes.h"

#include <gtest/gtest.h>

#include "compiler/parser.h"
#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

const std::string kTrain = crlf({"[generale]", "velocita, 0, 80", "aderenza, 0, 100", "[fine]"});

// The line text's diagnostics, warnings on, as the server keeps them for
// the line text's document.
std::vector<Diagnostic> line_diagnostics(const std::string& line) {
  TrackModel model;
  model.scenario_name = "Tolvo_Sarmaleonte";
  model.train_code = "R31474";
  // Warnings are turned on because the fixes are carried by warnings.
  model.plan_enabled = 1;
  model.warnings_enabled = true;
  MemorySourceTexts texts(line, kTrain);
  memorizza_dati(model, texts);
  std::vector<Diagnostic> out;
  for (const Diagnostic& d : model.diagnostics) {
    // Only the line text's diagnostics are kept, as the server keeps them for that document.
    if (d.file == "linea.txt") out.push_back(d);
  }
  return out;
}

// Replaces the fixes' items, the last first so that the earlier places hold.
std::string applied(std::vector<std::string> lines, const std::vector<QuickFix>& fixes) {
  // Works from the last fix back, because a replacement of another length shifts the columns of
  // later items on the same line. This relies on the fixes being in text order.
  for (auto f = fixes.rbegin(); f != fixes.rend(); ++f) {
    lines[static_cast<size_t>(f->replace.line - 1)].replace(
        static_cast<size_t>(f->replace.column - 1), static_cast<size_t>(f->replace.length),
        f->with);
  }
  return crlf(lines);
}

TEST(QuickFixes, TheCompilersFixesRepairTheText) {
  const std::vector<std::string> line = {"[generale]",          "lunghezza percorso, 9000",
                                         "  Sfondo uno, 88000", "[pendenze]",
                                         "pendenze,  700, 8",   "[fine]"};
  const std::vector<Diagnostic> diagnostics = line_diagnostics(crlf(line));
  const std::vector<QuickFix> fixes = quick_fixes(diagnostics, 1, 6);
  std::vector<std::string> seen;
  for (const QuickFix& f : fixes) {
    ASSERT_LT(f.diagnostic, diagnostics.size());
    seen.push_back(std::to_string(f.replace.line) + ":" + std::to_string(f.replace.column) + "+" +
                   std::to_string(f.replace.length) + " " + f.title + " | " + f.with + " | " +
                   diagnostics[f.diagnostic].detail);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "3:3+10 sostituisci con 'sfondo uno' | sfondo uno | 'Sfondo uno' non è "
                      "letto: la parola chiave va scritta in minuscolo ('sfondo' e 'uno')",
                      "5:1+8 sostituisci con 'pendenza' | pendenza | 'pendenze' non è una "
                      "parola chiave: ignorato, e i 2 valori che seguono"}));
  // Both fixed, the text compiles without a word.
  for (const Diagnostic& d : line_diagnostics(applied(line, fixes))) ADD_FAILURE() << d.detail;
}

TEST(QuickFixes, OnlyTheLinesAsked) {
  const auto fixing = [](int line, std::string fix) {
    Diagnostic d;
    d.severity = Severity::kWarning;
    d.at = {line, 1, 8};
    d.fix = std::move(fix);
    return d;
  };
  // Without a fix or without a place, a diagnostic offers none.
  const std::vector<Diagnostic> diagnostics = {fixing(3, "pendenza"), fixing(4, ""),
                                               fixing(0, "segnale"), fixing(5, "montagna"),
                                               fixing(7, "stazione")};
  const struct {
    int first, last;
    std::vector<size_t> expected;
  } cases[] = {
      {1, 100, {0, 3, 4}}, {3, 3, {0}}, {4, 5, {3}}, {6, 6, {}}, {5, 7, {3, 4}}, {0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    std::vector<size_t> got;
    for (const QuickFix& f : quick_fixes(diagnostics, c.first, c.last)) got.push_back(f.diagnostic);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace scengen
