// The carried run pinned byte for byte: the SHA-256 digest of each file it
// leaves and of the two source texts it compiles, as sha256sum prints them
// in test/golden/. Any change to one byte of them fails here. When an issue
// asks for such a change, check the new bytes and re-pin from the shell:
//   build/test/scengen --out RUN && build/test/scengen texts --out TEXTS
//   (cd RUN && sha256sum -- * | LC_ALL=C sort -k 2) >test/golden/carried_run.sha256
//   (cd TEXTS && sha256sum -- *_linea.txt *-.txt) >test/golden/carried_source_texts.sha256
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "report/sha256.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::read_file;

// The lines "DIGEST  NAME" of a file in test/golden/, in its order.
std::vector<std::pair<std::string, std::string>> pinned(const std::string& name) {
  std::istringstream lines(
      read_file(std::filesystem::path(SCENGEN_SOURCE_DIR) / "test/golden" / name));
  std::vector<std::pair<std::string, std::string>> digests;
  std::string digest, file;
  while (lines >> digest >> file) digests.emplace_back(file, digest);
  return digests;
}

// Runs scengen with `args` into a fresh folder, and checks that the files
// of `golden` are there with their digests.
void expect_pinned(const std::string& args, const std::string& golden, bool only_these) {
  testing::TempDir tmp;
  const testing::Result r = testing::run(SCENGEN_EXE, args + " --out out", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto digests = pinned(golden);
  ASSERT_FALSE(digests.empty()) << golden;
  std::vector<std::string> names;
  for (const auto& [file, digest] : digests) {
    SCOPED_TRACE(file);
    names.push_back(file);
    EXPECT_EQ(sha256_hex(read_file(tmp / "out" / file)), digest);
  }
  if (only_these) {
    std::sort(names.begin(), names.end());
    EXPECT_EQ(testing::list_dir(tmp / "out"), names);
  }
}

TEST(GoldenOutputs, TheCarriedRun) { expect_pinned("", "carried_run.sha256", true); }

TEST(GoldenOutputs, TheCarriedSourceTexts) {
  expect_pinned("texts", "carried_source_texts.sha256", false);
}

}  // namespace
}  // namespace scengen
