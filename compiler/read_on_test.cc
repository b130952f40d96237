/*
 * Checks the reading on through compile_lines. Each Case gives a line text, a train text and a
 * max_errors, and lists every diagnostic line expected: first the compile's own, then those of the
 * reading on, each with a not-compiled note as its last note. The same cases serve a second test
 * comparing outputs with and without the reading on. Two more tests pin the default cap of 20
 * errors a text, and show that nothing is read on when a route too long leaves no cells.
 */
#include "compiler/read_on.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test/compiled_lines.h"

namespace scengen {
namespace {

// One scenario: a label for the trace, the two texts, the max_errors passed to the compile, and
// every diagnostic line in printed order.
struct Case {
  const char* what;
  std::string line, train;
  // 0 shows every error of a text; 20 matches the default cap.
  int max_errors;
  // Lines in printed form: file:line:column for a spot, or the file alone for a note without one,
  // as the read-on notes are.
  std::vector<std::string> expected;
};

// Five stations off the 50 m grid, on lines 4 to 8 of the train text.
const std::string kFiveStations = [] {
  // Positions 1025, 1625, 2225, 2825 and 3425: the step of 600 keeps each one 25 m past a multiple
  // of 50, so every record is an error 8.
  std::string text;
  for (int i = 0; i < 5; ++i) {
    text += "stazione, " + std::to_string(1025 + 600 * i) +
            ", 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, S" + std::to_string(i) + "\r\n";
  }
  return text;
}();

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"two errors in one text",
       "",
       "stazione, 1025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, B\r\nstazione, 2025, 12, 300, "
       "0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, C\r\n",
       20,
       {"treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 1025 m",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 2025 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
      {"an error in the line text, then one in the train text",
       "cartello_indicatore, 750, (A)\r\ncartello_indicatore, 760, (B)\r\npendenza, 2000, 5\r\n",
       "stazione, 2025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, B\r\n",
       20,
       {"linea.txt:5:1: errore 6: cartello indicatore su una cella già occupata, a 760 m",
        "linea.txt:4:1: nota: la cella 16 contiene il cartello '(A)' (da questo record)",
        "treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 2025 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 5 di linea.txt"}},
      {"an error, then warnings",
       "",
       "stazione, 1025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, B\r\npendenze, 3000, "
       "5\r\nsegnale, 3000, 1,5,1,0,0,0,0,0,0,0\r\nsegnale, 3000, 1,5,1,0,0,0,0,0,0,0\r\n",
       20,
       {"treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 1025 m",
        "treno-.txt:5:1: avviso: 'pendenze' non è una parola chiave: ignorato, e i 2 valori che "
        "seguono [parola-sconosciuta]",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:7:1: errore 16: segnale su una cella già occupata, a 3000 m",
        "treno-.txt:6:1: nota: la cella 61 contiene il segnale (da questo record)",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
      {"a record short of a value takes the next keyword: blamed on the record",
       "",
       "segnale, 1000, 1,5,1,0,0,0,0,0,0\r\nstazione, 2025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, "
       "17,5,0, B\r\n",
       20,
       {"treno-.txt:4:1: errore 25: lettura non riuscita: `segnale` ha 10 degli 11 valori: manca "
        "`tempo`",
        "treno-.txt:5:1: nota: 'stazione', la parola chiave di un altro record, è letta al posto "
        "di `tempo`",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 2025 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
      {"a record short of a value before a header, in the line text",
       "pendenza, 500\r\n[fine]\r\n",
       "stazione, 2025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, B\r\n",
       20,
       {"linea.txt:4:1: errore 25: lettura non riuscita: `pendenza` ha 1 dei 2 valori: manca "
        "`pendenza`",
        "linea.txt:5:1: nota: '[fine]', un'intestazione, è letta al posto di `pendenza`",
        "treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 2025 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4 di linea.txt"}},
      {"a value that is not a number, named by its field",
       "",
       "segnale, 1000, 1,5,1,0,0,0,0,0,0,x\r\nstazione, 2025, 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, "
       "17,5,0, B\r\n",
       20,
       {"treno-.txt:4:34: errore 25: lettura non riuscita: atteso un numero intero per `tempo` di "
        "`segnale`, trovato «x»",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 2025 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
      {"a record past the cells ends the line text; the train text is compiled",
       "pendenza, 20000, 5\r\ncartello_indicatore, 750, (A)\r\ncartello_indicatore, 760, (B)\r\n",
       "segnale, 3000, 1,5,1,0,0,0,0,0,0,0\r\nsegnale, 3000, 1,5,1,0,0,0,0,0,0,0\r\n",
       20,
       {"linea.txt:4:1: errore 15: record oltre la fine delle celle, a 20000 m",
        "treno-.txt:4:1: errore 15: record oltre la fine delle celle, a 3000 m: il testo del treno "
        "non è letto oltre questo record: resta l'errore 15 del testo della linea",
        "linea.txt:6:1: errore 6: cartello indicatore su una cella già occupata, a 760 m",
        "linea.txt:5:1: nota: la cella 16 contiene il cartello '(A)' (da questo record)",
        "linea.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:5:1: errore 16: segnale su una cella già occupata, a 3000 m",
        "treno-.txt:4:1: nota: la cella 61 contiene il segnale (da questo record)",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
      {"at most 2 errors",
       "",
       kFiveStations,
       2,
       {"treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 1025 m",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 1625 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:6:1: errore 8: posizione della stazione non multipla di 50, a 2225 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt: nota: altri 2 errori non sono mostrati: al più 2 dopo l'errore che ha fermato "
        "la compilazione (--max-errors)"}},
      {"at most 3 errors: one more",
       "",
       kFiveStations,
       3,
       {"treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 1025 m",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 1625 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:6:1: errore 8: posizione della stazione non multipla di 50, a 2225 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:7:1: errore 8: posizione della stazione non multipla di 50, a 2825 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt: nota: un altro errore non è mostrato: al più 3 dopo l'errore che ha fermato "
        "la compilazione (--max-errors)"}},
      {"no limit",
       "",
       kFiveStations,
       0,
       {"treno-.txt:4:1: errore 8: posizione della stazione non multipla di 50, a 1025 m",
        "treno-.txt:5:1: errore 8: posizione della stazione non multipla di 50, a 1625 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:6:1: errore 8: posizione della stazione non multipla di 50, a 2225 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:7:1: errore 8: posizione della stazione non multipla di 50, a 2825 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4",
        "treno-.txt:8:1: errore 8: posizione della stazione non multipla di 50, a 3425 m",
        "treno-.txt: nota: non compilato: la lettura si è fermata alla riga 4"}},
  };
  return all;
}

// After an error that stops the compile, the rest of the texts is read on
// for the diagnostics: every error, each with a note that it was not
// compiled, and at most max_errors of them a text.
TEST(ReadOn, EveryErrorNotOnlyTheFirst) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // The whole list is compared, so an extra, missing or reordered line fails the case.
    EXPECT_EQ(testing::compile_lines(c.line, c.train, true, c.max_errors).lines, c.expected);
  }
}

TEST(ReadOn, TwentyErrorsATextUnlessToldOtherwise) {
  std::string stations;
  for (int i = 0; i < 25; ++i) {
    stations += "stazione, " + std::to_string(1025 + 350 * i) +
                ", 12, 300, 0,0,0, 1,1,0, 4,1,1, 60, 17,5,0, S\r\n";
  }
  // No max_errors is given, so the compile's default cap applies.
  const testing::CompiledLines c = testing::compile_lines("", stations);
  int errors = 0;
  for (const Diagnostic& d : c.model.diagnostics) errors += d.severity == Severity::kError;
  EXPECT_EQ(errors, 21);  // the one that stopped the compile, and 20 more
  // The 24 read on, less the 20 shown, leaves 4; the summary is pushed after every other
  // diagnostic, so it is the last line.
  EXPECT_EQ(c.lines.back(),
            "treno-.txt: nota: altri 4 errori non sono mostrati: al più 20 dopo l'errore che ha "
            "fermato la compilazione (--max-errors)");
}

// A route too long leaves no cells: the records after it would each fail
// for the want of them, so nothing is read on.
TEST(ReadOn, NothingWithoutCells) {
  TrackModel model;
  // The length error of 2000000 m comes first in the line text. The value x of pendenza after
  // [fine], and the station at 1025 in the train text, would each be an error if read, and neither
  // may appear.
  MemorySourceTexts texts(
      "[generale]\r\nlunghezza percorso, 2000000\r\n[fine]\r\npendenza, x, 5\r\n",
      "[generale]\r\nstazione, 1025\r\n", "linea.txt", "treno-.txt");
  MemoryOutputs outputs;
  memorizza_percorso(1, model, texts, outputs);
  // Exactly the compile's two lines: no read-on diagnostic and no summary note.
  EXPECT_EQ(
      testing::diagnostic_lines(model.diagnostics),
      (std::vector<std::string>{"linea.txt:2:1: errore 1: lunghezza del percorso oltre 1000000 m",
                                "linea.txt:2:1: nota: il testo del treno non è letto"}));
}

// The reading on only describes: with it and without, the same files, the
// same codes and the same end.
TEST(ReadOn, ChangesNoByteNorCode) {
  // Every case above is reused, the capped ones included, so each path of the reading on is
  // checked against the files and codes.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    testing::expect_explaining_changes_nothing(c.line, c.train);
  }
}

}  // namespace
}  // namespace scengen
