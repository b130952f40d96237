#include "output/scenario_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

TrackModel named(const std::string& train_code, const std::string& scenario_name) {
  TrackModel m;
  m.items[kRepetitionItem].text = train_code;
  m.items[kBackgroundItem].text = scenario_name;
  return m;
}

TEST(ScenarioCodes, WorkedExamplesAndTheCarriedNames) {
  const struct {
    std::string train_code, scenario_name;
    int32_t og, st;
  } cases[] = {
      // "ab1xy_z" + "aabbccddeeffgghhii"
      {"AB1", "Xy_z", 2520, 33186},
      // The filler's first 25 characters alone.
      {"", "", 2583, 34355},
      // Case does not count.
      {"ab1", "XY_Z", 2520, 33186},
      // "r31474tolvo_sarmaleonte" + "aa": 23 characters of the names count.
      {"R31474", "Tolvo_Sarmaleonte", 2405, 33348},
      // 26 characters of names: only the first 25, a..y, count and the filler
      // plays no part: og = 97 + ... + 121, st = sum of i * (96 + i).
      {"ABCDEFGHIJKLM", "nopqrstuvwxyz", 2725, 96 * 325 + 5525},
      {"abcdefghijklm", "nopqrstuvwxyZZZZ", 2725, 96 * 325 + 5525},
      // Bytes above ASCII count unsigned, and the largest sums fit.
      {std::string(25, '\xff'), "", 6375, 82875},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.train_code + "|" + c.scenario_name);
    const TrackModel m = named(c.train_code, c.scenario_name);
    EXPECT_EQ(codice_gara_og(m), c.og);
    EXPECT_EQ(codice_gara_st(m), c.st);
  }
}

TEST(ScenarioCodes, SwappingTheNamesKeepsTheSumButNotTheWeightedSum) {
  const TrackModel a = named("AB1", "Xy_z");
  const TrackModel b = named("Xy_z", "AB1");
  EXPECT_EQ(codice_gara_og(a), codice_gara_og(b));
  EXPECT_NE(codice_gara_st(a), codice_gara_st(b));
}

}  // namespace
}  // namespace scengen
