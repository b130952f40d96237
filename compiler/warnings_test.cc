/*
 * Runs small line and train texts through the whole compile and checks each warning's diagnostic
 * lines word for word, notes included. A Texts value puts fragments in the line text's general
 * block, after its [curve] header, or in the train text, and compile wraps them in fixed headers
 * around a 10000 m route. Further tests check that turning warnings off leaves the output files
 * and error unchanged, that the README has a row per kind, and that every name maps back to its
 * kind.
 */
#include "compiler/warnings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compiler/source_texts.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/error_report.h"
#include "test/diagnostic_lines.h"

namespace scengen {
namespace {

// A small scenario with a fragment in each place a warning looks: the line
// text's general block (from line 3), its positioned records (line 4, or
// later after a general fragment) and the train text's records (line 4).
struct Texts {
  // Fragments are pasted in as they are, so each must end its own lines with "\r\n"; an empty one
  // adds no line.
  std::string general{};
  std::string line{};
  std::string train{};
  // False runs the compile without the plan, as --no-plan does.
  bool plan = true;
  // Turned off only where a case needs the text to end on its last item, with no closing header.
  bool line_end = true;    // end the line text with "[fine]"
  bool train_head = true;  // start the train text with its "[generale]" lines
};

// Both halves are kept so a test can compare diagnostics and errors as well as the written files.
struct Compiled {
  TrackModel model;
  MemoryOutputs outputs;
};

// warnings defaults to on; only the unchanged-output test turns it off.
Compiled compile(const Texts& t, bool warnings = true) {
  std::string line =
      "[generale]\r\nlunghezza percorso, 10000\r\n" + t.general + "[curve]\r\n" + t.line;
  if (t.line_end) line += "[fine]\r\n";
  std::string train = t.train_head ? "[generale]\r\nvelocita, 0, 80\r\naderenza, 0, 100\r\n" : "";
  // The train text always ends with [fine], whatever the flags.
  train += t.train + "[fine]\r\n";
  Compiled c;
  c.model.scenario_name = "Prova";
  c.model.train_code = "R1";
  // When false, the diagnostics list is expected to stay empty while the rest of the compile runs
  // the same.
  c.model.warnings_enabled = warnings;
  // These names are the prefixes of every expected line below.
  MemorySourceTexts texts(line, train, "linea.txt", "treno-.txt");
  // 1 compiles with the line plan, 0 without it.
  const int32_t j = t.plan ? 1 : 0;
  memorizza_percorso(j, c.model, texts, c.outputs);
  return c;
}

// Renders each diagnostic as the expected strings show it, file:line:column first, its notes right
// after it.
std::vector<std::string> lines_of(const TrackModel& model) {
  return testing::diagnostic_lines(model.diagnostics);
}

// A station named Borgo at 1000 m whose stop lands in cell 22, the same cell as a caption at 1050
// m, so placing both raises the stop-over-object warning.
constexpr const char* kStation =
    "stazione, 1000, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, Borgo\r\n";

// Each case pairs a description, the fragments it changes from the defaults and the exact lines
// expected. Cases with no lines check that blanks and headers stay quiet; the last two check that
// an error (codes 6 and 15) is reported with nothing warned after it.
TEST(Warnings, TheCatalogue) {
  const struct {
    const char* what;
    Texts texts;
    std::vector<std::string> expected;
  } cases[] = {
      {"a misspelt keyword, its values folded in, the nearest keyword",
       {.line = "pendenze,  8650 , 8 \r\n"},
       {"linea.txt:4:1: avviso: 'pendenze' non è una parola chiave: ignorato, e i 2 valori che "
        "seguono [parola-sconosciuta]",
        "linea.txt:4:1: nota: forse 'pendenza'?"}},
      {"negative values pass as comments, and still fold in",
       {.line = "pendenze, 700, -8\r\n"},
       {"linea.txt:4:1: avviso: 'pendenze' non è una parola chiave: ignorato, e i 2 valori che "
        "seguono [parola-sconosciuta]",
        "linea.txt:4:1: nota: forse 'pendenza'?"}},
      {"eleven values take gli; nothing near enough, no note",
       {.train = "segnal, 7850, 2, 3, 1, 0, 0, 0, 0,0,0, 0\r\nsemaforo, 1\r\n"},
       {"treno-.txt:4:1: avviso: 'segnal' non è una parola chiave: ignorato, e gli 11 valori che "
        "seguono [parola-sconosciuta]",
        "treno-.txt:4:1: nota: forse 'segnale'?",
        "treno-.txt:5:1: avviso: 'semaforo' non è una parola chiave: ignorato, e il valore che "
        "segue [parola-sconosciuta]"}},
      {"a value too many",
       {.line = "pendenza, 700, 13, 5\r\n"},
       {"linea.txt:4:20: avviso: valore '5' fuori da ogni record: ignorato "
        "[parola-sconosciuta]"}},
      {"blank lines and headers are no mistake", {.line = "\r\n  \r\n[altro]\r\n"}, {}},
      {"a positioned keyword in the general block, its values with it",
       {.general = "pendenza, 700, 13\r\n"},
       {"linea.txt:3:1: avviso: 'pendenza' nel blocco generale non è letto: i record di "
        "posizione valgono solo dopo il blocco [blocco-sbagliato]"}},
      {"a general keyword after the block",
       {.line = "lunghezza percorso, 5000\r\n"},
       {"linea.txt:4:1: avviso: 'lunghezza percorso' fuori dal blocco generale non è letto: i "
        "record generali valgono solo tra [generale] e l'intestazione che lo chiude "
        "[blocco-sbagliato]"}},
      {"a general keyword with a capital",
       {.general = "Progressiva chilometrica uno, 8450, 3600, 0\r\n"},
       {"linea.txt:3:1: avviso: 'Progressiva chilometrica uno' non è letto: la parola chiave va "
        "scritta in minuscolo ('progressiva' e 'uno') [maiuscole]"}},
      {"a third comment in a row",
       {.line = "- a\r\n- b\r\n- c\r\npendenza, 700, 13\r\n"},
       {"linea.txt:6:1: avviso: '- c' è il terzo commento di fila ed è letto come parola chiave: "
        "se ne saltano al più 2 [terzo-commento]"}},
      {"an eleventh comment in the general block",
       {.general = "-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n-\r\n- 11\r\n"},
       {"linea.txt:13:1: avviso: '- 11' è l'undicesimo commento di fila ed è letto come parola "
        "chiave: se ne saltano al più 10 nel blocco generale [terzo-commento]"}},
      {"a text that ends on a keyword",
       {.line = "pendenza, 700, 13\r\npendenza", .line_end = false},
       {"linea.txt:5:1: avviso: 'pendenza' è l'ultimo elemento del testo e non è eseguito: "
        "chiudi il testo con un'intestazione come [fine] [manca-fine]"}},
      {"a curve drawn in part",
       {.line = "curvas4, 800, 400\r\ncurvad4, 1000, 400\r\n"},
       {"linea.txt:5:1: avviso: la curva da 1000 a 1400 m comincia prima della fine della curva "
        "precedente, al metro 1200: i suoi primi 200 m non sono disegnati [curva-sovrapposta]"}},
      {"a curve not drawn at all",
       {.line = "curvas4, 800, 400\r\ncurvad4, 500, 100\r\n"},
       {"linea.txt:5:1: avviso: la curva da 500 a 600 m comincia prima della fine della curva "
        "precedente, al metro 1200: non è disegnata affatto (100 m persi) "
        "[curva-sovrapposta]"}},
      {"curves without the plan, once for all, their values with them",
       {.line = "curvas4, 800, 400\r\ncurvad4, 2000, 400\r\n", .plan = false},
       {"linea.txt:4:1: avviso: il tracciato è spento (--no-plan): i 2 record di curva, da "
        "questo in poi, sono ignorati [curve-ignorate]"}},
      {"a gradient in the cell of the one before",
       {.line = "pendenza, 700, 13\r\npendenza, 710, 5\r\n"},
       {"linea.txt:5:1: avviso: pendenza a 710 m cade nella stessa cella (14) del record "
        "precedente, così la cella 14 prende comunque 13 per mille e 5 per mille vale dalla "
        "cella 15 [fuori-ordine]"}},
      {"a gradient out of order",
       {.line = "pendenza, 700, 13\r\npendenza, 300, 5\r\n"},
       {"linea.txt:5:1: avviso: pendenza a 300 m fuori ordine: le celle fino alla 13 sono già "
        "scritte, così la cella 14 prende comunque 13 per mille e 5 per mille vale dalla cella "
        "15 [fuori-ordine]"}},
      {"a line speed out of order",
       {.train = "velocita, 5000, 60\r\nvelocita, 2000, 40\r\n"},
       {"treno-.txt:5:1: avviso: velocità a 2000 m fuori ordine: le celle fino alla 99 sono già "
        "scritte, così la cella 100 prende comunque 60 km/h e 40 km/h vale dalla cella 101 "
        "[fuori-ordine]"}},
      {"a second adhesion at 0",
       {.train = "aderenza, 0, 90\r\n"},
       {"treno-.txt:4:1: avviso: aderenza a 0 m non scrive nessuna cella: 90 prende il posto di "
        "100 dalla cella 0 [fuori-ordine]"}},
      {"a caption cut at a comma; the rest of its line has no warning of its own",
       {.line = "cartello_indicatore, 750, (Galleria ) (Monte, Rosso) (300)\r\n"},
       {"linea.txt:4:27: avviso: il cartello '(Galleria ) (Monte' finisce alla virgola: il "
        "resto della riga è letto come altri elementi [virgola]",
        "linea.txt:4:27: nota: tra virgolette il testo resta intero: \"(Galleria ) (Monte, "
        "Rosso) (300)\""}},
      {"the quiet rest of a line of the line text is no line of the train text",
       {.line = "cartello_indicatore, 750, (A, B)\r\n", .train = "xyz\r\n"},
       {"linea.txt:4:27: avviso: il cartello '(A' finisce alla virgola: il resto della riga è "
        "letto come altri elementi [virgola]",
        "linea.txt:4:27: nota: tra virgolette il testo resta intero: \"(A, B)\"",
        "treno-.txt:4:1: avviso: 'xyz' non è una parola chiave: ignorato [parola-sconosciuta]"}},
      {"a keyword item that reads two records",
       {.line = "pendenza curvas4, 700, 13, 800, 400\r\n"},
       {"linea.txt:4:1: avviso: 'pendenza curvas4' contiene le parole chiave di 2 record "
        "(pendenza, curva) e li legge entrambi, uno dopo l'altro [doppia-parola]"}},
      {"a header that starts a record",
       {.line = "[pendenza]\r\n700, 13\r\n"},
       {"linea.txt:4:1: avviso: l'intestazione '[pendenza]' contiene una parola chiave e inizia "
        "un record (pendenza) [intestazione]"}},
      {"a train text without [generale]",
       {.train = "velocita, 0, 80\r\n", .train_head = false},
       {"treno-.txt:1:1: avviso: il testo del treno non ha \"[generale]\": non ne è compilato "
        "nulla [manca-generale]"}},
      {"a line speed off the 5 km/h steps",
       {.train = "velocita, 2000, 82\r\n"},
       {"treno-.txt:4:17: avviso: la velocità 82 km/h è registrata come 80 km/h: le celle la "
        "tengono in unità di 5 km/h [valore-cambiato]"}},
      {"a gradient past the cell's byte",
       {.line = "pendenza, 700, 180\r\n"},
       {"linea.txt:4:16: avviso: la pendenza 180 per mille non sta nel byte della cella (da -100 "
        "a 155): è registrata come -76 [valore-cambiato]"}},
      {"an adhesion past the cell's byte",
       {.train = "aderenza, 2000, 300\r\n"},
       {"treno-.txt:4:17: avviso: l'aderenza 300 non sta nel byte della cella (da 0 a 255): è "
        "registrata come 44 [valore-cambiato]"}},
      {"signal digits that spill",
       {.train = "segnale, 6650, 1, 5, 1, 0, 0, 4, 12, 0, 0, 0\r\n"},
       {"treno-.txt:4:31: avviso: dx vale 4, oltre 2: con sx (1 × 3 + 4 = 7) si legge come sx 2 "
        "e dx 1 [valore-cambiato]",
        "treno-.txt:4:34: avviso: d1 vale 12, oltre 9: con s1 (5 × 10 + 12 = 62) si legge come "
        "s1 6 e d1 2 [valore-cambiato]"}},
      {"a byte outside ASCII in a caption",
       {.line = "cartello_indicatore, 750, (Citt\xE8)\r\n"},
       {"linea.txt:4:32: avviso: il cartello contiene il byte 0xE8, fuori dall'ASCII a 7 bit, ed "
        "è scritto così com'è [non-ascii]"}},
      {"a tab in a quoted station name",
       {.train = "stazione, 1000, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, \"Borgo\tAlto\"\r\n"},
       {"treno-.txt:4:65: avviso: il nome della stazione contiene una tabulazione ed è scritto "
        "così com'è [non-ascii]"}},
      {"a station without its name takes the next keyword",
       {.train = "stazione, 1000, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0\r\n"
                 "stazione, 3000, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,9,0, Borgo\r\n"},
       {"treno-.txt:5:1: avviso: il nome della stazione è 'stazione': forse al record manca un "
        "campo, e ciò che segue è letto al suo posto [nome-parola-chiave]"}},
      {"a station stop over a caption",
       {.line = "cartello_indicatore, 1050, (Ponte)\r\n", .train = kStation},
       {"treno-.txt:4:1: avviso: la fermata della stazione 1 'Borgo' va nella cella 22 e "
        "cancella il cartello '(Ponte)' che vi stava [fermata-sovrascrive]",
        "linea.txt:4:1: nota: questo record ve l'ha messo"}},
      {"a record past the route's end",
       {.line = "pendenza, 12000, 5\r\n"},
       {"linea.txt:4:1: avviso: il record a 12000 m è oltre la fine del percorso (10000 m): è "
        "accettato, ma nessun treno ci arriva [oltre-la-fine]"}},
      {"an error in the line text, and nothing wrong after it",
       {.line = "cartello_indicatore, 750, (A)\r\ncartello_indicatore, 760, (B)\r\n"},
       {"linea.txt:5:1: errore 6: cartello indicatore su una cella già occupata, a 760 m",
        "linea.txt:4:1: nota: la cella 16 contiene il cartello '(A)' (da questo record)"}},
      {"a record past the cells, and nothing wrong after it",
       {.line = "pendenza, 20000, 5\r\n\r\n"},
       {"linea.txt:4:1: errore 15: record oltre la fine delle celle, a 20000 m"}},
  };
  // Each case compiles a fresh model, so no diagnostic carries over from one case into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing whole vectors means an extra, missing or reordered line fails the case, not only a
    // wrong one.
    EXPECT_EQ(lines_of(compile(c.texts).model), c.expected);
  }
}

// Warnings only describe: the same texts without them give the same model,
// and the same errors.
TEST(Warnings, ChangeNoByteNorCode) {
  // These texts raise six warnings: the gradient of 180 and the one at 300 m, the overlapping
  // curve, the caption cut at its comma, the speed of 82 km/h and the stop at 1000 m over the
  // caption at 1050 m.
  const Texts texts{.line =
                        "pendenza, 700, 180\r\npendenza, 300, 5\r\ncurvas4, 800, 400\r\n"
                        "curvad4, 1000, 400\r\ncartello_indicatore, 1050, (Ponte, Alto)\r\n",
                    .train = std::string("velocita, 2000, 82\r\n") + kStation};
  const Compiled with = compile(texts, true);
  const Compiled without = compile(texts, false);
  // Six counts top-level diagnostics only; the notes hang inside them.
  EXPECT_EQ(with.model.diagnostics.size(), 6u);
  EXPECT_TRUE(without.model.diagnostics.empty());
  // Byte-identical files and the same error code and position show the warnings change nothing
  // they report on.
  EXPECT_EQ(with.outputs.files, without.outputs.files);
  EXPECT_EQ(with.model.error_code, without.model.error_code);
  EXPECT_EQ(with.model.error_position, without.model.error_position);
}

// The README's table of warnings has a row for each, with its example.
TEST(Warnings, EachHasItsRowInTheReadme) {
  // SCENGEN_SOURCE_DIR is joined to the path by literal concatenation; a file that does not open
  // leaves readme empty and the ASSERT ends the test.
  std::ifstream in(SCENGEN_SOURCE_DIR "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(readme.empty());
  for (const WarningKind& k : warning_kinds()) {
    SCOPED_TRACE(k.name);
    // The leading newline anchors the row at a line start, and the backticked name must fill the
    // first cell, as in a row starting "| `virgola` | ".
    const std::string row = "\n| `" + std::string(k.name) + "` | ";
    const size_t at = readme.find(row);
    ASSERT_NE(at, std::string::npos);
    // Takes the row from after its newline up to the next one; on the last line find gives npos
    // and substr stops at the end.
    const std::string line = readme.substr(at + 1, readme.find('\n', at + 1) - at - 1);
    // The row must also hold the name in brackets closed by a backtick, the end of its example
    // written as code.
    EXPECT_NE(line.find("[" + std::string(k.name) + "]`"), std::string::npos) << line;
  }
}

// Checks both lookups as inverses over every row, so a repeated or misspelt name in the table
// fails here.
TEST(Warnings, EveryNameIsFoundAgain) {
  for (const WarningKind& k : warning_kinds()) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(warning_named(k.name), k.warning);
    EXPECT_STREQ(warning_name(k.warning), k.name);
  }
  // A keyword is no warning name.
  EXPECT_EQ(warning_named("pendenza"), std::nullopt);
}

}  // namespace
}  // namespace scengen
