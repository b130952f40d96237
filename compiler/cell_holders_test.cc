/*
 * Checks, for each error that can hit a taken cell, every printed line: the error, then a note
 * naming what the cell holds and the record that put it there. Each case gives a line text and a
 * train text, either of which may be empty, and compile_lines compiles them into formatted lines.
 * The cases cover holders in the same text and in the other one, one error with several notes, and
 * the 1250 and 1251 notes that explain a value already in cell 1. Each case also checks that
 * keeping the holders changes no output byte and no code.
 */
#include "compiler/cell_holders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test/compiled_lines.h"

namespace scengen {
namespace {

TEST(CellHolders, EveryTakenCellSaysWhatHoldsIt) {
  // `what` names the error code and the situation for SCOPED_TRACE; `expected` is every output
  // line, in order.
  struct Case {
    const char* what;
    std::string line, train;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"6: a caption on speed indicators",
       "indicatori_vmax, 1000, 80,80,80,0,,,,0\r\ncartello_indicatore, 1000, (A)\r\n",
       "",
       {"linea.txt:5:1: errore 6: cartello indicatore su una cella già occupata, a 1000 m",
        "linea.txt:4:1: nota: la cella 21 contiene gli indicatori di velocità (da questo record)"}},
      {"21: speed indicators on a caption",
       "cartello_indicatore, 500, (A)\r\nindicatori_vmax, 500, 80,80,80,0,,,,0\r\n",
       "",
       {"linea.txt:5:1: errore 21: indicatori di velocità su una cella già occupata, a 500 m",
        "linea.txt:4:1: nota: la cella 11 contiene il cartello '(A)' (da questo record)"}},
      {"7: a reduction on a signal",
       "",
       "segnale, 1000, 1,5,1,0,0,0,0,0,0,0\r\nabbattimento, 1050, 100\r\n",
       {"treno-.txt:5:1: errore 7: riduzione di velocità su una cella già occupata, a 1050 m",
        "treno-.txt:4:1: nota: la cella 21 contiene il segnale (da questo record)"}},
      {"16: a signal on a caption of the line text",
       "cartello_indicatore, 2000, (Ponte)\r\n",
       "segnale, 2000, 1,5,1,0,0,0,0,0,0,0\r\n",
       {"treno-.txt:4:1: errore 16: segnale su una cella già occupata, a 2000 m",
        "linea.txt:4:1: nota: la cella 41 contiene il cartello '(Ponte)' (da questo record)"}},
      {"17: a slowdown's warning board on a caption",
       "cartello_indicatore, 1800, (A)\r\n",
       "rallentamento, 3000, 60, 400, 0, 0, 0\r\n",
       {"treno-.txt:4:1: errore 17: avviso di rallentamento su una cella già occupata, a 3000 m",
        "linea.txt:4:1: nota: la cella 37 contiene il cartello '(A)' (da questo record)"}},
      {"18: a slowdown's start on a signal",
       "",
       "segnale, 3000, 1,5,1,0,0,0,0,0,0,0\r\nrallentamento, 3000, 60, 400, 0, 0, 0\r\n",
       {"treno-.txt:5:1: errore 18: inizio del rallentamento su una cella già occupata, a 3000 m",
        "treno-.txt:4:1: nota: la cella 61 contiene il segnale (da questo record)"}},
      {"19: a slowdown's end on a reduction",
       "",
       "abbattimento, 3400, 100\r\nrallentamento, 3000, 60, 350, 0, 0, 0\r\n",
       {"treno-.txt:5:1: errore 19: fine del rallentamento su una cella già occupata, a 3000 m",
        "treno-.txt:4:1: nota: la cella 68 contiene un abbattimento di velocità a 100 (da questo "
        "record)"}},
      {"20: an approach cell on a signal",
       "",
       "segnale, 1650, 1,5,1,0,0,0,0,0,0,0\r\nrallentamento, 3000, 60, 400, 0, 1, 0\r\n",
       {"treno-.txt:5:1: errore 20: celle di avvicinamento del rallentamento già occupate, a 3000 "
        "m",
        "treno-.txt:4:1: nota: la cella 34 contiene il segnale (da questo record)"}},
      {"12: no room before a slowdown, in the final passes",
       "",
       "segnale, 4650, 1,5,1,0,0,0,0,0,0,0\r\nsegnale, 4700, 1,5,1,0,0,0,0,0,0,0\r\nsegnale, 4750, "
       "1,5,1,0,0,0,0,0,0,0\r\nrallentamento, 5000, 60, 400, 0, 0, 0\r\n",
       {"treno-.txt:7:1: errore 12: nessuna cella libera per un segnale di riduzione prima del "
        "rallentamento, a 5050 m: inizio del rallentamento alla cella 101, celle da 94 a 96",
        "treno-.txt:6:1: nota: la cella 96 contiene il segnale (da questo record)",
        "treno-.txt:5:1: nota: la cella 95 contiene il segnale (da questo record)",
        "treno-.txt:4:1: nota: la cella 94 contiene il segnale (da questo record)"}},
      {"1250: a reduction mark in cell 1",
       "",
       "abbattimento, 50, 100\r\n",
       {" Errore n. 1250",
        "treno-.txt:4:1: nota: la cella 1 ha già value_a = 100, che deve essere 0 per il timbro "
        "5121: contiene un abbattimento di velocità a 100 (da questo record); un abbattimento di "
        "velocità tra 26 e 74 m finisce nella cella 1"}},
      {"1251: speed indicators in cell 1 with value_b only",
       "indicatori_vmax, 0, 0,0,0,0, 0,80,0, 0\r\n",
       "",
       {" Errore n. 1251",
        "linea.txt:4:1: nota: la cella 1 ha già value_b = 16, che deve essere 0 per il codice "
        "dello scenario: contiene gli indicatori di velocità (da questo record); un oggetto tra 0 "
        "e 24 m finisce nella cella 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list of lines is compared, so an extra or missing note fails the case just as a
    // changed wording does.
    EXPECT_EQ(testing::compile_lines(c.line, c.train).lines, c.expected);
    // Keeping the holders changes no byte, no code.
    testing::expect_explaining_changes_nothing(c.line, c.train);
  }
}

}  // namespace
}  // namespace scengen
