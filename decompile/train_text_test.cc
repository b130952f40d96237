#include "decompile/train_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/max_line.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/generated_texts.h"
#include "test/round_trip.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using testing::crlf;
using testing::train_round_trip;
using testing::TrainTexts;

void expect_round_trip(const std::optional<std::string>& line, const std::string& train,
                       bool plan = true) {
  // A failed compile stops the test at once, since refusals and sameness mean nothing without one;
  // plan is passed straight to train_round_trip.
  const testing::TrainRoundTrip t = train_round_trip(line, train, plan);
  ASSERT_TRUE(t.compiled);
  // The streamed message is built only when the check fails, so front() is read only when refused
  // holds something.
  EXPECT_TRUE(t.refused.empty()) << t.refused.front();
  EXPECT_TRUE(t.same) << t.text;
}

TEST(DecompileTrainText, CarriedScenarioRoundTrips) {
  expect_round_trip(crlf(line_text()), crlf(train_text()));
}

TEST(DecompileTrainText, CarriedScenarioWithoutPlanRoundTrips) {
  expect_round_trip(crlf(line_text()), crlf(train_text()), false);
}

TEST(DecompileTrainText, TinyScenarioRoundTrips) {
  expect_round_trip(crlf(testing::kTinyLine), crlf(testing::kTinyTrain));
}

TEST(DecompileTrainText, MaximumLineRoundTrips) {
  expect_round_trip(bench::max_line_text(), bench::max_train_text());
}

// The carried train text comes back row for row, but for the first
// station's item 5, which the compile clears.
TEST(DecompileTrainText, CarriedTrainTextComesBackInItsRows) {
  const testing::CompiledBytes a = testing::compile_texts(crlf(line_text()), crlf(train_text()));
  Refusals refused;
  const std::string text = decompile_train_text(testing::read_back(a), &refused);
  EXPECT_TRUE(refused.empty());
  std::vector<std::string> expected = train_text();
  // Row 10 is pinned first, so the edit below replaces the station row the test means, and the
  // test fails plainly if the carried text moves.
  ASSERT_EQ(expected[10],
            "stazione,       0,  2,  600,  1, 1, 0,  4,1,0,  2,1,1,    1,  17,17, 0, TOLVO");
  // Only the one value changes, from 1 to 0, to what the compile leaves in the records.
  expected[10] = "stazione,       0,  2,  600,  1, 0, 0,  4,1,0,  2,1,1,    1,  17,17, 0, TOLVO";
  EXPECT_EQ(text, crlf(expected));
}

TEST(DecompileTrainText, GeneratedTrainTextsRoundTrip) {
  const std::string line =
      crlf({"[generale]", "lunghezza percorso, 30000", "[pendenze]", "pendenza, 0, 5", "[fine]"});
  // A fixed seed, so every run draws the same 500 texts.
  TrainTexts texts(20261213);
  int clean = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string train = texts.next_text();
    const testing::TrainRoundTrip t = train_round_trip(line, train);
    // Texts that fail to compile are skipped and not counted, so clean counts only the compiled
    // ones.
    if (!t.compiled) continue;
    // The trace is set after the skip, so any failure below shows the train text that caused it.
    SCOPED_TRACE(train);
    ++clean;
    ASSERT_TRUE(t.refused.empty()) << t.refused.front();
    ASSERT_TRUE(t.same) << t.text;
  }
  RecordProperty("round_trips", clean);
  EXPECT_GE(clean, 250);
}

// What no record writes is said, cell by cell, and the text comes as close
// as it can: here the tiny scenario's own.
TEST(DecompileTrainText, RefusesWhatNoRecordWrites) {
  const testing::CompiledBytes a =
      testing::compile_texts(crlf(testing::kTinyLine), crlf(testing::kTinyTrain));
  CompiledScenario edited = testing::read_back(a);
  // Three values that no record writes, each expected to be named once with its cell or item
  // index, in this order.
  edited.cells[40].signal_time = 9;
  edited.cells[50].kind = 7;
  edited.items[86].word_2 = 5;
  Refusals refused;
  const std::string text = decompile_train_text(edited, &refused);
  EXPECT_EQ(refused, (Refusals{"cell 40: signal_time 9, which no record writes",
                               "cell 50: kind 7, which no record writes",
                               "item 86: word_2 5, which no record writes"}));
  Refusals none;
  // The refused values are left out, so the edited scenario gives the same text as the unedited
  // one, which itself refuses nothing.
  EXPECT_EQ(text, decompile_train_text(testing::read_back(a), &none));
  EXPECT_TRUE(none.empty());
}

// Every seed of the compile fuzzer whose compile records no error.
TEST(DecompileTrainText, FuzzSeedsThatCompileCleanlyRoundTrip) {
  const std::filesystem::path dir =
      std::filesystem::path(SCENGEN_SOURCE_DIR) / "fuzz" / "corpus" / "compile";
  int clean = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nul = input.find('\0');
    if (nul == std::string::npos) continue;  // no train text
    const size_t flags_at = input.find('\0', nul + 1);
    const std::string train = input.substr(
        nul + 1, flags_at == std::string::npos ? std::string::npos : flags_at - nul - 1);
    // A missing or empty flags byte counts as 0; bit 1 compiles without a plan and bit 2 drops the
    // line text, read the same way check_compile reads its input.
    const uint8_t flags = flags_at == std::string::npos || flags_at + 1 >= input.size()
                              ? 0
                              : static_cast<uint8_t>(input[flags_at + 1]);
    std::optional<std::string> line = input.substr(0, nul);
    if ((flags & 2) != 0) line.reset();
    const testing::TrainRoundTrip t = train_round_trip(line, train, (flags & 1) == 0);
    if (!t.compiled) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++clean;
    EXPECT_TRUE(t.refused.empty()) << t.refused.front();
    EXPECT_TRUE(t.same) << t.text;
  }
  RecordProperty("round_trips", clean);
  // At least 3 seeds must compile cleanly, so an empty or unreadable corpus directory fails the
  // test.
  EXPECT_GE(clean, 3);
}

}  // namespace
}  // namespace scengen
