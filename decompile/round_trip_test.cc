// Both texts given back from compiled files and compiled again: the same
// three files, byte for byte. The carried scenario, the tiny one, the
// 1,000,000 m line, and generated pairs of texts with records of every
// kind. (Every compile seed of the fuzzers goes round too, through the
// fuzz checks' tests.)

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/max_line.h"
#include "decompile/line_text.h"
#include "decompile/train_text.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/compiled_scenario_of.h"
#include "test/generated_texts.h"
#include "test/tiny_scenario.h"

namespace scengen {
namespace {

using testing::compile_in_memory;
using testing::CompiledInMemory;
using testing::crlf;

struct RoundTrip {
  bool compiled = false;  // the first compile was clean
  Refusals refused;
  std::string line, train;  // the texts given back
  bool same = false;        // they compile to the first compile's files
};

RoundTrip round_trip(const std::string& line, const std::string& train, bool plan) {
  RoundTrip t;
  const CompiledInMemory first = compile_in_memory(line, train, plan);
  t.compiled = first.clean;
  if (!t.compiled) return t;
  t.line = decompile_line_text(first.scenario, &t.refused);
  t.train = decompile_train_text(first.scenario, &t.refused);
  t.same = compile_in_memory(t.line, t.train, plan).files == first.files;
  return t;
}

void expect_round_trip(const std::string& line, const std::string& train, bool plan) {
  const RoundTrip t = round_trip(line, train, plan);
  ASSERT_TRUE(t.compiled);
  EXPECT_EQ(t.refused, Refusals{});
  EXPECT_TRUE(t.same) << t.line << t.train;
}

TEST(DecompileRoundTrip, TheCarriedTinyAndLongestScenarios) {
  const struct {
    const char* name;
    std::string line, train;
    bool plan;
  } cases[] = {
      {"carried", crlf(line_text()), crlf(train_text()), true},
      {"carried without plan", crlf(line_text()), crlf(train_text()), false},
      {"tiny", crlf(testing::kTinyLine), crlf(testing::kTinyTrain), true},
      {"1,000,000 m", bench::max_line_text(), bench::max_train_text(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_round_trip(c.line, c.train, c.plan);
  }
}

// A generated train text over a 30000 m line, then a generated line text of
// that length whose captions and boards keep off the train's marks but for
// its stop cells now and then.
TEST(DecompileRoundTrip, GeneratedPairsOfTexts) {
  const std::string plain = crlf({"[generale]", "lunghezza percorso, 30000", "[fine]"});
  testing::TrainTexts trains(20261213);
  int clean = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const std::string train = trains.next_text();
    const CompiledInMemory alone = compile_in_memory(plain, train, false);
    if (!alone.clean) continue;
    std::vector<int64_t> stops, occupied;
    for (size_t i = 0; i < alone.scenario.cells.size(); ++i) {
      const uint8_t kind = alone.scenario.cells[i].kind;
      if (kind == kStationStop) stops.push_back(static_cast<int64_t>(i));
      if (kind != kPlain && kind != kStationStop) occupied.push_back(static_cast<int64_t>(i));
    }
    const std::string line = testing::generated_line(seed, stops, occupied, 30000);
    const RoundTrip t = round_trip(line, train, seed % 5 != 0);
    if (!t.compiled) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    ++clean;
    ASSERT_EQ(t.refused, Refusals{}) << line << train;
    ASSERT_TRUE(t.same) << line << train << "given back:\n" << t.line << t.train;
  }
  RecordProperty("round_trips", clean);
  EXPECT_GE(clean, 150);
}

// Whatever two files the readers let through, of one route length: both
// texts come back, ended as texts are, with what no record writes refused,
// and nothing reaches outside what was read.
TEST(DecompileRoundTrip, AnyFilesOfOneLengthGiveTextsOrRefusals) {
  static constexpr uint8_t kKinds[] = {kPlain,
                                       kSignal,
                                       kSlowdownEnd,
                                       kSlowdownStart,
                                       kSlowdownWarning,
                                       kSlowdownApproach,
                                       kSpeedIndicator,
                                       kStationStop,
                                       kMountainMarker,
                                       kReductionMark,
                                       kReductionMarkWithoutValue,
                                       kCaption};
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int64_t lo, int64_t hi) {
      return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    auto word = [&] {
      return static_cast<int16_t>(pick(0, 2) ? pick(-200, 200) : pick(-32768, 32767));
    };
    CompiledScenario s;
    const int64_t length = seed < 4 ? 0 : pick(0, 20000);
    s.items[84].number_2 = static_cast<int32_t>(length);
    s.cells.resize(static_cast<size_t>(round_even(static_cast<double>(length + 7000) / 50) + 1));
    for (Cell& c : s.cells) {
      c.kind = pick(0, 3) == 0 ? kKinds[pick(0, 11)] : uint8_t{kPlain};
      c.value_a = word(), c.value_b = word(), c.value_c = word(), c.value_d = word();
      c.signal_time = static_cast<uint8_t>(pick(0, 255));
      c.approach_mark = static_cast<uint8_t>(pick(0, 4) == 0 ? pick(0, 255) : 0);
      c.mountain_type = static_cast<uint8_t>(pick(0, 5) == 0 ? pick(0, 255) : 0);
      c.speed_limit = static_cast<uint8_t>(pick(0, 255));
      c.gradient = static_cast<uint8_t>(pick(0, 255));
      c.adhesion = static_cast<uint8_t>(pick(0, 255));
    }
    for (size_t i = 1; i < s.items.size(); ++i) {
      if (i == 84) continue;
      Item& item = s.items[i];
      if (pick(0, 2) == 0) continue;
      item.kind = static_cast<uint8_t>(pick(0, 255));
      item.number_1 = static_cast<int32_t>(pick(INT32_MIN, INT32_MAX));
      item.number_2 = static_cast<int32_t>(pick(-100000, 100000));
      item.number_3 = static_cast<int32_t>(pick(-100000, 100000));
      item.number_4 = static_cast<int32_t>(pick(INT32_MIN, INT32_MAX));
      item.word_1 = word(), item.word_3 = word(), item.word_4 = word(), item.word_5 = word();
      item.byte_3 = static_cast<uint8_t>(pick(0, 255));
      for (int64_t n = pick(0, 12); n > 0; --n) item.text += static_cast<char>(pick(0, 255));
    }
    Refusals refused;
    const std::string line = decompile_line_text(s, &refused);
    const std::string train = decompile_train_text(s, &refused);
    for (const std::string* text : {&line, &train}) {
      ASSERT_GE(text->size(), 8u);
      EXPECT_EQ(text->substr(text->size() - 8), "[fine]\r\n");
    }
    for (const std::string& r : refused) EXPECT_EQ(r.find('\n'), std::string::npos) << r;
  }
}

}  // namespace
}  // namespace scengen
