// The example under docs/examples/, which uses every record of both texts,
// compiles with exit status 0 and not a diagnostic, into the cells its
// walk-through in the README describes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/record_table.h"
#include "output/cell_file.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;

const std::filesystem::path kExamples = std::filesystem::path(SCENGEN_SOURCE_DIR) / "docs/examples";

TEST(ExampleScenario, CompilesCleanlyIntoTheCellsItDescribes) {
  TempDir tmp;
  const Result r = run(SCENGEN_EXE,
                       "compile " + testing::quoted(kExamples / "Valdrena_linea.txt") + " " +
                           testing::quoted(kExamples / "Valdrena_R2-.txt") + " --out .",
                       tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::vector<Cell> cells;
  std::string err;
  ASSERT_TRUE(read_cell_array(read_file(tmp / "Valdrena_R2.dat"), &cells, &err)) << err;
  ASSERT_EQ(cells.size(), 541u);
  const struct {
    size_t cell;
    uint8_t kind;
    int16_t value_a;
  } expected[] = {
      // The slowdown at 13000 m, 60 km/h, 600 m, with approach cells: four
      // approach cells and the warning board 1200 m before, the start and
      // the end boards; the passes' reduction marks before and through it.
      {233, kSlowdownApproach, 4},
      {236, kSlowdownApproach, 1},
      {237, kSlowdownWarning, 60},
      {243, kReductionMark, 180},
      {250, kReductionMark, 180},
      {256, kReductionMark, 180},
      {261, kSlowdownStart, 60},
      {269, kReductionMark, 180},
      {273, kSlowdownEnd, 60},
      // The speed reductions, with the value 70 and without one.
      {320, kReductionMark, 70},
      {360, kReductionMarkWithoutValue, 0},
      // Stop cells: MORELLA (kind 12), SERRA (kind 7: its span ends 300 m
      // after it), CORVASCO; PASSO RIVO (kind 30) has none.
      {142, kStationStop, 2},
      {305, kStationStop, 4},
      {394, kStationStop, 5},
      {211, kPlain, 0},
      // The caption over a mountain marker's cell, the speed boards, a
      // signal with sx 2.
      {231, kCaption, 80},
      {13, kSpeedIndicator, 2000},
      {191, kSignal, 30},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.cell);
    EXPECT_EQ(cells[e.cell].kind, e.kind);
    EXPECT_EQ(cells[e.cell].value_a, e.value_a);
  }
}

// Every record of the table is in the example, once at least.
TEST(ExampleScenario, UsesEveryRecord) {
  const std::string texts = read_file(kExamples / "Valdrena_linea.txt") + "\n" +
                            read_file(kExamples / "Valdrena_R2-.txt");
  for (const RecordSpec& r : record_table()) {
    EXPECT_NE(texts.find(r.keyword), std::string::npos) << r.keyword;
  }
}

}  // namespace
}  // namespace scengen
