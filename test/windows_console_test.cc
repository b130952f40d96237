// scengen.exe on a console, under Wine on a terminal (script(1) gives it
// one): the run shows "Attendere" while it works and clears it before it
// ends, as on Linux, and writes its files. Skipped without the Windows
// build or Wine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test/run_program.h"
#include "test/temp_dir.h"

#ifndef SCENGEN_WINDOWS_DIR
#define SCENGEN_WINDOWS_DIR ""
#endif

namespace scengen::testing {
namespace {

// What a terminal shows of `out`: its escape sequences (Wine's console
// hides and shows the cursor around each character) taken out.
std::string without_escapes(const std::string& out) {
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\033' && i + 1 < out.size() && out[i + 1] == '[') {
      i += 2;
      while (i < out.size() && !(out[i] >= '@' && out[i] <= '~')) ++i;
      continue;
    }
    text += out[i];
  }
  return text;
}

TEST(WindowsConsole, TheRunShowsTheWaitLabelAndClearsIt) {
  const std::filesystem::path exe = std::filesystem::path(SCENGEN_WINDOWS_DIR) / "scengen.exe";
  if (!std::filesystem::exists(exe)) {
    GTEST_SKIP() << "no Windows build in \"" << SCENGEN_WINDOWS_DIR
                 << "\" (cmake --workflow --preset windows makes one)";
  }
  if (!std::filesystem::exists("/usr/lib/wine/wine64")) {
    GTEST_SKIP() << "no Wine (/usr/lib/wine/wine64): ./setup tests installs it";
  }
  TempDir dir;
  const std::string wine = (std::filesystem::path(SCENGEN_SOURCE_DIR) / "windows/wine").string();
  const std::string command = wine + " " + exe.string() + " --out " + dir.path().string();
  const Result r = run("script", "-qec " + testing::quoted(command) + " /dev/null", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string screen = without_escapes(r.out);
  // The label, then blanks over it (Wine's console draws the last ones as
  // an erase to the line's end), and nothing else.
  EXPECT_EQ(screen.substr(0, 10), "Attendere\r") << r.out;
  EXPECT_EQ(screen.find_first_not_of(" \r\n", 10), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" "), std::string::npos) << "the label is not cleared: " << r.out;
  EXPECT_EQ(list_dir(dir.path()).size(), 6u);
}

}  // namespace
}  // namespace scengen::testing
