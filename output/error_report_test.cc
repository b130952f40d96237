/*
 * Checks the words and layout of error_report: the fatal message, the single-line form from
 * format_diagnostic, and render_diagnostic with and without colour and source excerpts. It also
 * checks that every code in use has a description. The helpers and the table cases build a
 * Diagnostic by aggregate in the order code, position, file, spot, detail.
 */
#include "output/error_report.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

// The number is passed as text and printed unchanged after the blank.
TEST(ErrorReport, TheFatalMessageHasItsLeadingBlank) {
  EXPECT_EQ(errore_message("1250"), " Errore n. 1250");
  EXPECT_EQ(errore_message("1251"), " Errore n. 1251");
}

// Code 0 and no position; the message goes in the detail field, which diagnostic_words returns
// alone for anything but an error.
Diagnostic warning(std::string file, SourceSpot at, std::string message, std::string name) {
  Diagnostic d{0, std::nullopt, std::move(file), at, std::move(message)};
  d.severity = Severity::kWarning;
  d.name = std::move(name);
  return d;
}

// The note copies the parent's file, so a note given the parent's spot meets render_one's rule and
// shows no excerpt.
Diagnostic with_note(Diagnostic d, SourceSpot at, std::string message) {
  Diagnostic note{0, std::nullopt, d.file, at, std::move(message)};
  note.severity = Severity::kNote;
  d.notes.push_back(std::move(note));
  return d;
}

TEST(ErrorReport, OneLinePerDiagnostic) {
  // Edge cases: an empty file prints "scengen"; code 0 is unknown but its position 0 is set, so ",
  // a 0 m" still shows; a column of 0 drops the column from the place.
  const struct {
    Diagnostic d;
    std::string line;
  } cases[] = {
      {{16, 6650, "T_R1-.txt", {12, 1}, ""},
       "T_R1-.txt:12:1: errore 16: segnale su una cella già occupata, a 6650 m"},
      {{25, std::nullopt, "T_linea.txt", {5, 21}, "\"1x\" non è un numero intero"},
       "T_linea.txt:5:21: errore 25: lettura non riuscita: \"1x\" non è un numero intero"},
      {{101, std::nullopt, "T_linea.txt", {}, ""},
       "T_linea.txt: errore 101: il testo della linea non esiste"},
      {{11, 2500, "T_R1-.txt", {}, "segnale alla cella 50, avviso di rallentamento alla cella 60"},
       "T_R1-.txt: errore 11: nessuna cella libera per un segnale di riduzione prima del "
       "segnale, a 2500 m: segnale alla cella 50, avviso di rallentamento alla cella 60"},
      {{0, 0, "", {}, ""}, "scengen: errore 0: errore sconosciuto, a 0 m"},
      // A line without a column.
      {{16, 6650, "T_R1-.txt", {12, 0}, ""},
       "T_R1-.txt:12: errore 16: segnale su una cella già occupata, a 6650 m"},
      {warning("T_R1-.txt", {1, 1, 7}, "il testo del treno non ha \"[generale]\"",
               "manca-generale"),
       "T_R1-.txt:1:1: avviso: il testo del treno non ha \"[generale]\" [manca-generale]"},
      {with_note({}, {3, 4}, "il resto del testo non è letto (1 riga)").notes[0],
       "scengen: nota: il resto del testo non è letto (1 riga)"},
      {with_note({16, 50, "T_R1-.txt", {3, 4}, ""}, {3, 4}, "il resto del testo non è letto")
           .notes[0],
       "T_R1-.txt:3:4: nota: il resto del testo non è letto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Notes are checked alone here, since format_diagnostic never includes them.
    EXPECT_EQ(format_diagnostic(c.d), c.line);
  }
}

TEST(ErrorReport, RenderedWithColoursAndTheLinesOfTheTexts) {
  const SourceTextsByName sources = {
      {"L_linea.txt",
       "[generale]\r\n"
       "lunghezza percorso, 3000\r\n"
       "pendenze, 100, 5\r\n"
       "\tcurvad4,\t500, 300\r\n"
       "Città vecchia, 500\r\n"
       "x\x1b[31my, 5\r\n"
       "[fine]\r\n"},
      // Lines end at CR LF, a lone CR or a lone LF, as the reader has them.
      {"ends.txt", "a\rb\nc\r\nd"},
      {"long.txt", std::string(99999, '\n') + "xyz"},
  };
  const RenderOptions plain{false, false};
  const RenderOptions colour{true, false};
  const RenderOptions lines{false, true};
  const RenderOptions both{true, true};
  const Diagnostic unknown =
      warning("L_linea.txt", {3, 1, 8}, "'pendenze' non è una parola chiave", "parola-sconosciuta");
  // T_R1-.txt is not in sources, so even with source lines on neither diagnostic shows an excerpt.
  const Diagnostic stopped = with_note({16, 6650, "T_R1-.txt", {12, 1, 7}, ""}, {12, 1, 7},
                                       "il resto del testo non è letto (40 righe)");
  const struct {
    const char* name;
    Diagnostic d;
    RenderOptions options;
    std::string text;
  } cases[] = {
      {"plain, the note after its parent", stopped, plain,
       "T_R1-.txt:12:1: errore 16: segnale su una cella già occupata, a 6650 m\n"
       "T_R1-.txt:12:1: nota: il resto del testo non è letto (40 righe)\n"},
      {"colour: the place bold, the kind and the name in the severity's colour", stopped, colour,
       "\033[01m\033[KT_R1-.txt:12:1:\033[m\033[K \033[01;31m\033[Kerrore 16: \033[m\033[Ksegnale "
       "su una cella già occupata, a 6650 m\n"
       "\033[01m\033[KT_R1-.txt:12:1:\033[m\033[K \033[01;36m\033[Knota: \033[m\033[Kil resto "
       "del testo non è letto (40 righe)\n"},
      {"colour, a warning", unknown, colour,
       "\033[01m\033[KL_linea.txt:3:1:\033[m\033[K \033[01;35m\033[Kavviso: \033[m\033[K'pendenze' "
       "non è una parola chiave [\033[01;35m\033[Kparola-sconosciuta\033[m\033[K]\n"},
      {"colour, no file",
       {0, std::nullopt, "", {}, ""},
       colour,
       "\033[01m\033[Kscengen:\033[m\033[K \033[01;31m\033[Kerrore 0: \033[m\033[Kerrore "
       "sconosciuto\n"},
      {"the source line, a caret and a tilde under each byte after it", unknown, lines,
       "L_linea.txt:3:1: avviso: 'pendenze' non è una parola chiave [parola-sconosciuta]\n"
       "    3 | pendenze, 100, 5\n"
       "      | ^~~~~~~~\n"},
      {"the source line in colour: the item and its mark", unknown, both,
       "\033[01m\033[KL_linea.txt:3:1:\033[m\033[K \033[01;35m\033[Kavviso: \033[m\033[K'pendenze' "
       "non è una parola chiave [\033[01;35m\033[Kparola-sconosciuta\033[m\033[K]\n"
       "    3 | \033[01;35m\033[Kpendenze\033[m\033[K, 100, 5\n"
       "      | \033[01;35m\033[K^~~~~~~~\033[m\033[K\n"},
      {"a tab before the item stays a tab under it", warning("L_linea.txt", {4, 11, 3}, "m", "n"),
       lines,
       "L_linea.txt:4:11: avviso: m [n]\n"
       "    4 | \tcurvad4,\t500, 300\n"
       "      | \t        \t^~~\n"},
      {"a UTF-8 name before the item: one column for its two bytes",
       warning("L_linea.txt", {5, 17, 3}, "m", "n"), lines,
       "L_linea.txt:5:17: avviso: m [n]\n"
       "    5 | Città vecchia, 500\n"
       "      |                ^~~\n"},
      {"a UTF-8 name as the item: a tilde for each character",
       warning("L_linea.txt", {5, 1, 14}, "m", "n"), lines,
       "L_linea.txt:5:1: avviso: m [n]\n"
       "    5 | Città vecchia, 500\n"
       "      | ^~~~~~~~~~~~~\n"},
      {"a control byte is shown as a blank", warning("L_linea.txt", {6, 10, 1}, "m", "n"), lines,
       "L_linea.txt:6:10: avviso: m [n]\n"
       "    6 | x [31my, 5\n"
       "      |          ^\n"},
      {"a span past the line's end stops at it", warning("L_linea.txt", {7, 1, 40}, "m", "n"),
       lines,
       "L_linea.txt:7:1: avviso: m [n]\n"
       "    7 | [fine]\n"
       "      | ^~~~~~\n"},
      {"a column just past the line's end", warning("L_linea.txt", {7, 7, 0}, "m", "n"), lines,
       "L_linea.txt:7:7: avviso: m [n]\n"
       "    7 | [fine]\n"
       "      |       ^\n"},
      {"a line number past the text's end shows no excerpt",
       warning("L_linea.txt", {8, 1, 1}, "m", "n"), lines, "L_linea.txt:8:1: avviso: m [n]\n"},
      {"no column, no excerpt",
       {16, 6650, "L_linea.txt", {3, 0}, ""},
       lines,
       "L_linea.txt:3: errore 16: segnale su una cella già occupata, a 6650 m\n"},
      {"a text not at hand, no excerpt", stopped, lines,
       "T_R1-.txt:12:1: errore 16: segnale su una cella già occupata, a 6650 m\n"
       "T_R1-.txt:12:1: nota: il resto del testo non è letto (40 righe)\n"},
      {"a lone CR and a lone LF end lines too", warning("ends.txt", {4, 1, 1}, "m", "n"), lines,
       "ends.txt:4:1: avviso: m [n]\n"
       "    4 | d\n"
       "      | ^\n"},
      {"a line number of six digits widens the margin",
       warning("long.txt", {100000, 2, 2}, "m", "n"), lines,
       "long.txt:100000:2: avviso: m [n]\n"
       " 100000 | xyz\n"
       "        |  ^~\n"},
      {"the notes follow their parent; one at its spot does not show the line again",
       with_note(with_note({16, 6650, "L_linea.txt", {3, 11, 3}, ""}, {3, 11, 3},
                           "il resto del testo non è letto (4 righe)"),
                 {7, 1, 6}, "il testo finisce qui"),
       lines,
       "L_linea.txt:3:11: errore 16: segnale su una cella già occupata, a 6650 m\n"
       "    3 | pendenze, 100, 5\n"
       "      |           ^~~\n"
       "L_linea.txt:3:11: nota: il resto del testo non è letto (4 righe)\n"
       "L_linea.txt:7:1: nota: il testo finisce qui\n"
       "    7 | [fine]\n"
       "      | ^~~~~~\n"},
  };
  // SCOPED_TRACE names the failing case, since the expected texts differ only in escape codes and
  // blanks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(render_diagnostic(c.d, c.options, sources), c.text);
  }
}

// The list must match kDescriptions; 14 and 23 are absent from the table and fall back to "errore
// sconosciuto".
TEST(ErrorReport, EveryCodeInUseIsDescribed) {
  for (int32_t code :
       {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  12,  13,  15,  16,  17,  18,
        19, 20, 21, 22, 24, 25, 101, 102, 103, 200, 201, 202, 203, 204, 205, 206, 207}) {
    SCOPED_TRACE(code);
    EXPECT_NE(error_description(code), "errore sconosciuto");
  }
  EXPECT_EQ(error_description(14), "errore sconosciuto");
  EXPECT_EQ(error_description(23), "errore sconosciuto");
}

}  // namespace
}  // namespace scengen
