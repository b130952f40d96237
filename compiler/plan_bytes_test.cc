#include "compiler/plan_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace scengen {
namespace {

// A plan of metres 0..5 drawn in full: metres 2 and 3 are doubles, 4 and 5
// stay empty.
TrackPlan drawn_plan() {
  TrackPlan plan;
  plan.reset(5);
  plan.start();
  plan.append(0.5, 2.0);
  plan.append(-0.0, 3.0);
  return plan;
}

TEST(PlanBytes, TheBytesAreTheFilesByteForByte) {
  const TrackPlan plan = drawn_plan();
  ASSERT_TRUE(plan.complete());
  EXPECT_EQ(plan.size(), 12u);
  EXPECT_EQ(plan.bytes(),
            std::string(
                // coordinate 0: 10 * 5 - 18 = 32 bytes
                "\x02\x00\x00\x00"                          // metre 0: tag 2, i16 0
                "\x02\x00\x00\x00"                          // metre 1: tag 2, i16 0
                "\x05\x00\x00\x00\x00\x00\x00\x00\xE0\x3F"  // metre 2: tag 5, f64 0.5
                "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x80"  // metre 3: f64 -0.0, sign kept
                "\x00\x00"                                  // metre 4: tag 0 alone
                "\x00\x00"                                  // metre 5: tag 0 alone
                // coordinate 1
                "\x02\x00\x00\x00"                          // metre 0: i16 0
                "\x02\x00\x01\x00"                          // metre 1: i16 1
                "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x40"  // metre 2: f64 2.0
                "\x05\x00\x00\x00\x00\x00\x00\x00\x08\x40"  // metre 3: f64 3.0
                "\x00\x00"
                "\x00\x00",
                64));
  // Runs of metres where the file has them; the last drawn metre brings the
  // empty tags that close its coordinate.
  EXPECT_EQ(plan.metres_bytes(0, 0, 4), plan.bytes().substr(0, 32));
  EXPECT_EQ(plan.metres_bytes(1, 2, 3), plan.bytes().substr(40, 10));
  EXPECT_EQ(plan.metres_bytes(1, 3, 4), plan.bytes().substr(50, 14));
  EXPECT_EQ(plan.metres_bytes(1, 3, 3), "");
}

TEST(PlanBytes, ElementsReadBackInFileOrder) {
  const TrackPlan plan = drawn_plan();
  const struct {
    size_t index;
    PlanValue value;
  } cases[] = {
      {0, {PlanTag::kInt16, 0}},
      {1, {PlanTag::kInt16, 0}},
      {2, {PlanTag::kDouble, 0.5}},
      {3, {PlanTag::kDouble, 0}},
      {4, {}},
      {5, {}},
      {6, {PlanTag::kInt16, 0}},
      {7, {PlanTag::kInt16, 1}},
      {8, {PlanTag::kDouble, 2}},
      {9, {PlanTag::kDouble, 3}},
      {10, {}},
      {11, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(plan[c.index], c.value);
  }
  EXPECT_TRUE(std::signbit(plan.at(3, 0).value));
  EXPECT_EQ(plan.coordinate(1, 1), 1.0);
  EXPECT_EQ(plan.coordinate(3, 1), 3.0);
}

TEST(PlanBytes, APlanCutShortHoldsItsDrawnMetres) {
  TrackPlan plan;
  plan.reset(5);
  EXPECT_EQ(plan.drawn(), 0);
  EXPECT_EQ(plan.drawn_bytes(0), "");
  EXPECT_EQ(plan.at(0, 0), PlanValue{});
  EXPECT_FALSE(plan.complete());

  plan.start();
  plan.append(0.5, 2.0);
  EXPECT_EQ(plan.drawn(), 3);
  EXPECT_FALSE(plan.complete());
  EXPECT_EQ(plan.at(3, 0), PlanValue{});
  EXPECT_EQ(plan.drawn_bytes(0), std::string("\x02\x00\x00\x00\x02\x00\x00\x00"
                                             "\x05\x00\x00\x00\x00\x00\x00\x00\xE0\x3F",
                                             18));
  EXPECT_EQ(plan.drawn_bytes(1), std::string("\x02\x00\x00\x00\x02\x00\x01\x00"
                                             "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x40",
                                             18));

  // A copy holds the same metres, and draws on alone.
  TrackPlan copy = plan;
  copy.append(1.0, 3.0);
  EXPECT_EQ(copy.drawn(), 4);
  EXPECT_EQ(copy.at(2, 1), (PlanValue{PlanTag::kDouble, 2}));
  EXPECT_EQ(plan.drawn(), 3);
  copy = TrackPlan();
  EXPECT_TRUE(copy.empty());

  // Started again, nothing after metre 1 is left of the first drawing.
  plan.start();
  EXPECT_EQ(plan.at(2, 0), PlanValue{});
  plan.clear();
  EXPECT_TRUE(plan.empty());
  EXPECT_EQ(plan.size(), 0u);
}

// The longest line's plan is 20 MB: a buffer of that size, mapped in huge
// pages where the system offers them, holds every byte written to it.
TEST(PlanBytes, TheLongestPlanHoldsItsLastMetre) {
  TrackPlan plan;
  plan.reset(1007000);
  EXPECT_EQ(plan.bytes().size(), 20139964u);
  plan.start();
  for (int64_t m = 2; m <= 1006998; ++m) plan.append(static_cast<double>(m), -1.0);
  ASSERT_TRUE(plan.complete());
  EXPECT_EQ(plan.at(1006998, 0), (PlanValue{PlanTag::kDouble, 1006998}));
  EXPECT_EQ(plan.at(1006998, 1), (PlanValue{PlanTag::kDouble, -1}));
  // The last metre drawn of coordinate 1, then the two empty metres.
  EXPECT_EQ(plan.bytes().substr(plan.bytes().size() - 14),
            std::string("\x05\x00"                          // tag 5
                        "\x00\x00\x00\x00\x00\x00\xF0\xBF"  // f64 -1.0
                        "\x00\x00\x00\x00",                 // metres M-1 and M
                        14));
}

}  // namespace
}  // namespace scengen
