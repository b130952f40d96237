// The Windows build's scengen.exe, run under Wine, writes what this build
// writes, byte for byte: the carried run, the compile of every compile
// seed and every input the fuzzer once broke, and the compile of the
// longest line (whose plan's two million doubles must come out bit for
// bit the same). Skipped without the Windows build or Wine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/max_line.h"
#include "test/compile_inputs.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

#ifndef SCENGEN_WINDOWS_DIR
#define SCENGEN_WINDOWS_DIR ""
#endif

namespace scengen::testing {
namespace {

const std::filesystem::path kWindowsExe =
    std::filesystem::path(SCENGEN_WINDOWS_DIR) / "scengen.exe";
// Wine started quietly, in a prefix of its own (windows/wine).
const std::filesystem::path kWineRunner =
    std::filesystem::path(SCENGEN_SOURCE_DIR) / "windows/wine";

class WindowsBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kWindowsExe)) {
      GTEST_SKIP() << "no Windows build in \"" << SCENGEN_WINDOWS_DIR
                   << "\" (cmake --workflow --preset windows makes one)";
    }
    if (!std::filesystem::exists("/usr/lib/wine/wine64")) {
      GTEST_SKIP() << "no Wine (/usr/lib/wine/wine64): ./setup tests installs it";
    }
  }

  // The same command by both programs, each into a folder of its own;
  // `args` names the folder as OUT. Both must end alike and leave the same
  // files with the same bytes. Returns how many files were compared.
  static size_t expect_same_files(const std::string& args, const std::filesystem::path& cwd) {
    TempDir linux_out, windows_out;
    auto with_out = [&](const std::filesystem::path& out) {
      std::string a = args;
      const size_t at = a.find("OUT");
      if (at != std::string::npos) a.replace(at, 3, quoted(out));
      return a;
    };
    const Result linux_run = run(SCENGEN_EXE, with_out(linux_out.path()), cwd);
    const Result windows_run =
        run(kWineRunner, quoted(kWindowsExe) + " " + with_out(windows_out.path()), cwd);
    EXPECT_EQ(windows_run.status, linux_run.status) << windows_run.err;
    const std::vector<std::string> names = list_dir(linux_out.path());
    EXPECT_EQ(list_dir(windows_out.path()), names);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const std::string expected = read_file(linux_out / name);
      const std::string got = read_file(windows_out / name);
      EXPECT_EQ(got.size(), expected.size());
      EXPECT_TRUE(got == expected) << "the bytes differ";
    }
    return names.size();
  }
};

TEST_F(WindowsBytes, TheCarriedRun) {
  EXPECT_EQ(expect_same_files("--out OUT", std::filesystem::current_path()), 6u);
}

TEST_F(WindowsBytes, EveryCompileSeedAndRegression) {
  const std::vector<CompileInput> inputs = compile_seeds_and_regressions();
  for (const CompileInput& in : inputs) {
    SCOPED_TRACE(in.name);
    TempDir texts;
    write_file(texts / "Fuzz_linea.txt", in.line_text);
    write_file(texts / "Fuzz_T-.txt", in.train_text);
    expect_same_files(
        std::string("compile Fuzz_linea.txt Fuzz_T-.txt --out OUT") + (in.plan ? "" : " --no-plan"),
        texts.path());
  }
  EXPECT_GE(inputs.size(), 40u);
}

TEST_F(WindowsBytes, TheLongestLine) {
  TempDir texts;
  write_file(texts / "Max_linea.txt", bench::max_line_text());
  write_file(texts / "Max_T-.txt", bench::max_train_text());
  EXPECT_EQ(expect_same_files("compile Max_linea.txt Max_T-.txt --out OUT", texts.path()), 3u);
}

}  // namespace
}  // namespace scengen::testing
