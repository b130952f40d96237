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
#include "test/round_trip.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using testing::crlf_text;
using testing::train_round_trip;

void expect_round_trip(const std::optional<std::string>& line, const std::string& train,
                       bool plan = true) {
  const testing::TrainRoundTrip t = train_round_trip(line, train, plan);
  ASSERT_TRUE(t.compiled);
  EXPECT_TRUE(t.refused.empty()) << t.refused.front();
  EXPECT_TRUE(t.same) << t.text;
}

TEST(DecompileTrainText, CarriedScenarioRoundTrips) {
  expect_round_trip(crlf_text(line_text()), crlf_text(train_text()));
}

TEST(DecompileTrainText, CarriedScenarioWithoutPlanRoundTrips) {
  expect_round_trip(crlf_text(line_text()), crlf_text(train_text()), false);
}

TEST(DecompileTrainText, TinyScenarioRoundTrips) {
  expect_round_trip(crlf_text(testing::kTinyLine), crlf_text(testing::kTinyTrain));
}

TEST(DecompileTrainText, MaximumLineRoundTrips) {
  expect_round_trip(bench::max_line_text(), bench::max_train_text());
}

// The carried train text comes back row for row, but for the first
// station's item 5, which the compile clears.
TEST(DecompileTrainText, CarriedTrainTextComesBackInItsRows) {
  const testing::CompiledBytes a =
      testing::compile_texts(crlf_text(line_text()), crlf_text(train_text()));
  Refusals refused;
  const std::string text = decompile_train_text(testing::read_back(a), &refused);
  EXPECT_TRUE(refused.empty());
  std::vector<std::string> expected = train_text();
  ASSERT_EQ(expected[10],
            "stazione,       0,  2,  600,  1, 1, 0,  4,1,0,  2,1,1,    1,  17,17, 0, TOLVO");
  expected[10] = "stazione,       0,  2,  600,  1, 0, 0,  4,1,0,  2,1,1,    1,  17,17, 0, TOLVO";
  EXPECT_EQ(text, crlf_text(expected));
}

// A seeded generator of train texts over a fixed 30000 m line: line speeds
// and adhesions anywhere, stations of every span rule, signals of every
// digit and aspect, slowdowns with and without warning approach cells,
// reductions with and without value. Records in each section come in the
// order of their positions, but for signals close enough for their
// approach marks to meet, which come in either order.
class TrainTexts {
 public:
  explicit TrainTexts(uint64_t seed) : state_(seed * 2654435761u + 1) {}

  std::string next_text() {
    std::vector<std::string> t = {"[generale]"};
    t.push_back("numero vetture, " + n(1, 12));
    t.push_back("percentuale massa frenata, " + n(50, 160));
    t.push_back("sabbia, " + n(0, 500));
    t.push_back("orologio, " + n(0, 23) + " " + n(0, 59) + " " + n(0, 59));
    int64_t at = pick({0, 0, 0, 120});
    for (int64_t i = 0, k = between(1, 3); i < k; ++i) {
      t.push_back("aderenza, " + std::to_string(at) + ", " + n(0, 255));
      at += between(50, 12000);
    }
    at = pick({0, 0, 0, 70});
    for (int64_t i = 0, k = between(1, 4); i < k; ++i) {
      t.push_back("velocita, " + std::to_string(at) + ", " + n(0, 200));
      at += between(50, 9000);
    }
    at = pick({0, 500, 1000});
    for (int64_t i = 0, k = between(0, 4); i < k; ++i) {
      static const char* const kNames[] = {"ALFA", "BORGO, ALTO", "PRATO-VERDE", " SPAZIO", "Q"};
      const int64_t kind = pick({2, 5, 7, 12, 22, 26, 27, 28});
      const int64_t span = pick({200, 300, 400, 600, 800});
      const std::string name = kNames[between(0, 4)];
      t.push_back("stazione, " + std::to_string(at) + ", " + std::to_string(kind) + ", " +
                  std::to_string(span) + ", " + n(0, 1) + ", " + n(0, 1) + ", " + n(0, 1) + ", " +
                  n(0, 5) + "," + n(0, 5) + "," + n(0, 2) + ", " + n(0, 5) + "," + n(0, 5) + "," +
                  n(0, 5) + ", " + std::to_string(pick({0, 1, 30, 60})) + ", " + n(0, 23) + "," +
                  n(0, 59) + "," + n(0, 59) + ", " +
                  (name.find_first_of(", ") != std::string::npos ? "\"" + name + "\"" : name));
      at += between(60, 120) * 50;
    }
    // 1510 puts the start in cell 31 with a warning board, 1500 without.
    at = pick({between(400, 3000), 1500, 1510});
    for (int64_t i = 0, k = between(0, 2); i < k; ++i) {
      t.push_back("rallentamento, " + std::to_string(at) + ", " +
                  std::to_string(pick({30, 60, 100, 109, 110, 120})) + ", " +
                  std::to_string(pick({0, 200, 400, 750, 1500, -300})) + ", " + n(0, 3) + ", " +
                  n(0, 1) + ", " + n(0, 20));
      at += between(3000, 9000);
    }
    at = between(100, 3000);
    for (int64_t i = 0, k = between(0, 3); i < k; ++i) {
      t.push_back("abbattimento, " + std::to_string(at) + ", " +
                  std::to_string(pick({0, 60, 180, 200})));
      at += between(500, 9000);
    }
    at = between(400, 2000);
    std::vector<std::string> signals;
    for (int64_t i = 0, k = between(2, 8); i < k; ++i) {
      signals.push_back(signal(at));
      // Now and then one close after it, whose approach marks cover its
      // own, written before it.
      if (between(0, 2) == 0) {
        at += between(100, 350);
        signals.insert(signals.end() - 1, signal(at));
      }
      at += between(300, 4000);
    }
    t.insert(t.end(), signals.begin(), signals.end());
    t.push_back("[fine]");
    return crlf_text(t);
  }

 private:
  std::string signal(int64_t at) {
    return "segnale, " + std::to_string(at) + ", " + n(0, 2) + ", " + digit() + ", " + digit() +
           ", " + digit() + ", " + n(0, 3) + ", " + n(0, 2) + ", " + digit() + ", " + digit() +
           ", " + digit() + ", " + std::to_string(pick({0, 0, 50, 120, 255, 300}));
  }
  uint64_t next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return state_ >> 33;
  }
  int64_t between(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  std::string n(int64_t lo, int64_t hi) { return std::to_string(between(lo, hi)); }
  int64_t pick(std::initializer_list<int64_t> values) {
    return values.begin()[between(0, static_cast<int64_t>(values.size()) - 1)];
  }
  std::string digit() { return std::to_string(pick({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, -3})); }
  uint64_t state_;
};

TEST(DecompileTrainText, GeneratedTrainTextsRoundTrip) {
  const std::string line = crlf_text(
      {"[generale]", "lunghezza percorso, 30000", "[pendenze]", "pendenza, 0, 5", "[fine]"});
  TrainTexts texts(20261213);
  int clean = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string train = texts.next_text();
    const testing::TrainRoundTrip t = train_round_trip(line, train);
    if (!t.compiled) continue;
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
      testing::compile_texts(crlf_text(testing::kTinyLine), crlf_text(testing::kTinyTrain));
  CompiledScenario edited = testing::read_back(a);
  edited.cells[40].signal_time = 9;
  edited.cells[50].kind = 7;
  edited.items[86].word_2 = 5;
  Refusals refused;
  const std::string text = decompile_train_text(edited, &refused);
  EXPECT_EQ(refused, (Refusals{"cell 40: signal_time 9, which no record writes",
                               "cell 50: kind 7, which no record writes",
                               "item 86: word_2 5, which no record writes"}));
  Refusals none;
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
  EXPECT_GE(clean, 3);
}

}  // namespace
}  // namespace scengen
