// The carried run pinned byte for byte: the SHA-256 digest of each file it
// leaves and of the two source texts it compiles. Any change to one byte of
// them fails here. When an issue asks for such a change, re-pin from the
// shell after checking the new bytes:
//   build/test/scengen --out RUN && build/test/scengen texts --out TEXTS
//   sha256sum RUN/* TEXTS/*_linea.txt TEXTS/*-.txt
// and the same digests in packaging/carried_run.sha256.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test/run_program.h"
#include "test/sha256.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::read_file;
using testing::sha256_hex;

struct Pinned {
  const char* file;
  const char* digest;
};

void expect_pinned(const std::filesystem::path& dir, const std::vector<Pinned>& pinned) {
  std::vector<std::string> names;
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.file);
    names.push_back(p.file);
    EXPECT_EQ(sha256_hex(read_file(dir / p.file)), p.digest);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(testing::list_dir(dir), names);
}

TEST(GoldenOutputs, TheCarriedRun) {
  testing::TempDir tmp;
  const testing::Result r = testing::run(SCENGEN_EXE, "--out run", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  expect_pinned(tmp / "run",
                {
                    {"Tolvo_Sarmaleonte_R31474.dat",
                     "32448b2a985c7a7f53b4aca46cc48148d04fb0e115450920e3fd927a4d627b88"},
                    {"Tolvo_Sarmaleonte_R31474.sim",
                     "b9b9a0acec72504485a8c681ad4d694fbe902be759122e9c1f7f3758e3f3876d"},
                    {"Tolvo_Sarmaleonte_R31474_note.txt",
                     "52493952c46ac4b99f9ba4bb5dd0c26be44f3262269f278ca80701308a36dda1"},
                    {"Tolvo_Sarmaleonte_R31474_rallentamenti.txt",
                     "05ff465fc25327caaaa7a753b5bee9a32fe66f962f25d35941f7a2402627828d"},
                    {"Tolvo_Sarmaleonte_R31474_scheda_treno.txt",
                     "5a585f0cd500220ad33141bd134256d16177155edfcd892cc73cea83db0eec31"},
                    {"Tolvo_Sarmaleonte_linea.dat",
                     "5d28fda1b8171410ee7f0a5c709e9a76a7c82e238be3145f2c87ae320c46063b"},
                });
}

TEST(GoldenOutputs, TheCarriedSourceTexts) {
  testing::TempDir tmp;
  const testing::Result r = testing::run(SCENGEN_EXE, "texts --out texts", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::filesystem::path texts = tmp / "texts";
  EXPECT_EQ(sha256_hex(read_file(texts / "Tolvo_Sarmaleonte_linea.txt")),
            "119ed157424f7d4f1d831d853655ee33e539a3e49a1866d5bd97cca4d1010d9b");
  EXPECT_EQ(sha256_hex(read_file(texts / "Tolvo_Sarmaleonte_R31474-.txt")),
            "24986fa2a12ea2e14be943d4bedbbb452db36ce4a6f558b8fc29856cd7bbfd43");
}

}  // namespace
}  // namespace scengen
