#include "watch/burst.h"

#include <gtest/gtest.h>

#include <vector>

namespace scengen {
namespace {

using Ms = std::chrono::milliseconds;

// Events at the given times (ms from 0): the times a compile is taken when
// the loop wakes at each due time.
std::vector<int> compiles_for(const std::vector<int>& events) {
  const Burst::Clock::time_point zero{};
  Burst burst;
  std::vector<int> taken;
  for (size_t i = 0; i <= events.size(); ++i) {
    // Before each event, and at the end, the loop wakes when it is due.
    while (burst.due() && (i == events.size() || *burst.due() <= zero + Ms(events[i]))) {
      const auto when = *burst.due();
      EXPECT_FALSE(burst.take(when - Ms(1)));
      EXPECT_TRUE(burst.take(when));
      taken.push_back(static_cast<int>(std::chrono::duration_cast<Ms>(when - zero).count()));
    }
    if (i < events.size()) burst.note(zero + Ms(events[i]));
  }
  return taken;
}

TEST(Burst, QuietAfterTheLastEventOrTheLongestWaitAfterTheFirst) {
  struct Case {
    const char* what;
    std::vector<int> events;
    std::vector<int> compiles;
  };
  const Case cases[] = {
      {"one event", {0}, {20}},
      {"a burst within the quiet time", {0, 5, 10, 29}, {49}},
      {"two bursts", {0, 5, 100, 110}, {25, 130}},
      {"a stream that never pauses",
       {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270},
       {250, 290}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(compiles_for(c.events), c.compiles);
  }
  Burst idle;
  EXPECT_FALSE(idle.due());
  EXPECT_FALSE(idle.take(Burst::Clock::now()));
}

}  // namespace
}  // namespace scengen
