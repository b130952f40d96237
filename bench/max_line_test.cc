// The generated maximum line compiles cleanly: the benchmark measures a
// compile that does all its work, not one cut short by an error.
#include "bench/max_line.h"

#include <gtest/gtest.h>

#include "output/compile.h"
#include "output/error_report.h"
#include "report/sha256.h"
#include "test/cell_counts.h"

namespace scengen {
namespace {

TEST(MaxLine, CompilesWithoutErrorToTheFullSizes) {
  TrackModel m;
  m.scenario_name = "Massima";
  m.train_code = "M1";
  MemorySourceTexts texts(bench::max_line_text(), bench::max_train_text());
  MemoryOutputs outputs;
  ASSERT_EQ(memorizza_percorso(1, m, texts, outputs).end, CompileEnd::kWritten);
  for (const Diagnostic& d : m.diagnostics) ADD_FAILURE() << format_diagnostic(d);
  EXPECT_EQ(m.last_cell, 20140);
  EXPECT_EQ(outputs.files[OutputKind::kLinePlan].size(), 20u * 1007000 - 36);
  EXPECT_EQ(outputs.files[OutputKind::kCellArray].size(), 15u * 20141);
  EXPECT_EQ(testing::count_cells(m, kSignal), 600);
  EXPECT_EQ(testing::count_cells(m, kStationStop), 60);
  // Per 10 km: three approach marks, two through the slowdown, one after
  // it and one before the signal that the warning looks back at.
  EXPECT_EQ(testing::count_cells(m, kReductionMark), 700);

  // The three files pinned byte for byte. When an issue asks for a change of
  // these bytes, check the new ones and pin the digests this test prints.
  EXPECT_EQ(sha256_hex(outputs.files[OutputKind::kLinePlan]),
            "3b54c8e0293cfa44c24135b47e81536b700280bdf48d96dd3d0c9082ef89e348");
  EXPECT_EQ(sha256_hex(outputs.files[OutputKind::kItemTable]),
            "cb8294566ffe645c5f7e893552f5c84ed4dc589a176a7eea8cec98594a83a854");
  EXPECT_EQ(sha256_hex(outputs.files[OutputKind::kCellArray]),
            "df4b08ae7af7bb1a456da2b22e6ec43c46204bd51821e617db02ebac678fd9f3");
}

}  // namespace
}  // namespace scengen
