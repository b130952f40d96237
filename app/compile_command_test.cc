// scengen compile and scengen dump seen from outside: the real program on an
// author's texts in temporary folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "compiler/warnings.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"
#include "test/run_program.h"
#include "test/temp_dir.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using nlohmann::json;
using testing::crlf;
using testing::joined_name;
using testing::kTinyLine;
using testing::kTinyTrain;
using testing::list_dir;
using testing::quoted;
using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

// The train text with line 6 (1-based) replaced.
std::string train_with(const std::string& line6) {
  std::vector<std::string> lines = kTinyTrain;
  lines[5] = line6;
  return crlf(lines);
}

// Splits stdout at each line feed and parses every piece as one JSON value, so a line that is not
// JSON throws and fails the test. Empty output gives no rows.
std::vector<json> json_lines(const std::string& out) {
  std::vector<json> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(json::parse(out.substr(start, end - start)));  // throws on bad JSON
  }
  // After the loop, start sits just past the last line feed. Trailing text without one leaves
  // start below out.size() and fails here.
  EXPECT_EQ(start, out.size()) << "the last line has no line feed";
  return lines;
}

// Tallies the rows from index 1 on, so row 0, the dumps' summary, is left out. For example,
// summary, signal, signal, caption under "kind_name" give {caption: 1, signal: 2}. Each row past
// the first must carry the key, because at() throws otherwise.
std::map<std::string, int> count_by(const std::vector<json>& rows, const std::string& key) {
  std::map<std::string, int> counts;
  for (size_t i = 1; i < rows.size(); ++i) ++counts[rows[i].at(key).get<std::string>()];
  return counts;
}

// Writes the carried texts in CRLF form, as an author would, and compiles them in a temporary
// folder. It then reads each data file back through `dump --json` and pins sizes, counts and
// chosen rows.
TEST(CompileCommand, TheCarriedTextsCompileAndDumpAsTheRunDoes) {
  TempDir tmp;
  const std::string line = crlf(line_text());
  const std::string train = crlf(train_text());
  // The train text's name ends in '-', which the data files drop: R31474- gives R31474.dat and
  // R31474.sim.
  write_file(tmp / "Tolvo_Sarmaleonte_linea.txt", line);
  write_file(tmp / "Tolvo_Sarmaleonte_R31474-.txt", train);

  Result r = run(SCENGEN_EXE,
                 "compile Tolvo_Sarmaleonte_linea.txt Tolvo_Sarmaleonte_R31474-.txt --out out",
                 tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // The author's texts are still there, byte for byte.
  EXPECT_EQ(read_file(tmp / "Tolvo_Sarmaleonte_linea.txt"), line);
  EXPECT_EQ(read_file(tmp / "Tolvo_Sarmaleonte_R31474-.txt"), train);
  // The expected names are in byte order, with uppercase 'R' before lowercase 'l'. Only the three
  // data files land in out; the texts stay in tmp.
  EXPECT_EQ(list_dir(tmp / "out"), (std::vector<std::string>{"Tolvo_Sarmaleonte_R31474.dat",
                                                             "Tolvo_Sarmaleonte_R31474.sim",
                                                             "Tolvo_Sarmaleonte_linea.dat"}));
  const std::string cells = read_file(tmp / "out/Tolvo_Sarmaleonte_R31474.dat");
  // This is ASSERT rather than EXPECT, so a short file stops the test before substr reads past its
  // end.
  ASSERT_EQ(cells.size(), 30915u);
  EXPECT_EQ(cells.substr(16, 4), std::string("\x01\x14\x65\x09", 4));  // 5121, codice_gara_og 2405
  // These pin the exact sizes of the item file and the line plan, so any change in what the
  // compiler writes shows here.
  EXPECT_EQ(std::filesystem::file_size(tmp / "out/Tolvo_Sarmaleonte_R31474.sim"), 3639u);
  EXPECT_EQ(std::filesystem::file_size(tmp / "out/Tolvo_Sarmaleonte_linea.dat"), 2059964u);

  // The cells: 23 signals, 11 station stops and 16 captions.
  r = run(SCENGEN_EXE, "dump --json out/Tolvo_Sarmaleonte_R31474.dat", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> rows = json_lines(r.out);
  ASSERT_FALSE(rows.empty());
  // The byte count agrees with 15 bytes for each of cells 0 to last_cell: 2061 × 15 = 30915. The
  // tiny scenario below matches this, with 201 × 15 = 3015.
  EXPECT_EQ(rows[0], json::parse(R"({"file":"out/Tolvo_Sarmaleonte_R31474.dat",
      "file_kind":"cell file","bytes":30915,"cells":2061,"last_cell":2060})"));
  // These counts cover only the rows the default dump lists, which is not every cell. The tiny
  // scenario's dump below lists five rows of 201 cells, yet its tally counts 197 plain ones.
  std::map<std::string, int> kinds = count_by(rows, "kind_name");
  EXPECT_EQ(kinds["signal"], 23);
  EXPECT_EQ(kinds["station stop"], 11);
  EXPECT_EQ(kinds["caption"], 16);
  // The first signal, at 6650 m, in cell 134.
  EXPECT_EQ(rows.at(1).at("cell"), 1);  // cell 1: plain, with the stamp and the code
  EXPECT_EQ(rows.at(1).at("value_b"), 2405);
  // Each cell's metre is 50 times its number (cell 1 at 50, cell 134 at 6700). So the signal at
  // 6650 m is in the row whose metre is 6700.
  bool found = false;
  for (const json& row : rows) {
    // The summary row has no "cell" key, so value() gives -1 and the row is skipped.
    if (row.value("cell", -1) != 134) continue;
    found = true;
    EXPECT_EQ(row, json::parse(R"({"cell":134,"metre":6700,"kind":1,"kind_name":"signal",
        "value_a":50,"value_b":10,"value_c":0,"value_d":3,"signal_time":0,"approach_mark":0,
        "mountain_type":0,"speed_limit":16,"gradient":113,"adhesion":100})"));
  }
  // Without this flag, a dump that lacked cell 134 would pass, since the loop checks only the rows
  // it finds.
  EXPECT_TRUE(found);

  // --all: every cell.
  r = run(SCENGEN_EXE, "dump --json --all out/Tolvo_Sarmaleonte_R31474.dat", tmp.path());
  EXPECT_EQ(json_lines(r.out).size(), 1u + 2061);

  // The items: 18 stations, 16 captions, two chainage changes, the three
  // general items.
  r = run(SCENGEN_EXE, "dump --json out/Tolvo_Sarmaleonte_R31474.sim", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  rows = json_lines(r.out);
  // count_by skips row 0 and counts the labels of every row after it, so any extra label fails the
  // match.
  EXPECT_EQ(count_by(rows, "label"), (std::map<std::string, int>{{"station", 18},
                                                                 {"caption", 16},
                                                                 {"chainage change", 2},
                                                                 {"general", 1},
                                                                 {"scenario", 1},
                                                                 {"train", 1}}));
  // The last item is the train's, named by its code without the trailing '-'. The one before it is
  // the scenario's, in the same general, scenario, train order the tiny dump shows.
  EXPECT_EQ(rows.back().at("text"), "R31474");
  EXPECT_EQ(rows.at(rows.size() - 2).at("number_4"), 33348);  // codice_gara_st

  // The plan: a summary, then metres 0, 100, ... 103000.
  r = run(SCENGEN_EXE, "dump --json out/Tolvo_Sarmaleonte_linea.dat", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  rows = json_lines(r.out);
  // One summary row plus metres 0 to 103000 every 100 m: 103000 / 100 + 1 = 1031.
  ASSERT_EQ(rows.size(), 1u + 1031);
  EXPECT_EQ(rows[0].at("last_metre"), 103000);
  // The plan runs past the route: its last metre, 103000, is 7000 beyond the route length of
  // 96000.
  EXPECT_EQ(rows[0].at("route_length"), 96000);
  // Integers, doubles and empty values add up to two per metre: 4 + 205994 + 4 = 206002 = 2 ×
  // 103001. The tiny plan works the same way, with 4 + 19994 + 4 = 20002 = 2 × 10001.
  EXPECT_EQ(rows[0].at("integers"), 4);
  EXPECT_EQ(rows[0].at("doubles"), 205994);
  EXPECT_EQ(rows[0].at("empty"), 4);
  EXPECT_EQ(rows[1], json::parse(R"({"metre":0,"coordinate_0":0,"coordinate_1":0})"));
  EXPECT_EQ(rows[2], json::parse(R"({"metre":100,"coordinate_0":0,"coordinate_1":100})"));
  // Metre 103000 was never drawn.
  EXPECT_EQ(rows.back(),
            json::parse(R"({"metre":103000,"coordinate_0":null,"coordinate_1":null})"));
}

// Without --out the data files go to the working folder beside the two texts, which list_dir shows
// are still there.
TEST(CompileCommand, AHandWrittenScenarioInTextForm) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  write_file(tmp / "Prova_R1-.txt", crlf(kTinyTrain));
  Result r = run(SCENGEN_EXE, "compile Prova_linea.txt Prova_R1-.txt", tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(list_dir(tmp.path()),
            (std::vector<std::string>{"Prova_R1-.txt", "Prova_R1.dat", "Prova_R1.sim",
                                      "Prova_linea.dat", "Prova_linea.txt"}));

  // The text dump prints a summary line, a fixed-width header, one row per listed cell, and a
  // tally of kinds over all cells: 197 + 1 + 2 + 1 = 201.
  r = run(SCENGEN_EXE, "dump Prova_R1.dat", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string header =
      "  cell    metre  kind                         value_a value_b value_c value_d signal_time "
      "approach_mark mountain_type speed_limit gradient adhesion\n";
  // Cell 1 is plain yet listed, with 5121 in value_a and 2533 in value_b. The carried scenario's
  // cell 1 holds 2405 in that column instead.
  EXPECT_EQ(r.out,
            "Prova_R1.dat: cell file, 201 cells (last_cell 200), 3015 bytes\n" + header +
                "     1       50  plain                           5121    2533       0       0   "
                "        0             0             0          12      105      100\n"
                "     5      250  station stop                       1       0       0       0   "
                "        0             0             0          12      105      100\n"
                "    25     1250  caption                           80       0       0       0   "
                "        0            33             0          12      105      100\n"
                "    31     1550  signal                            50      10       0       3   "
                "        0             0             0          12      105      100\n"
                "    55     2750  station stop                       2       0       0       0   "
                "        0             0             0          12      105      100\n"
                "kinds: plain 197, signal 1, station stop 2, caption 1\n");

  // Times here are seconds, shown as clock times: 28800 = 8 × 3600 is 08:00:00, and 28800 + 300 =
  // 29100 is 08:05:00. BETA's span is its position ± 300 (2200 to 2800 around 2500). Only a few of
  // the 87 items are printed.
  r = run(SCENGEN_EXE, "dump Prova_R1.sim", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.out,
      "Prova_R1.sim: item file, 87 items, 3003 bytes\n"
      "item  1  station         \"ALFA\" kind=2 number_1=-300 (span start) number_2=300 (span "
      "end) byte_1=1 word_1=1 word_2=1 word_3=2 word_4=1 word_5=1 byte_3=1 (stop seconds) "
      "number_4=28800 (time 08:00:00)\n"
      "item  2  station         \"BETA\" kind=2 number_1=2200 (span start) number_2=2800 (span "
      "end) number_3=2500 (position) byte_1=1 word_1=1 word_2=1 word_3=2 word_4=1 word_5=1 "
      "number_4=29100 (time 08:05:00)\n"
      "item 80  caption         \"(Galleria )(PICCOLA)( 200 m. )\"\n"
      "item 84  general         number_2=3000 (route length)\n"
      "item 85  scenario        \"Prova\" word_1=610 (stamp) number_4=33183 (codice_gara_st)\n"
      "item 86  train           \"R1\" word_3=8 (clock hours)\n");

  // Only the lines before the "   metre" table header are compared, so --every affects nothing
  // checked here. The 10001 values per coordinate cover metres 0 to 10000.
  r = run(SCENGEN_EXE, "dump Prova_linea.dat --every 5000", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find("   metre")),
            "Prova_linea.dat: line plan, metres 0 to 10000 (route length 3000), 199964 bytes\n"
            "values per coordinate: 10001, 4 integers, 19994 doubles, 4 empty\n"
            "extent: coordinate_0 0.000 to 2763.417, coordinate_1 0.000 to 9584.023\n");
}

// Two stations are off the 50 m grid: neither 2525 nor 2990 is a multiple of 50. The first stops
// the compile; reading goes on and reports the second with after_stop set.
TEST(CompileCommand, DiagnosticsOnStderrOrAsJsonLines) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  // Line 6: a station off the 50 m grid, which stops the compile; line 7:
  // a second one, which the reading on after the stop finds.
  write_file(tmp / "Prova_R1-.txt",
             train_with("stazione, 2525, 2, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8,5,0, BETA\r\n"
                        "stazione, 2990, 2, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8,5,0, GAMMA"));

  Result r = run(SCENGEN_EXE, "compile Prova_linea.txt Prova_R1-.txt", tmp.path());
  // Status 1 means errors in the texts. The usage, input and fatal stops in the tests below give
  // 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Prova_R1-.txt:6:1: errore 8: posizione della stazione non multipla di 50, a 2525 m\n"
            "Prova_R1-.txt:7:1: errore 8: posizione della stazione non multipla di 50, a 2990 m\n"
            "Prova_R1-.txt: nota: non compilato: la lettura si è fermata alla riga 6\n");

  // With --json the same on stdout, the note on a line of its own, and
  // stderr stays empty. The files are written all the same.
  r = run(SCENGEN_EXE, "compile --json Prova_linea.txt Prova_R1-.txt --out o", tmp.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const std::vector<json> lines = json_lines(r.out);
  // The four lines are the two errors, the note, and the closing summary.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], json::parse(R"({"severity":"errore","code":8,"name":null,"position":2525,
      "file":"Prova_R1-.txt","line":6,"column":1,
      "message":"posizione della stazione non multipla di 50","after_stop":false})"));
  EXPECT_EQ(lines[1], json::parse(R"j({"severity":"errore","code":8,"name":null,"position":2990,
      "file":"Prova_R1-.txt","line":7,"column":1,
      "message":"posizione della stazione non multipla di 50","after_stop":true})j"));
  EXPECT_EQ(lines[2], json::parse(R"j({"severity":"nota","code":null,"name":null,"position":null,
      "file":"Prova_R1-.txt","line":null,"column":null,
      "message":"non compilato: la lettura si è fermata alla riga 6","after_stop":true})j"));
  // The summary's error_code and error_position are those of the first error, 2525, not the later
  // 2990. files_written lists the plan, the item file and the cell file in that order, even though
  // the compile failed.
  EXPECT_EQ(lines[3], (json{{"error_code", 8},
                            {"error_position", 2525},
                            {"fatal", nullptr},
                            {"files_written",
                             {joined_name("o/Prova_linea.dat"), joined_name("o/Prova_R1.sim"),
                              joined_name("o/Prova_R1.dat")}}}));
}

// The carried texts, written by the program, with the train text's
// "[generale]" line taken out: nothing of the train text is compiled, and
// the compile warns of it.
void write_texts_without_general(const TempDir& tmp) {
  // `texts --out .` writes the carried texts into tmp, under the names kTexts gives.
  ASSERT_EQ(run(SCENGEN_EXE, "texts --out .", tmp.path()).status, 0);
  const std::string train = read_file(tmp / "Tolvo_Sarmaleonte_R31474-.txt");
  // rfind from position 0 matches only at the very start, so this checks that the text begins with
  // the heading.
  ASSERT_EQ(train.rfind("[generale]\r\n", 0), 0u);
  // Drops 12 bytes: the 10 of "[generale]" and the CRLF after it.
  write_file(tmp / "Tolvo_Sarmaleonte_R31474-.txt", train.substr(12));
}

constexpr const char* kTexts = "Tolvo_Sarmaleonte_linea.txt Tolvo_Sarmaleonte_R31474-.txt";
// The bracketed name at the end of the line is the one --no-warn takes.
constexpr const char* kNoGeneral =
    "Tolvo_Sarmaleonte_R31474-.txt:1:1: avviso: il testo del treno non ha \"[generale]\": non ne "
    "è compilato nulla [manca-generale]\n";

// Each row gives the options, the expected status and the exact stderr. --werror turns a warning
// still reported into status 1 plus a closing line. Silencing the warning by its own name or by
// --no-warnings leaves --werror nothing to count, whatever the order or repetition of the options.
TEST(CompileCommand, WarningsAndTheOptionsThatSilenceThem) {
  TempDir tmp;
  write_texts_without_general(tmp);
  const std::string werror_line = "scengen: warnings treated as errors (--werror)\n";
  const struct {
    std::string options;
    int status;
    std::string err;
  } cases[] = {
      // A warning alone leaves the status at 0.
      {"", 0, kNoGeneral},
      {"--werror", 1, kNoGeneral + werror_line},
      // Another kind silenced: this one is still reported.
      {"--no-warn virgola --werror", 1, kNoGeneral + werror_line},
      {"--no-warn manca-generale", 0, ""},
      {"--no-warn manca-generale --werror", 0, ""},
      {"--no-warn=virgola --no-warn manca-generale --no-warn virgola --werror", 0, ""},
      {"--no-warnings", 0, ""},
      {"--werror --no-warnings", 0, ""},
  };
  // Filled from the first case. Every later case must write the same cell file byte for byte, so
  // no warning option changes the output.
  std::string cells;  // the cell file of the first case
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // A fresh folder for each case, so list_dir sees only this run's files.
    TempDir out;
    Result r =
        run(SCENGEN_EXE,
            std::string("compile ") + kTexts + " --out " + quoted(out.path()) + " " + c.options,
            tmp.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // Warnings or none, silenced or not, the files are written and the same.
    EXPECT_EQ(list_dir(out.path()), (std::vector<std::string>{"Tolvo_Sarmaleonte_R31474.dat",
                                                              "Tolvo_Sarmaleonte_R31474.sim",
                                                              "Tolvo_Sarmaleonte_linea.dat"}));
    if (cells.empty()) cells = read_file(out / "Tolvo_Sarmaleonte_R31474.dat");
    EXPECT_EQ(read_file(out / "Tolvo_Sarmaleonte_R31474.dat"), cells);
  }
}

// Warning names are matched exactly, so 'manca_generale' with an underscore is not
// 'manca-generale'. The message lists every name from warning_kinds(), in table order, joined by
// ", ".
TEST(CompileCommand, AnUnknownWarningNameIsAUsageError) {
  TempDir tmp;
  write_texts_without_general(tmp);
  std::string names;
  for (const WarningKind& k : warning_kinds()) {
    names += (names.empty() ? "" : ", ") + std::string(k.name);
  }
  Result r =
      run(SCENGEN_EXE, std::string("compile ") + kTexts + " --out out --no-warn manca_generale",
          tmp.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "scengen: --no-warn: no warning is named 'manca_generale'; the names are " +
                       names + " (see scengen --help)\n");
  // The out folder is never made, so the option is checked before any folder is created.
  EXPECT_FALSE(std::filesystem::exists(tmp / "out"));
}

TEST(CompileCommand, WarningsAsJsonLines) {
  TempDir tmp;
  write_texts_without_general(tmp);
  const std::string warning =
      R"({"severity":"avviso","code":null,"name":"manca-generale","position":null,)"
      R"("file":"Tolvo_Sarmaleonte_R31474-.txt","line":1,"column":1,)"
      R"("message":"il testo del treno non ha \"[generale]\": non ne è compilato nulla","after_stop":false})"
      "\n";
  // Each path goes through json(...).dump() so it is quoted and escaped as the program's JSON line
  // has it.
  const std::string summary =
      R"({"error_code":0,"error_position":0,"fatal":null,"files_written":[)" +
      json(joined_name("out/Tolvo_Sarmaleonte_linea.dat")).dump() + "," +
      json(joined_name("out/Tolvo_Sarmaleonte_R31474.sim")).dump() + "," +
      json(joined_name("out/Tolvo_Sarmaleonte_R31474.dat")).dump() + "]}\n";
  // The same stories as on stderr, now with --json: the warning line precedes the summary, and a
  // silenced warning leaves only the summary.
  const struct {
    std::string options;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"", 0, warning + summary, ""},
      // The closing line of --werror is no JSON: it goes to stderr.
      {"--werror", 1, warning + summary, "scengen: warnings treated as errors (--werror)\n"},
      {"--no-warn manca-generale --werror", 0, summary, ""},
      {"--no-warnings", 0, summary, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Result r = run(SCENGEN_EXE, std::string("compile --json ") + kTexts + " --out out " + c.options,
                   tmp.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // The result is dropped; the call still fails the test if any line is not JSON or the last
    // lacks a line feed.
    json_lines(r.out);  // each line is JSON
  }
}

// A slowdown at metre 0 puts value_a = 30 into cell 1, which the stamp 5121 needs to be 0. The
// check stops the run with status 2 and code 1250, and a note names the clashing record.
TEST(CompileCommand, AFatalCheckStopsWithItsOwnMessageAndANoteOnWhy) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  // A slowdown at metre 0 takes cell 1, which the final step stamps: 1250.
  write_file(tmp / "Prova_R1-.txt", train_with("rallentamento, 0, 30, 500, 0, 0, 0"));
  for (const bool as_json : {false, true}) {
    SCOPED_TRACE(as_json);
    Result r = run(
        SCENGEN_EXE,
        std::string("compile Prova_linea.txt Prova_R1-.txt --out o") + (as_json ? " --json" : ""),
        tmp.path());
    EXPECT_EQ(r.status, 2);
    const std::string why =
        "la cella 1 ha già value_a = 30, che deve essere 0 per il timbro 5121: contiene l'inizio "
        "di un rallentamento a 30 km/h (da questo record); un oggetto tra 0 e 24 m finisce "
        "nella cella 1";
    if (as_json) {
      // The fatal line is not JSON, so it stays on stderr even with --json. stdout holds the note
      // and a summary with fatal 1250 and no files.
      EXPECT_EQ(r.err, " Errore n. 1250\n");
      const std::vector<json> lines = json_lines(r.out);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0]["severity"], "nota");
      EXPECT_EQ(lines[0]["file"], "Prova_R1-.txt");
      EXPECT_EQ(lines[0]["line"], 6);
      EXPECT_EQ(lines[0]["message"], why);
      EXPECT_EQ(
          lines[1],
          json::parse(R"({"error_code":0,"error_position":0,"fatal":1250,"files_written":[]})"));
    } else {
      EXPECT_EQ(r.err, " Errore n. 1250\nProva_R1-.txt:6:1: nota: " + why + "\n");
      EXPECT_EQ(r.out, "");
    }
    // Unlike errors in the texts, a fatal stop leaves no cell file.
    EXPECT_FALSE(std::filesystem::exists(tmp / "o/Prova_R1.dat"));
  }
}

TEST(CompileCommand, WithoutThePlanAnEarlierPlanFileStays) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  write_file(tmp / "Prova_R1-.txt", crlf(kTinyTrain));
  write_file(tmp / "Prova_linea.dat", "earlier");
  Result r = run(SCENGEN_EXE, "compile --no-plan --json Prova_linea.txt Prova_R1-.txt", tmp.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // The curve record is passed over, with a warning.
  EXPECT_EQ(r.out,
            "{\"severity\":\"avviso\",\"code\":null,\"name\":\"curve-ignorate\",\"position\":null,"
            "\"file\":\"Prova_linea.txt\",\"line\":5,\"column\":1,\"message\":\"il tracciato è "
            "spento (--no-plan): questo record di curva è ignorato\",\"after_stop\":false}\n"
            "{\"error_code\":0,\"error_position\":0,\"fatal\":null,\"files_written\":[" +
                json(joined_name("./Prova_R1.sim")).dump() + "," +
                json(joined_name("./Prova_R1.dat")).dump() + "]}\n");
  // The earlier plan file is untouched. files_written above names only the item and cell files,
  // under "./" because no --out was given.
  EXPECT_EQ(read_file(tmp / "Prova_linea.dat"), "earlier");
  // The cells and items are those of a compile with the plan.
  const std::string cells = read_file(tmp / "Prova_R1.dat");
  const std::string items = read_file(tmp / "Prova_R1.sim");
  // A second compile with the plan replaces all three files. The cells and items come out the
  // same, so the plan does not change them, and the new plan has the tiny plan's 199964 bytes.
  EXPECT_EQ(run(SCENGEN_EXE, "compile Prova_linea.txt Prova_R1-.txt", tmp.path()).status, 0);
  EXPECT_EQ(read_file(tmp / "Prova_R1.dat"), cells);
  EXPECT_EQ(read_file(tmp / "Prova_R1.sim"), items);
  EXPECT_EQ(std::filesystem::file_size(tmp / "Prova_linea.dat"), 199964u);
}

// Names come from --scenario and --train, or else from NAME_linea.txt and NAME_CODE-.txt. The
// train text must then start with the line text's NAME: Altra_linea.txt with Prova_R1-.txt fails
// unless --scenario Prova is given.
TEST(CompileCommand, NamesFromTheOptionsOrTheFileNames) {
  TempDir tmp;
  for (const char* name : {"Prova_linea.txt", "line.txt", "Altra_linea.txt"}) {
    write_file(tmp / name, crlf(kTinyLine));
  }
  for (const char* name : {"Prova_R1-.txt", "train.txt", "Prova_R 2-.txt"}) {
    write_file(tmp / name, crlf(kTinyTrain));
  }
  // An empty cell_file marks a usage error, checked as status 2 with nothing in the out folder.
  const struct {
    std::string args;
    std::string cell_file;  // empty: a usage error
    std::string err;
  } cases[] = {
      {"Prova_linea.txt Prova_R1-.txt", "Prova_R1.dat", ""},
      {"Prova_linea.txt 'Prova_R 2-.txt'", "Prova_R 2.dat", ""},
      {"line.txt train.txt --scenario S --train T", "S_T.dat", ""},
      {"Altra_linea.txt Prova_R1-.txt --scenario Prova", "Prova_R1.dat", ""},
      {"Prova_linea.txt train.txt --train T", "Prova_T.dat", ""},
      {"line.txt Prova_R1-.txt", "",
       "scengen: missing --scenario: the line text 'line.txt' is not named NAME_linea.txt (see "
       "scengen --help)\n"},
      {"Altra_linea.txt Prova_R1-.txt", "",
       "scengen: missing --train: the train text 'Prova_R1-.txt' is not named Altra_CODE-.txt "
       "(see scengen --help)\n"},
  };
  // The second row's train name has a space, which carries into the cell file's name, 'Prova_R
  // 2.dat'.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir out;
    Result r = run(SCENGEN_EXE, "compile --out " + quoted(out.path()) + " " + c.args, tmp.path());
    EXPECT_EQ(r.err, c.err);
    if (c.cell_file.empty()) {
      EXPECT_EQ(r.status, 2);
      EXPECT_TRUE(list_dir(out.path()).empty());
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(std::filesystem::exists(out / c.cell_file));
    }
  }
}

// Inputs that are not texts stop the compile before anything is written,
// naming the file and the reason; none of them may crash or hang.
TEST(CompileCommand, InputsThatAreNotTextsStopIt) {
  // Each case below gets its own bad line text, and the train text is copied in under a matching
  // name so only the line text is at fault.
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  write_file(tmp / "Prova_R1-.txt", crlf(kTinyTrain));
  std::filesystem::create_directory(tmp / "Folder_linea.txt");
#ifndef _WIN32
  // A FIFO would block a plain read until a writer opens it, so it has to be refused as not a
  // regular file.
  ASSERT_EQ(::mkfifo((tmp / "Fifo_linea.txt").c_str(), 0600), 0);
#endif
  // The NUL follows the tiny line text directly, so its byte offset equals that text's size.
  write_file(tmp / "Nul_linea.txt", crlf(kTinyLine) + std::string("\0x", 2));
  // 100 MB, sparse: no time spent writing it.
  write_file(tmp / "Huge_linea.txt", "");
  // resize_file grows the empty file to 100,000,000 bytes, above the 16777216 (16 × 1024 × 1024)
  // limit in the expected message.
  std::filesystem::resize_file(tmp / "Huge_linea.txt", 100 * 1000 * 1000);
  // Bytes 1 to 255 over and over: no NUL, no [generale].
  std::string binary;
  // 1 + i % 255 runs from 1 to 255 and never reaches 0. The file therefore gets past the byte
  // checks into the compiler, whose error 102 ends the run with status 2 and no data file.
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>(1 + i % 255);
  write_file(tmp / "Binary_linea.txt", binary);
  write_file(tmp / "Noread_linea.txt", "x");
#ifndef _WIN32
  ::chmod((tmp / "Noread_linea.txt").c_str(), 0);
  const bool root = ::geteuid() == 0;  // root reads a file whatever its mode
#endif

  const struct {
    std::string line_text;
    int status;
    std::string err;
  } cases[] = {
      {"Missing_linea.txt", 2,
       "scengen: cannot read Missing_linea.txt: No such file or directory\n"},
      {"Folder_linea.txt", 2, "scengen: cannot read Folder_linea.txt: Is a directory\n"},
      {"Fifo_linea.txt", 2, "scengen: cannot read Fifo_linea.txt: not a regular file\n"},
      {"Nul_linea.txt", 2,
       "scengen: Nul_linea.txt: not a text: NUL byte at byte " +
           std::to_string(crlf(kTinyLine).size()) + "\n"},
      {"Huge_linea.txt", 2,
       "scengen: Huge_linea.txt: too large for a source text: 100000000 bytes, at most "
       "16777216\n"},
      {"Binary_linea.txt", 2,
       "Binary_linea.txt: errore 102: fine del testo della linea prima di \"[generale]\"\n"
       "Binary_linea.txt: nota: il testo del treno non è letto\n"
       "scengen: the line has no cells to compile: no data file written\n"},
      {"Noread_linea.txt", 2, "scengen: cannot read Noread_linea.txt: Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_text);
#ifdef _WIN32
    // Windows has no FIFO in a folder, and no mode that keeps its owner
    // from reading a file.
    if (c.line_text == "Fifo_linea.txt" || c.line_text == "Noread_linea.txt") continue;
#else
    // Only root skips the permission case; every other case still runs.
    if (root && c.line_text == "Noread_linea.txt") continue;
#endif
    // NAME is the part before the first '_', for example "Huge" from Huge_linea.txt. The copy
    // Huge_R1-.txt then resolves the names without --scenario or --train.
    const std::string name = c.line_text.substr(0, c.line_text.find('_'));
    std::filesystem::copy_file(tmp / "Prova_R1-.txt", tmp / (name + "_R1-.txt"),
                               std::filesystem::copy_options::overwrite_existing);
    TempDir out;
    Result r =
        run(SCENGEN_EXE,
            "compile --out " + quoted(out.path()) + " " + c.line_text + " " + name + "_R1-.txt",
            tmp.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // Every case stops before anything is written, so the fresh out folder stays empty.
    EXPECT_TRUE(list_dir(out.path()).empty());
  }
  // The huge file is still 100,000,000 bytes after its case ran.
  EXPECT_EQ(std::filesystem::file_size(tmp / "Huge_linea.txt"), 100u * 1000 * 1000);
#ifdef _WIN32
  GTEST_SKIP() << "a FIFO and a file its owner may not read: Windows has neither; the other "
                  "inputs were checked";
#else
  // The train text is checked the same way.
  Result r = run(SCENGEN_EXE, "compile Prova_linea.txt Fifo_linea.txt --train T", tmp.path());
  // Here the FIFO is the train text, with --train T since its name gives no code; the scenario
  // comes from Prova_linea.txt.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "scengen: cannot read Fifo_linea.txt: not a regular file\n");
#endif
}

// The check against the inputs comes before any write. A train text named Prova_R1.dat would be
// replaced by the cell file, so the run stops with status 2, leaving the text unchanged and
// writing no plan or item file.
TEST(CompileCommand, NeverWritesOverAnInput) {
  TempDir tmp;
  write_file(tmp / "Prova_linea.txt", crlf(kTinyLine));
  // A train text that happens to have the cell file's name.
  write_file(tmp / "Prova_R1.dat", crlf(kTinyTrain));
  Result r = run(SCENGEN_EXE, "compile Prova_linea.txt Prova_R1.dat --train R1", tmp.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "scengen: the output " + joined_name("./Prova_R1.dat") +
                       " would replace the input Prova_R1.dat\n");
  EXPECT_EQ(read_file(tmp / "Prova_R1.dat"), crlf(kTinyTrain));
  EXPECT_EQ(list_dir(tmp.path()), (std::vector<std::string>{"Prova_R1.dat", "Prova_linea.txt"}));

  // Nor one output over another: the cell file of train "linea" would be
  // named as the line plan.
  write_file(tmp / "Prova_linea-.txt", crlf(kTinyTrain));
  // Two outputs may not share a name either. The code 'linea' would give the cell file the plan's
  // name, Prova_linea.dat, so the run stops before writing.
  r = run(SCENGEN_EXE, "compile Prova_linea.txt Prova_linea-.txt", tmp.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "scengen: the train code 'linea' would give the cell file the line plan's name " +
                joined_name("./Prova_linea.dat") + ": choose another with --train\n");
  EXPECT_EQ(list_dir(tmp.path()),
            (std::vector<std::string>{"Prova_R1.dat", "Prova_linea-.txt", "Prova_linea.txt"}));
}

// The README's example for authors: its two texts, copied from the README as
// an author would, compile with no diagnostics, and the mistake it shows
// gives the diagnostic it shows.
// The README's example texts: each, its name in backquotes on a line of its
// own, then a fenced block.
std::string readme_text(const std::string& readme, const std::string& name) {
  // The name line is searched for only after the Example heading, so a block of the same name
  // earlier in the README is not taken.
  const size_t example = readme.find("\n### Example\n");
  const size_t at = readme.find("\n`" + name + "`\n\n```\n", example);
  EXPECT_NE(at, std::string::npos) << name;
  if (example == std::string::npos || at == std::string::npos) return std::string();
  // Apart from the name, the pattern has 9 characters: "\n`" is 2 and "`\n\n```\n" is 7. So start
  // is the first character inside the block.
  const size_t start = at + name.size() + 9;  // "\n`" name "`\n\n```\n"
  // The block runs up to the next closing fence. If none is found, the length is npos minus start
  // and substr takes the rest of the README.
  return readme.substr(start, readme.find("```\n", start) - start);
}

// The README's two example texts must compile with status 0 and an empty stderr. One edit to the
// train text must then give a diagnostic the README prints word for word.
TEST(CompileCommand, TheReadmeExampleCompilesAsTheReadmeSays) {
  const std::string readme = read_file(std::filesystem::path(SCENGEN_SOURCE_DIR) / "README.md");
  const size_t example = readme.find("\n### Example\n");
  ASSERT_NE(example, std::string::npos);
  auto block_after = [&](const std::string& name) { return readme_text(readme, name); };
  TempDir tmp;
  const std::string train = block_after("Esempio_R1-.txt");
  write_file(tmp / "Esempio_linea.txt", block_after("Esempio_linea.txt"));
  write_file(tmp / "Esempio_R1-.txt", train);
  Result r = run(SCENGEN_EXE, "compile Esempio_linea.txt Esempio_R1-.txt", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(list_dir(tmp.path()),
            (std::vector<std::string>{"Esempio_R1-.txt", "Esempio_R1.dat", "Esempio_R1.sim",
                                      "Esempio_linea.dat", "Esempio_linea.txt"}));

  std::string moved = train;
  // 5850 is 117 × 50, while 5860 is not a multiple of 50.
  const size_t station = moved.find("5850");
  ASSERT_NE(station, std::string::npos);
  moved.replace(station, 4, "5860");
  write_file(tmp / "Esempio_R1-.txt", moved);
  r = run(SCENGEN_EXE, "compile Esempio_linea.txt Esempio_R1-.txt", tmp.path());
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.err.empty());
  // The exact stderr must appear in the README, starting on a new line, somewhere after the
  // Example heading.
  EXPECT_NE(readme.find("\n" + r.err, example), std::string::npos) << r.err;
}

// The README's three mistakes in the example's train text: one compile
// reports all three, exactly as the README shows them.
TEST(CompileCommand, TheReadmesThreeMistakesInOneCompile) {
  // Three edits to the example's train text: 5850 becomes 5860, the signal at 4400 loses one
  // value, and the signal at 5600 moves to 8200. Each find must succeed, and one compile must
  // report all three with status 1.
  const std::string readme = read_file(std::filesystem::path(SCENGEN_SOURCE_DIR) / "README.md");
  std::string train = readme_text(readme, "Esempio_R1-.txt");
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"5850", "5860"},
           {"segnale,   4400,   1, 5, 1,  0, 0,    0,  0,0,0, 0",
            "segnale,   4400,   1, 5, 1,  0, 0,    0,  0,0, 0"},
           {"segnale,   5600,", "segnale,   8200,"}}) {
    const size_t at = train.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    train.replace(at, from.size(), to);
  }
  TempDir tmp;
  write_file(tmp / "Esempio_linea.txt", readme_text(readme, "Esempio_linea.txt"));
  write_file(tmp / "Esempio_R1-.txt", train);
  const Result r = run(SCENGEN_EXE, "compile Esempio_linea.txt Esempio_R1-.txt", tmp.path());
  EXPECT_EQ(r.status, 1);
  const size_t section = readme.find("\n### Every error in one compile\n");
  ASSERT_NE(section, std::string::npos);
  // The +5 skips "\n```\n", the opening fence. The block then runs to the next "```\n", and stderr
  // must equal it exactly.
  const size_t start = readme.find("\n```\n", section) + 5;
  EXPECT_EQ(r.err, readme.substr(start, readme.find("```\n", start) - start));
}

}  // namespace
}  // namespace scengen

namespace scengen {
namespace {

// The README's example of a misspelt gradient and signal, end to end: both
// warnings with their columns and suggestions, status 0, and 1 with
// --werror. On a terminal the lines of the texts follow, with a caret under
// the item, in colour unless NO_COLOR is set.
TEST(CompileCommand, TheMisspeltExampleOfTheReadme) {
  // Starts from the texts that `texts` writes, so the line numbers in the expected messages, 177
  // and 32, are those of the program's own texts.
  TempDir tmp;
  ASSERT_EQ(run(SCENGEN_EXE, "texts --out .", tmp.path()).status, 0);
  const auto misspell = [&](const std::string& file, const std::string& from,
                            const std::string& to) {
    std::string text = read_file(tmp / file);
    // Searching for "\r\n" plus the keyword anchors the match at the start of a line. The +2 then
    // skips the CRLF so only the keyword part is replaced.
    const size_t at = text.find("\r\n" + from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at + 2, from.size(), to);
    write_file(tmp / file, text);
  };
  // Each misspelt keyword is unknown, so its record is ignored together with the values that
  // follow it, 2 and 11 of them. A note offers the right keyword.
  misspell("Tolvo_Sarmaleonte_linea.txt", "pendenza,  8650 , 8 ", "pendenze,  8650 , 8 ");
  misspell("Tolvo_Sarmaleonte_R31474-.txt", "segnale,    7850,", "segnal,    7850,");
  const std::string expected =
      "Tolvo_Sarmaleonte_linea.txt:177:1: avviso: 'pendenze' non è una parola chiave: ignorato, "
      "e i 2 valori che seguono [parola-sconosciuta]\n"
      "Tolvo_Sarmaleonte_linea.txt:177:1: nota: forse 'pendenza'?\n"
      "Tolvo_Sarmaleonte_R31474-.txt:32:1: avviso: 'segnal' non è una parola chiave: ignorato, e "
      "gli 11 valori che seguono [parola-sconosciuta]\n"
      "Tolvo_Sarmaleonte_R31474-.txt:32:1: nota: forse 'segnale'?\n";

  Result r = run(SCENGEN_EXE, std::string("compile ") + kTexts + " --out o", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, expected);
  const std::string readme = read_file(std::filesystem::path(SCENGEN_SOURCE_DIR) / "README.md");
  // The README shows these same four lines inside a fenced block, byte for byte.
  EXPECT_NE(readme.find("```\n" + expected + "```\n"), std::string::npos);

  r = run(SCENGEN_EXE, std::string("compile ") + kTexts + " --out o --werror", tmp.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected + "scengen: warnings treated as errors (--werror)\n");

#ifdef _WIN32
  GTEST_SKIP() << "the colours on a terminal need script(1), which Windows does not have; the "
                  "files and the messages were checked";
#endif
  // A terminal, through script(1): stderr and stdout both go to its log.
  const std::string command = std::string(SCENGEN_EXE) + " compile " + kTexts + " --out o";
  // script -qec runs the command on a pseudo-terminal and copies the screen, stderr included, to
  // stdout, with its log going to /dev/null. env -u NO_COLOR clears the variable for the colour
  // run; NO_COLOR=1 sets it for the other.
  for (const bool colour : {true, false}) {
    SCOPED_TRACE(colour ? "colour" : "NO_COLOR");
    r = run("/usr/bin/env",
            std::string(colour ? "-u NO_COLOR" : "NO_COLOR=1") + " script -qec " +
                testing::quoted(command) + " /dev/null",
            tmp.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::string screen;
    // The terminal writes each line feed as "\r\n", so dropping every '\r' leaves plain lines to
    // search.
    for (char c : r.out) {
      if (c != '\r') screen += c;
    }
    // Colour sequences wrap the misspelt word and its caret line. Without colour they are empty
    // strings, so one pattern serves both runs.
    const std::string warning = colour ? "\033[01;35m\033[K" : "";
    const std::string end = colour ? "\033[m\033[K" : "";
    // The caret and seven tildes make 8 characters, one under each letter of "pendenze".
    EXPECT_NE(screen.find("  177 | " + warning + "pendenze" + end + ",  8650 , 8 \n      | " +
                          warning + "^~~~~~~~" + end + "\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("   32 | " + warning + "segnal" + end), std::string::npos) << screen;
    // Any escape byte means colour, so the NO_COLOR run must contain none and the colour run must
    // contain some.
    EXPECT_EQ(screen.find('\033') != std::string::npos, colour) << screen;
  }
}

}  // namespace
}  // namespace scengen
