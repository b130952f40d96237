// The Windows build's zip, as its workflow leaves it: both programs at the
// top of one folder, beside the README and the manual pages as text that
// any Windows editor shows. Skipped without the zip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test/temp_dir.h"

#ifndef SCENGEN_WINDOWS_DIR
#define SCENGEN_WINDOWS_DIR ""
#endif

namespace scengen::testing {
namespace {

uint32_t little_endian(const std::string& bytes, size_t at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) {
    v = v << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
  }
  return v;
}

// The names in a zip's central directory: each entry starts "PK\1\2", with
// the name's length at byte 28, the lengths of two more fields at 30 and
// 32, and the name at 46.
std::vector<std::string> zip_names(const std::string& zip) {
  std::vector<std::string> names;
  for (size_t at = zip.find("PK\1\2"); at != std::string::npos; at = zip.find("PK\1\2", at + 46)) {
    const uint32_t name_size = little_endian(zip, at + 28, 2);
    names.push_back(zip.substr(at + 46, name_size));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsZip, HoldsBothProgramsTheReadmeAndTheManualPages) {
  const std::filesystem::path dir(SCENGEN_WINDOWS_DIR);
  std::filesystem::path zip;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".zip") zip = entry.path();
  }
  if (zip.empty()) {
    GTEST_SKIP() << "no zip in \"" << SCENGEN_WINDOWS_DIR
                 << "\" (cmake --workflow --preset windows makes one)";
  }
  const std::string top = zip.stem().string() + "/";
  EXPECT_EQ(zip_names(read_file(zip)),
            (std::vector<std::string>{
                top + "README.md", top + "manual/", top + "manual/scengen-files.5.txt",
                top + "manual/scengen-linea.5.txt", top + "manual/scengen-treno.5.txt",
                top + "manual/scengen.1.txt", top + "scengen.exe", top + "scengenw.exe"}));
  // The pages as plain text: every line ended by CR LF, no terminal's bold
  // or underline (a character, a backspace, a character) and no escapes.
  for (const char* page : {"scengen.1", "scengen-files.5", "scengen-linea.5", "scengen-treno.5"}) {
    SCOPED_TRACE(page);
    const std::string text = read_file(dir / "manual" / (std::string(page) + ".txt"));
    ASSERT_GT(text.size(), 1000u);
    EXPECT_EQ(text.find('\b'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    size_t lines = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_GT(at, 0u);
      EXPECT_EQ(text[at - 1], '\r') << "line " << lines + 1;
      ++lines;
    }
    EXPECT_EQ(text.back(), '\n');
    EXPECT_GT(lines, 30u);
  }
}

}  // namespace
}  // namespace scengen::testing
