// The run seen from outside: the real program started in temporary folders.

#include <gtest/gtest.h>

#include "app/file_names.h"
#include "app/text_file.h"
#include "scenario/line_text.h"
#include "scenario/notes.h"
#include "scenario/slowdown_notice.h"
#include "scenario/timetable_card.h"
#include "scenario/train_text.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::joined_name;
using testing::list_dir;
using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

// Ends every line, the last one too, with CR LF, so an empty list gives an empty string; each text
// is expected on disk in this form.
std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// The five texts of a `texts` run, in byte order: '-' sorts before '_', so the train text comes
// before the note, and capital 'R' before the lower-case "linea".
const std::vector<std::string> kTextNames = {
    "Tolvo_Sarmaleonte_R31474-.txt",
    "Tolvo_Sarmaleonte_R31474_note.txt",
    "Tolvo_Sarmaleonte_R31474_rallentamenti.txt",
    "Tolvo_Sarmaleonte_R31474_scheda_treno.txt",
    "Tolvo_Sarmaleonte_linea.txt",
};

// Compares each text on disk with the lines its generator gives, joined by crlf.
void expect_the_five_texts(const std::filesystem::path& dir) {
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_linea.txt"), crlf(line_text()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474-.txt"), crlf(train_text()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_note.txt"), crlf(notes()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_rallentamenti.txt"), crlf(slowdown_notice()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_scheda_treno.txt"), crlf(timetable_card()));
}

// The names come only from the folder and the default ScenarioNames: the line plan keeps the line
// text's stem with ".dat", while the item table and cell array take the train code with ".sim" and
// ".dat".
TEST(FileNames, EveryFileOfARun) {
  OutputFiles f = output_files("out", ScenarioNames{});
  EXPECT_EQ(f.line_text, "out/Tolvo_Sarmaleonte_linea.txt");
  EXPECT_EQ(f.train_text, "out/Tolvo_Sarmaleonte_R31474-.txt");
  EXPECT_EQ(f.notes, "out/Tolvo_Sarmaleonte_R31474_note.txt");
  EXPECT_EQ(f.slowdown_notice, "out/Tolvo_Sarmaleonte_R31474_rallentamenti.txt");
  EXPECT_EQ(f.timetable_card, "out/Tolvo_Sarmaleonte_R31474_scheda_treno.txt");
  EXPECT_EQ(f.line_plan, "out/Tolvo_Sarmaleonte_linea.dat");
  EXPECT_EQ(f.item_table, "out/Tolvo_Sarmaleonte_R31474.sim");
  EXPECT_EQ(f.cell_array, "out/Tolvo_Sarmaleonte_R31474.dat");
}

// Two missing levels are created at once, and a `texts` run prints nothing and leaves only the
// five texts, with no compiled files.
TEST(Run, TextsIntoAFolderThatDoesNotExistYet) {
  TempDir tmp;
  Result r = run(SCENGEN_EXE, "texts --out '" + (tmp / "new/sub").string() + "'", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(list_dir(tmp / "new/sub"), kTextNames);
  expect_the_five_texts(tmp / "new/sub");
}

// What a complete run leaves: the three texts for the driver and the three
// data files; the line and train texts have been compiled and deleted.
const std::vector<std::string> kRunNames = {
    "Tolvo_Sarmaleonte_R31474.dat",
    "Tolvo_Sarmaleonte_R31474.sim",
    "Tolvo_Sarmaleonte_R31474_note.txt",
    "Tolvo_Sarmaleonte_R31474_rallentamenti.txt",
    "Tolvo_Sarmaleonte_R31474_scheda_treno.txt",
    "Tolvo_Sarmaleonte_linea.dat",
};

// The sizes and bytes are fixed for the default scenario, so any change to the generators or the
// compiler shows up here.
void expect_a_complete_run(const std::filesystem::path& dir) {
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_note.txt"), crlf(notes()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_rallentamenti.txt"), crlf(slowdown_notice()));
  EXPECT_EQ(read_file(dir / "Tolvo_Sarmaleonte_R31474_scheda_treno.txt"), crlf(timetable_card()));
  EXPECT_EQ(std::filesystem::file_size(dir / "Tolvo_Sarmaleonte_linea.dat"), 2059964u);
  // 87 items of 34 bytes and their texts: 18 station names, 16 captions and
  // the two names.
  EXPECT_EQ(std::filesystem::file_size(dir / "Tolvo_Sarmaleonte_R31474.sim"), 3639u);
  // ASSERT rather than EXPECT: a shorter file would make the substr calls below read out of range.
  const std::string cells = read_file(dir / "Tolvo_Sarmaleonte_R31474.dat");
  ASSERT_EQ(cells.size(), 30915u);
  // Record 134, the first signal at 6650 m.
  EXPECT_EQ(cells.substr(2010, 15), std::string("\x01\x32\x00\x0A\x00\x00\x00\x03"
                                                "\x00\x00\x00\x00\x10\x71\x64",
                                                15));
  // Record 1: the stamp 5121 and codice_gara_og 2405.
  EXPECT_EQ(cells.substr(16, 4), std::string("\x01\x14\x65\x09", 4));
}

// Each old file is 3,000,000 bytes, larger than any output, so a file written over in place
// without being cut short would keep its tail and fail the size checks; the stray file shows that
// only the run's own names are touched.
TEST(Run, ReplacesFilesOfAnEarlierRunWhole) {
  TempDir tmp;
  for (const auto& name : kRunNames) write_file(tmp / name, std::string(3000000, 'x'));
  write_file(tmp / "unrelated.txt", "kept");
  Result r = run(SCENGEN_EXE, "--out .", tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> names = kRunNames;
  names.push_back("unrelated.txt");
  EXPECT_EQ(list_dir(tmp.path()), names);
  expect_a_complete_run(tmp.path());
  EXPECT_EQ(read_file(tmp / "unrelated.txt"), "kept");

  // A second run gives the same bytes again; nothing is appended.
  std::vector<std::string> first;
  // Keeps the first run's bytes to compare with the second run's.
  for (const auto& name : kRunNames) first.push_back(read_file(tmp / name));
  EXPECT_EQ(run(SCENGEN_EXE, "--out .", tmp.path()).status, 0);
  for (size_t i = 0; i < kRunNames.size(); ++i) {
    EXPECT_EQ(read_file(tmp / kRunNames[i]), first[i]) << kRunNames[i];
  }
}

// The program is copied into an empty folder of its own and started from another, so with no
// arguments the outputs must land beside the program while the working folder stays empty.
TEST(Run, WithoutArgumentsTheCompleteRunBesideTheProgram) {
  TempDir bin, cwd;
#ifdef _WIN32
  // The copy's name carries the platform's executable suffix, and it is the name that is then
  // expected in the listing.
  const std::string program = "scengen.exe";
#else
  const std::string program = "scengen";
#endif
  std::filesystem::copy_file(SCENGEN_EXE, bin / program);
  Result r = run(bin / program, "", cwd.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(list_dir(cwd.path()).empty());
  std::vector<std::string> names = kRunNames;
  names.push_back(program);  // listed in byte order: capitals first
  EXPECT_EQ(list_dir(bin.path()), names);
  expect_a_complete_run(bin.path());
}

// Every failure below exits with 2, says one line on stderr and nothing on stdout.
TEST(Run, StopsWithExitStatus2) {
  TempDir tmp;
  // A plain file in the path makes creating "plain/sub" fail with "Not a directory".
  write_file(tmp / "plain", "a file, not a folder");
  std::filesystem::create_directory(tmp / "blocked");
  // A folder with the note text's name makes that write fail with "Is a directory".
  std::filesystem::create_directory(tmp / "blocked" / "Tolvo_Sarmaleonte_R31474_note.txt");
  // create_directories makes both levels, so the cell array's name is taken by a folder.
  std::filesystem::create_directories(tmp / "dat_blocked" / "Tolvo_Sarmaleonte_R31474.dat");
  struct Case {
    std::string args;
    std::string err;
  };
  const Case cases[] = {
      {"--bogus", "scengen: unknown option '--bogus' (see scengen --help)\n"},
      {"build", "scengen: unknown subcommand 'build' (see scengen --help)\n"},
      {"texts --out plain/sub", "scengen: cannot create folder plain/sub: Not a directory\n"},
      // The third text cannot replace a folder of its name: the run stops there.
      {"texts --out blocked", "scengen: cannot write " +
                                  joined_name("blocked/Tolvo_Sarmaleonte_R31474_note.txt") +
                                  ": Is a directory\n"},
      // The cell file cannot replace a folder: the run stops after the other two.
      {"--out dat_blocked", "scengen: cannot write " +
                                joined_name("dat_blocked/Tolvo_Sarmaleonte_R31474.dat") +
                                ": Is a directory\n"},
  };
  // All cases run in the same folder; SCOPED_TRACE tags a failure with the arguments that caused
  // it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = run(SCENGEN_EXE, c.args, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // The failed folder creation left the file as it was.
  EXPECT_EQ(read_file(tmp / "plain"), "a file, not a folder");
  // The line and train texts are missing: they were compiled and deleted before the cell array
  // failed, and the ".dat" entry listed is the blocking folder.
  EXPECT_EQ(list_dir(tmp / "dat_blocked"),
            (std::vector<std::string>{
                "Tolvo_Sarmaleonte_R31474.dat", "Tolvo_Sarmaleonte_R31474.sim",
                "Tolvo_Sarmaleonte_R31474_note.txt", "Tolvo_Sarmaleonte_R31474_rallentamenti.txt",
                "Tolvo_Sarmaleonte_R31474_scheda_treno.txt", "Tolvo_Sarmaleonte_linea.dat"}));
}

// rfind with position 0 only matches at the start, so these check that the output begins with the
// given text; neither option writes any file.
TEST(Run, HelpAndVersionGoToStdout) {
  TempDir tmp;
  Result help = run(SCENGEN_EXE, "--help", tmp.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: scengen", 0), 0u);
  EXPECT_EQ(help.err, "");
  Result version = run(SCENGEN_EXE, "--version", tmp.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("scengen ", 0), 0u);
  EXPECT_TRUE(list_dir(tmp.path()).empty());
}

#ifdef _WIN32
// The page server and the GPX reader are not built for Windows: `watch` and
// `import` say so in one line, and write nothing.
TEST(Run, WatchAndImportAreNotOnWindows) {
  TempDir tmp;
  // The error names only the command's first word, taken up to the first space: "watch" or
  // "import".
  for (const std::string command : {"watch A_linea.txt A_R1-.txt", "import A.gpx"}) {
    SCOPED_TRACE(command);
    const Result r = run(SCENGEN_EXE, command, tmp.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "scengen: `scengen " + command.substr(0, command.find(' ')) +
                         "` is not available on Windows yet\n");
  }
  EXPECT_TRUE(list_dir(tmp.path()).empty());
}
#endif

}  // namespace
}  // namespace scengen
