#include "decompile/line_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/max_line.h"
#include "decompile/text_rows.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/compile_inputs.h"
#include "test/compiled_scenario_of.h"
#include "test/generated_texts.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using testing::compile_in_memory;
using testing::CompiledInMemory;
using testing::crlf;
using testing::generated_line;

// Compiles the line with the train, decompiles the line text and compiles
// that with the same train: the three files must come back byte for byte.
// Returns the decompiled text.
std::string expect_round_trip(const std::string& line, const std::string& train, bool plan) {
  const CompiledInMemory first = compile_in_memory(line, train, plan);
  EXPECT_TRUE(first.clean);
  Refusals refused;
  const std::string text = decompile_line_text(first.scenario, &refused);
  EXPECT_EQ(refused, Refusals{});
  const CompiledInMemory second = compile_in_memory(text, train, plan);
  EXPECT_TRUE(second.clean) << text;
  EXPECT_EQ(second.files.size(), first.files.size());
  for (const auto& [kind, bytes] : first.files) {
    auto again = second.files.find(kind);
    if (again == second.files.end()) {
      ADD_FAILURE() << "file " << static_cast<int>(kind) << " not written again";
      continue;
    }
    EXPECT_TRUE(again->second == bytes) << "file " << static_cast<int>(kind) << " differs\n"
                                        << text;
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(text.substr(from, end - from));
  }
  EXPECT_EQ(from, text.size()) << "a line without CR LF";
  return lines;
}

// The rows between a section's header and the next header.
std::vector<std::string> section(const std::string& text, const std::string& header) {
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& line : lines_of(text)) {
    if (!line.empty() && line.front() == '[') {
      in = line == header;
      continue;
    }
    if (in) rows.push_back(line);
  }
  return rows;
}

TEST(DecompileLineText, CarriedScenarioRoundTrips) {
  const std::string text = expect_round_trip(crlf(line_text()), crlf(train_text()), /*plan=*/true);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[0],
            "- Decompilato da scengen dai file Borgo_Vetta_linea.dat Borgo_Vetta_R7.sim "
            "Borgo_Vetta_R7.dat");
  // The chainage changes come back in the order the compile left them.
  const std::vector<std::string> general(lines.begin() + 1, lines.begin() + 11);
  EXPECT_EQ(general, (std::vector<std::string>{
                         "[generale]",
                         "lunghezza percorso,    96000",
                         "progressiva chilometrica uno,    0,    0,    0",
                         "progressiva chilometrica due,    8450,    3600,    0",
                         "progressiva chilometrica tre,    81200,    95900,    1",
                         "sfondo uno,    88000",
                         "sfondo due,    1",
                         "sfondo tre,    16900",
                         "ripetizione segnali 4 codici,    0    ,0",
                         "[curve]",
                     }));
  EXPECT_EQ(section(text, "[curve]").size(), 162u);
  EXPECT_EQ(section(text, "[curve]").front(), "curvas4,    800,   400");
  EXPECT_EQ(section(text, "[cartelli]"),
            std::vector<std::string>{"indicatori_vmax,  600,  80,  80,  80,  0,  ,  ,  ,  0"});
  EXPECT_EQ(section(text, "[indicazioni]").size(), 16u);
  EXPECT_EQ(lines.back(), "[fine]");
}

TEST(DecompileLineText, TinyScenarioRoundTripsWithAndWithoutPlan) {
  const std::string line = crlf(testing::kTinyLine);
  const std::string train = crlf(testing::kTinyTrain);
  expect_round_trip(line, train, true);
  const std::string text = expect_round_trip(line, train, false);
  EXPECT_EQ(section(text, "[curve]"), std::vector<std::string>{});
}

TEST(DecompileLineText, LongestLineRoundTrips) {
  expect_round_trip(bench::max_line_text(), bench::max_train_text(), true);
}

// Every compile seed of the fuzzers (LINE \0 TRAIN [\0 FLAGS], flag bit 0
// for no plan) whose compile records no error.
TEST(DecompileLineText, FuzzSeedsRoundTrip) {
  int clean = 0;
  for (const testing::CompileInput& in : testing::compile_seeds_and_regressions()) {
    SCOPED_TRACE(in.name);
    if (!compile_in_memory(in.line_text, in.train_text, in.plan).clean) continue;
    ++clean;
    expect_round_trip(in.line_text, in.train_text, in.plan);
  }
  EXPECT_GE(clean, 3);  // the carried scenario with and without its plan, the tiny one
}

// The two stop cells of the tiny train.
std::vector<int64_t> tiny_stops() {
  const CompiledInMemory tiny =
      compile_in_memory(crlf(testing::kTinyLine), crlf(testing::kTinyTrain), true);
  std::vector<int64_t> stops;
  for (size_t i = 0; i < tiny.scenario.cells.size(); ++i) {
    if (tiny.scenario.cells[i].kind == kStationStop) stops.push_back(static_cast<int64_t>(i));
  }
  EXPECT_EQ(stops.size(), 2u);
  return stops;
}

TEST(DecompileLineText, GeneratedLinesRoundTrip) {
  const std::string train = crlf(testing::kTinyTrain);
  const std::vector<int64_t> stops = tiny_stops();
  ASSERT_EQ(stops.size(), 2u);
  int clean = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string line = generated_line(seed, stops, {31});
    const bool plan = seed % 5 != 0;
    if (!compile_in_memory(line, train, plan).clean) continue;
    ++clean;
    expect_round_trip(line, train, plan);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << line;
      break;
    }
  }
  // Nearly every seed compiles without an error; the rest are passed over.
  EXPECT_GE(clean, 290);
}

TEST(DecompileLineText, CanonicalChoices) {
  struct Case {
    std::vector<std::string> rows;  // after the route length
    std::string header;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Two curves that meet, and one that starts inside the one before.
      {{"curvas4, 100, 50", "curvad6, 150, 30", "curvad2, 170, 40"},
       "[curve]",
       {"curvas4,    100,    50", "curvad6,    150,    30", "curvad2,    180,    30"}},
      // Two records of one class in a row are one curve; a curve from 0
      // bends from metre 2.
      {{"curvad1, 0, 10", "curvas5, 100, 50", "curvas5, 150, 50"},
       "[curve]",
       {"curvad1,      1,     9", "curvas5,    100,   100"}},
      // Packed speeds: 20 times the "s" speed and a fifth of the "d" one,
      // given back as the largest multiple of 20 and five times the rest.
      {{"indicatori_vmax, 600, 60, 80, 100, 12, 12, 13, 0, 3",
        "indicatori_vmax, 1000, 60, 0, 0, 0, 100, 0, 0, 0"},
       "[cartelli]",
       {"indicatori_vmax,  600,  60,  80, 100, 12,  10,  15,  ,  3",
        "indicatori_vmax, 1000,  61,   0,   0,  0,  ,  ,  ,  0"}},
      // A span that the compile forces to type 3; a span of another type
      // right after one gets an empty record before it.
      {{"montagna, 1000, 2000, 12", "montagna, 2000, 2500, 2", "montagna, 2500, 2300, 0",
        "montagna, 2500, 3000, 1"},
       "[montagne]",
       {"montagna,    1000,   2000,  12", "montagna,    2000,   2500,   3",
        "montagna,    2500,   2300,   0", "montagna,    2500,   3000,   1"}},
      // Gradients from the cells: one row where the byte changes.
      {{"pendenza, 0, 5", "pendenza, 1010, -3", "pendenza, 1030, -3", "pendenza, 2000, 0"},
       "[pendenze]",
       {"pendenza,      0,    5", "pendenza,   1000,   -3", "pendenza,   2000,    0"}},
      // Two records at the last position a record may have: the second
      // writes that cell, the end of the text the one after it.
      {{"pendenza, 11900, 7", "pendenza, 11900, 9"},
       "[pendenze]",
       {"pendenza,  11900,    7", "pendenza,  11900,    9"}},
  };
  const std::string train = crlf(testing::kTinyTrain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.front());
    std::vector<std::string> rows = {"[generale]", "lunghezza percorso, 5000", "[curve]"};
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    rows.push_back("[fine]");
    const std::string text = expect_round_trip(crlf(rows), train, true);
    EXPECT_EQ(section(text, c.header), c.expected);
  }
}

TEST(DecompileLineText, RepetitionSwitchedOffNamesFourCodes) {
  const std::string text =
      expect_round_trip(crlf({"[generale]", "lunghezza percorso, 5000",
                              "ripetizione segnali 9 codici, 100, 0", "[fine]"}),
                        crlf(testing::kTinyTrain), true);
  EXPECT_EQ(lines_of(text)[9], "ripetizione segnali 4 codici,    100    ,0");
}

// A caption whose cell a station's stop took: its text is in the items but
// no cell names it; it is written on a stop cell no other caption uses.
TEST(DecompileLineText, CaptionUnderAStopCellTakesAStopCell) {
  const std::string train = crlf(testing::kTinyTrain);
  const CompiledInMemory tiny = compile_in_memory(crlf(testing::kTinyLine), train, true);
  std::vector<int64_t> stops;
  for (size_t i = 0; i < tiny.scenario.cells.size(); ++i) {
    if (tiny.scenario.cells[i].kind == kStationStop) stops.push_back(static_cast<int64_t>(i));
  }
  ASSERT_EQ(stops.size(), 2u);
  const std::string text = expect_round_trip(
      crlf({"[generale]", "lunghezza percorso, 3000", "[indicazioni]",
            "cartello_indicatore, " + std::to_string(50 * (stops[1] - 1)) + ", (Ponte )(ALTO)",
            "cartello_indicatore, 1200, (Galleria )(PICCOLA)", "[fine]"}),
      train, true);
  EXPECT_EQ(
      section(text, "[indicazioni]"),
      (std::vector<std::string>{
          "cartello_indicatore," + right_aligned(50 * (stops[0] - 1), 7) + ",   (Ponte )(ALTO)",
          "cartello_indicatore,   1200,   (Galleria )(PICCOLA)"}));
}

// Captions without a text: alone, and after one with a text. Each names
// an empty slot, which is a caption's only at or right below the lowest
// caption (a line text that ended right after a caption's position once had
// its caption refused).
TEST(DecompileLineText, CaptionsWithoutATextComeBack) {
  const std::string train = crlf(testing::kTinyTrain);
  const struct {
    const char* name;
    std::vector<std::string> captions;
  } cases[] = {
      {"alone", {"cartello_indicatore, 1200,"}},
      {"after a text",
       {"cartello_indicatore, 1200, (Galleria )(PICCOLA)", "cartello_indicatore, 1300,",
        "cartello_indicatore, 1400,"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> line = {"[generale]", "lunghezza percorso, 3000", "[indicazioni]"};
    line.insert(line.end(), c.captions.begin(), c.captions.end());
    line.push_back("[fine]");
    const std::string text = expect_round_trip(crlf(line), train, true);
    EXPECT_EQ(section(text, "[indicazioni]").size(), c.captions.size()) << text;
  }
}

// A board whose cell a station's stop later took keeps its last three
// words there; the first is the station's. It is written with a first
// speed of 0, which the stop overwrites all the same.
TEST(DecompileLineText, BoardUnderAStopCellKeepsItsLastWords) {
  const std::string train = crlf(testing::kTinyTrain);
  const CompiledInMemory tiny = compile_in_memory(crlf(testing::kTinyLine), train, true);
  int64_t stop = -1;
  for (size_t i = 0; i < tiny.scenario.cells.size(); ++i) {
    if (tiny.scenario.cells[i].kind == kStationStop) stop = static_cast<int64_t>(i);
  }
  ASSERT_GT(stop, 1);
  const std::string at = std::to_string(50 * (stop - 1));
  const std::string text =
      expect_round_trip(crlf({"[generale]", "lunghezza percorso, 3000", "[cartelli]",
                              "indicatori_vmax, " + at + ", 60, 80, 80, 3, 0, 0, 0, 4", "[fine]"}),
                        train, true);
  EXPECT_EQ(section(text, "[cartelli]"),
            std::vector<std::string>{"indicatori_vmax," + right_aligned(50 * (stop - 1), 5) +
                                     ",   0,  80,  80,  3,  ,  ,  ,  4"});
}

TEST(DecompileLineText, RefusesWhatNoRecordWrites) {
  const CompiledInMemory tiny =
      compile_in_memory(crlf(testing::kTinyLine), crlf(testing::kTinyTrain), true);
  ASSERT_TRUE(tiny.clean);
  const CompiledScenario& base = tiny.scenario;
  // The tiny line's caption at 1200 is in cell 25, slot 80.
  ASSERT_EQ(base.cells[25].kind, kCaption);
  struct Case {
    const char* what;
    void (*edit)(CompiledScenario&);
    std::string expected;
  };
  const Case cases[] = {
      {"caption slot", [](CompiledScenario& s) { s.cells[25].value_a = 40; },
       "cell 25: value_a 40, which names no caption item"},
      {"unknown kind", [](CompiledScenario& s) { s.cells[40].kind = 7; },
       "cell 40: kind 7, which no record writes"},
      {"caption word", [](CompiledScenario& s) { s.cells[25].value_c = 3; },
       "cell 25: a value word past value_a with kind 14, which no caption writes"},
      {"marker", [](CompiledScenario& s) { s.cells[50].kind = kMountainMarker; },
       "cell 50: kind 11, a marker outside every mountain span"},
      {"repetition", [](CompiledScenario& s) { s.items[kRepetitionItem].number_2 = 75; },
       "item 86: number_2 75, not a multiple of 50"},
      {"plan", [](CompiledScenario& s) { s.plan.values[1000].value += 0.5; },
       "line plan, metre 1000: a point that no step, straight or of any curve, gives"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompiledScenario edited = base;
    c.edit(edited);
    Refusals refused;
    const std::string text = decompile_line_text(edited, &refused);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.front(), c.expected);
    EXPECT_EQ(lines_of(text).back(), "[fine]");
  }
}

}  // namespace
}  // namespace scengen

namespace scengen {
namespace {

// Whatever the files hold, the decompiler gives a whole text and says what
// it refused; it reads no cell, item or plan element out of range.
TEST(DecompileLineText, AnyCellsAndItemsGiveAText) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int64_t lo, int64_t hi) {
      return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    CompiledScenario s;
    s.cells.resize(static_cast<size_t>(pick(0, 300)));
    for (Cell& c : s.cells) {
      c.kind = static_cast<uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : 0);
      c.value_a = static_cast<int16_t>(pick(-32768, 32767));
      c.value_b = static_cast<int16_t>(pick(0, 1) ? 0 : pick(-32768, 32767));
      c.mountain_type = static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 255));
      c.gradient = static_cast<uint8_t>(pick(0, 255));
    }
    for (Item& item : s.items) {
      item.number_1 = static_cast<int32_t>(pick(INT32_MIN, INT32_MAX));
      item.number_2 = static_cast<int32_t>(pick(INT32_MIN, INT32_MAX));
      item.number_3 = static_cast<int32_t>(pick(-1, 10));
      for (int64_t n = pick(0, 8); n > 0; --n) item.text += static_cast<char>(pick(0, 255));
      if (pick(0, 1)) item = Item{.text = item.text};
    }
    s.has_plan = pick(0, 1) != 0;
    s.plan.last_metre = pick(0, 300);
    s.plan.values.resize(
        static_cast<size_t>(pick(0, 1) ? 2 * (s.plan.last_metre + 1) : pick(0, 50)));
    for (PlanValue& v : s.plan.values) {
      v.tag = pick(0, 1) ? PlanTag::kDouble : PlanTag::kInt16;
      v.value = static_cast<double>(pick(-5, 5)) / 3;
    }
    Refusals refused;
    const std::vector<std::string> lines = lines_of(decompile_line_text(s, &refused));
    EXPECT_FALSE(refused.empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[fine]");
  }
}

}  // namespace
}  // namespace scengen
