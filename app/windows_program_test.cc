// scengen.exe as a Windows user meets it: names with letters beyond any
// code page on the command line, and a data file that another program
// holds open. Only in the Windows build's tests.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "compiler/path_text.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen::testing {
namespace {

// Writes the carried texts into `dir` with `scengen texts`.
void write_texts(const std::filesystem::path& dir) {
  const Result texts = run(SCENGEN_EXE, "texts --out " + quoted(dir), dir.parent_path());
  ASSERT_EQ(texts.status, 0) << texts.err;
}

// Folders whose names no single code page spells: Italian, Greek and
// Japanese letters, a blank, given with backslashes and a drive letter.
TEST(WindowsProgram, CompilesTextsInFoldersOfAnyLanguage) {
  TempDir tmp;
  const std::filesystem::path in =
      tmp / "Valle d'Aosta \xC3\xA8 \xCE\xB1\xCE\xB2 \xE9\x89\x84\xE9\x81\x93";
  std::filesystem::create_directories(in);
  write_texts(in);
  const std::filesystem::path out = in / path_of("uscita \xC3\xB9");
  const std::string line = utf8_of(std::filesystem::absolute(in / "Tolvo_Sarmaleonte_linea.txt"));
  const std::string train =
      utf8_of(std::filesystem::absolute(in / "Tolvo_Sarmaleonte_R31474-.txt"));
  ASSERT_EQ(line.substr(1, 2), ":\\") << "a drive letter and backslashes: " << line;
  const Result r = run(
      SCENGEN_EXE,
      "compile " + quoted(path_of(line)) + " " + quoted(path_of(train)) + " --out " + quoted(out),
      in);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(list_dir(out), (std::vector<std::string>{"Tolvo_Sarmaleonte_R31474.dat",
                                                     "Tolvo_Sarmaleonte_R31474.sim",
                                                     "Tolvo_Sarmaleonte_linea.dat"}));
  // A message names the folder as it was given.
  const Result missing =
      run(SCENGEN_EXE, "report " + quoted(in / path_of("nessuna \xE2\x82\xAC")), in);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nessuna \xE2\x82\xAC"), std::string::npos) << missing.err;
}

// The simulator keeps its files open while a scenario is loaded. A compile
// then cannot replace the cell file: it says which file and why, exits with
// 2, and the file keeps its bytes; no temporary file is left beside it.
TEST(WindowsProgram, AFileHeldOpenIsAnErrorAndKeepsItsBytes) {
  TempDir dir;
  write_texts(dir.path());
  const std::filesystem::path cells = dir / "Tolvo_Sarmaleonte_R31474.dat";
  write_file(cells, "the old cells");
  const HANDLE held = CreateFileW(cells.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Result r = run(
      SCENGEN_EXE, "compile Tolvo_Sarmaleonte_linea.txt Tolvo_Sarmaleonte_R31474-.txt", dir.path());
  CloseHandle(held);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "scengen: cannot write " +
                       utf8_of(std::filesystem::path(".") / "Tolvo_Sarmaleonte_R31474.dat") +
                       ": it is open in another program, or read-only\n");
  EXPECT_EQ(read_file(cells), "the old cells");
  for (const std::string& name : list_dir(dir.path()))
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
}  // namespace scengen::testing
