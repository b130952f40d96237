// The imported example under docs/examples/: the track Pievelunga.gpx
// imported, compiled with the train text written for it and drawn, through
// the real program, as the README walks through it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::quoted;
using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

const std::filesystem::path kExamples = std::filesystem::path(SCENGEN_SOURCE_DIR) / "docs/examples";

TEST(ImportExample, ImportsCompilesCleanlyAndDraws) {
  TempDir tmp;
  write_file(tmp / "Pievelunga.gpx", read_file(kExamples / "Pievelunga.gpx"));
  const struct {
    std::string args;
    std::string out;
  } steps[] = {
      {"import Pievelunga.gpx",
       "Pievelunga_linea.txt: 14999 m of route (15.4 km on the ground), 30 curves, 33 "
       "gradients; the plan within 12.2 m of the track\n"},
      {"compile Pievelunga_linea.txt " + quoted(kExamples / "Pievelunga_R1-.txt") + " --out out",
       ""},
      {"report out", ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.args);
    const Result r = run(SCENGEN_EXE, s.args, tmp.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, s.out);
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(tmp / "out/Pievelunga_R1.html"));
  // The README's walk-through shows the line as the program prints it.
  const std::string readme = read_file(std::filesystem::path(SCENGEN_SOURCE_DIR) / "README.md");
  EXPECT_NE(readme.find("```\n" + steps[0].out + "```\n"), std::string::npos);
}

}  // namespace
}  // namespace scengen
