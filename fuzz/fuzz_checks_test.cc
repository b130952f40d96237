/*
 * Runs the fuzz targets' checks over the inputs kept under the source tree's fuzz folder, so the
 * ordinary test suite exercises the seed corpus and every saved regression. files_in lists one
 * folder's files in sorted order, and each test feeds each file's bytes to the matching check and
 * expects an empty string back. The compile seeds are also held to what their file names say, and
 * the codes they reach together must equal a fixed list.
 */
#include "fuzz/fuzz_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "test/temp_dir.h"

namespace scengen::fuzz {
namespace {

using testing::read_file;

std::vector<std::filesystem::path> files_in(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(SCENGEN_SOURCE_DIR) / "fuzz" / folder;
  // A missing folder gives an empty list, not an error, so each test guards with a count or an
  // existence check of its own.
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  // directory_iterator yields entries in no set order; sorting keeps runs and their traces
  // repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// The compile seeds reach what their names say: code-NNN-… records code
// NNN, fatal-NNNN-… stops at that final check, any other compiles cleanly.
// Together they reach every code the compiler has.
TEST(FuzzCorpus, EachCompileSeedReachesWhatItsNameSays) {
  std::set<int> reached;
  for (const auto& path : files_in("corpus/compile")) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    CompileRun run;
    EXPECT_EQ(check_compile(read_file(path), &run), "");
    std::set<int> codes;
    for (const Diagnostic& d : run.model.diagnostics) {
      // Only error-severity diagnostics count toward what a seed reaches.
      if (d.severity == Severity::kError) codes.insert(d.code);
    }
    if (name.starts_with("code-")) {
      // The three characters after "code-" are the code: "code-017-…" gives 17.
      const int code = std::stoi(name.substr(5, 3));
      EXPECT_TRUE(codes.count(code)) << "codes: " << ::testing::PrintToString(codes);
      reached.insert(code);
    } else if (name.starts_with("fatal-")) {
      EXPECT_EQ(run.result.end, CompileEnd::kFatal);
      // Compared as text, so the four characters after "fatal-" must match result.fatal exactly,
      // leading zeros included.
      EXPECT_EQ(run.result.fatal, name.substr(6, 4));
    } else {
      EXPECT_EQ(run.result.end, CompileEnd::kWritten);
      EXPECT_TRUE(codes.empty()) << ::testing::PrintToString(codes);
    }
  }
  // reached must equal this set exactly: a seed naming a code outside it fails here, as does a
  // listed code that no seed reaches.
  const std::set<int> every_code = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10, 11, 12,
                                    13,  15,  16,  17,  18,  19,  20,  21,  22,  24, 25, 101,
                                    102, 103, 200, 201, 202, 203, 204, 205, 206, 207};
  EXPECT_EQ(reached, every_code);
}

// Every other seed keeps all the invariants.
TEST(FuzzCorpus, EveryInputKeepsTheInvariants) {
  size_t inputs = 0;
  for (const auto& path : files_in("corpus/item_reader")) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(check_item_reader(read_file(path)), "");
    ++inputs;
  }
  for (const auto& path : files_in("corpus/dump")) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(check_dump(read_file(path)), "");
    ++inputs;
  }
  for (const auto& path : files_in("corpus/lsp")) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(check_lsp(read_file(path)), "");
    ++inputs;
  }
  for (const auto& path : files_in("corpus/http_head")) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(check_http_head(read_file(path)), "");
    ++inputs;
  }
  // A floor on the count, so that an emptied or misplaced corpus, which files_in reads as no
  // files, cannot pass unnoticed.
  EXPECT_GE(inputs, 10u);
}

// Every input that once broke a target, in regressions/TARGET/, still keeps
// the invariants. The folder holds at least the first one found, so this
// loop can never pass by reading nothing.
TEST(FuzzRegressions, EveryInputThatOnceBrokeATargetKeepsTheInvariants) {
  const std::filesystem::path dir = std::filesystem::path(SCENGEN_SOURCE_DIR) / "fuzz/regressions";
  // Stops the test outright; without it a missing folder would read as no inputs, and only the
  // final count would catch it.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  size_t inputs = 0;
  // Each subfolder's name picks the target whose check its files go through.
  for (const auto& target : files_in("regressions")) {
    const std::string name = target.filename().string();
    for (const auto& path : files_in("regressions/" + name)) {
      SCOPED_TRACE(path.string());
      const std::string input = read_file(path);
      // Only the compile check fills it; a fresh one per input keeps results from carrying over.
      CompileRun run;
      if (name == "compile") {
        EXPECT_EQ(check_compile(input, &run), "");
      } else if (name == "item_reader") {
        EXPECT_EQ(check_item_reader(input), "");
      } else if (name == "dump") {
        EXPECT_EQ(check_dump(input), "");
      } else if (name == "lsp") {
        EXPECT_EQ(check_lsp(input), "");
      } else if (name == "http_head") {
        EXPECT_EQ(check_http_head(input), "");
      } else {
        // A subfolder with an unknown name fails the test instead of being skipped.
        ADD_FAILURE() << "no fuzz target is called " << name;
      }
      ++inputs;
    }
  }
  EXPECT_GE(inputs, 1u);
}

}  // namespace
}  // namespace scengen::fuzz
