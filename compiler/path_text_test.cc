#include "compiler/path_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "test/temp_dir.h"

namespace scengen {
namespace {

// Names with letters of several scripts come back as they went in, and
// name the same file on the disk whichever way they are spelt.
TEST(PathText, NamesOfAnyLanguageComeBackAsTheyWent) {
  const std::string names[] = {
      "Tolvo_Sarmaleonte_linea.txt",
      "Citt\xC3\xA0 alta",                         // Latin: à
      "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",  // Greek
      "\xE9\x89\x84\xE9\x81\x93",                  // Japanese
      "\xF0\x9F\x9A\x82 train",                    // beyond the 16-bit plane
  };
  testing::TempDir dir;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = dir.path() / path_of(name);
    EXPECT_EQ(utf8_of(path.filename()), name);
    std::FILE* file = open_file(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    bool listed = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      listed = listed || utf8_of(entry.path().filename()) == name;
    }
    EXPECT_TRUE(listed);
  }
}

// "x" in a mode opens only a file that is not there yet.
TEST(PathText, AFreshFileOnly) {
  testing::TempDir dir;
  const std::filesystem::path path = dir.path() / "fresh.tmp";
  std::FILE* file = open_file(path, "wbx");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  errno = 0;
  EXPECT_EQ(open_file(path, "wbx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
}

#ifdef _WIN32
// A byte that is no UTF-8 still gives a name, with U+FFFD in its place,
// rather than an exception.
TEST(PathText, BytesThatAreNoUtf8) {
  EXPECT_EQ(utf8_of(path_of("a\xFF"
                            "b")),
            "a\xEF\xBF\xBD"
            "b");
}
#endif

}  // namespace
}  // namespace scengen
