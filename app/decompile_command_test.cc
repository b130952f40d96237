// scengen decompile seen from outside: the real program on compiled
// scenarios in temporary folders.

#include "app/decompile_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/train_text.h"
#include "test/parse_texts.h"
#include "test/run_program.h"
#include "test/temp_dir.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using testing::crlf;
using testing::joined_name;
using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

const std::string kCarried = "Tolvo_Sarmaleonte_R31474";

Result scengen(const std::string& args, const std::filesystem::path& cwd) {
  return run(SCENGEN_EXE, args, cwd);
}

// The carried scenario's train text comes back as the program writes it,
// into --out, under the names the compile takes.
TEST(DecompileCommand, CarriedTrainTextComesBack) {
  TempDir tmp;
  ASSERT_EQ(scengen("--out carried", tmp.path()).status, 0);
  const Result r = scengen("decompile carried --out back", tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  // The first station's item 5 is cleared by the compile: it comes back 0.
  std::vector<std::string> expected = train_text();
  expected[10] = "stazione,       0,  2,  600,  1, 0, 0,  4,1,0,  2,1,1,    1,  17,17, 0, TOLVO";
  EXPECT_EQ(read_file(tmp / ("back/" + kCarried + "-.txt")), crlf(expected));
  EXPECT_TRUE(std::filesystem::exists(tmp / "back/Tolvo_Sarmaleonte_linea.txt"));
}

// Decompile, then compile what came back: the same three files. With one
// signal's first digit changed from 5 to 3 on the way, as the README shows,
// one byte differs: the low byte of cell 134's value_a, 30 for 50.
TEST(DecompileCommand, CarriedScenarioRoundTrips) {
  TempDir tmp;
  ASSERT_EQ(scengen("--out carried", tmp.path()).status, 0);
  const Result r = scengen("decompile carried --out texts", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string compile = "compile Tolvo_Sarmaleonte_linea.txt " + kCarried + "-.txt --out ";
  ASSERT_EQ(scengen(compile + "../again", tmp / "texts").status, 0);
  for (const std::string& name :
       {kCarried + ".dat", kCarried + ".sim", std::string("Tolvo_Sarmaleonte_linea.dat")}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(read_file(tmp / "carried" / name) == read_file(tmp / "again" / name));
  }

  const std::string train = read_file(tmp / ("texts/" + kCarried + "-.txt"));
  const std::string row = "segnale,    6650,   1, 5, 1,";
  const size_t at = train.find(row);
  ASSERT_NE(at, std::string::npos) << train;
  std::string edited = train;
  edited[at + row.size() - 5] = '3';  // the 5
  write_file(tmp / ("texts/" + kCarried + "-.txt"), edited);
  ASSERT_EQ(scengen(compile + "../edited", tmp / "texts").status, 0);
  std::string cells = read_file(tmp / ("carried/" + kCarried + ".dat"));
  ASSERT_EQ(cells[2011], 50);
  cells[2011] = 30;
  EXPECT_TRUE(cells == read_file(tmp / ("edited/" + kCarried + ".dat")));
  EXPECT_EQ(scengen("report edited", tmp.path()).status, 0);
}

// A cell no record writes: one line for it, status 1, the texts written.
TEST(DecompileCommand, HandEditedCellIsRefused) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(testing::kTinyLine));
  write_file(tmp / "Prova_R1-.txt", crlf(testing::kTinyTrain));
  ASSERT_EQ(scengen("compile Prova_linea.txt Prova_R1-.txt --out in", tmp.path()).status, 0);
  std::string cells = read_file(tmp / "in/Prova_R1.dat");
  cells[40 * 15 + 9] = 9;  // the signal_time of cell 40, a plain one
  write_file(tmp / "in/Prova_R1.dat", cells);
  const Result r = scengen("decompile in --out back", tmp.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("scengen: cell 40: signal_time 9, which no record writes\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::filesystem::exists(tmp / "back/Prova_R1-.txt"));
}

// What stops it: exit status 2, one line, no texts.
TEST(DecompileCommand, WhatStopsIt) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(testing::kTinyLine));
  write_file(tmp / "Prova_R1-.txt", crlf(testing::kTinyTrain));
  ASSERT_EQ(scengen("compile Prova_linea.txt Prova_R1-.txt --out cut", tmp.path()).status, 0);
  write_file(tmp / "cut/Prova_R1.sim", read_file(tmp / "cut/Prova_R1.sim").substr(0, 100));
  std::filesystem::create_directory(tmp / "empty");
  ASSERT_EQ(scengen("compile Prova_linea.txt Prova_R1-.txt --out texts", tmp.path()).status, 0);
  const struct {
    std::string args;
    std::string error;
  } cases[] = {
      {"decompile empty --out back",
       "no compiled scenario in empty: expected NAME_CODE.sim and NAME_CODE.dat"},
      {"decompile cut --out back",
       joined_name("cut/Prova_R1.sim") +
           ": truncated item file: item 2 at byte 72 needs 4 bytes of text and 18 "
           "after it, only 12 are left"},
      {"decompile", "decompile needs the DIR that holds the compiled files (see scengen --help)"},
      {"decompile cut -o x",
       "option '-o' does not go with decompile (it is for: report, watch) (see scengen --help)"},
      // The author's texts in the working folder stay as they are.
      {"decompile texts", "the text " + joined_name("./Prova_linea.txt") +
                              " is there already, and decompile replaces no text: remove it "
                              "or give another --out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = scengen(c.args, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "scengen: " + c.error + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / "back"));
  EXPECT_EQ(read_file(tmp / "Prova_linea.txt"), crlf(testing::kTinyLine));
  EXPECT_EQ(read_file(tmp / "Prova_R1-.txt"), crlf(testing::kTinyTrain));
}

}  // namespace
}  // namespace scengen
