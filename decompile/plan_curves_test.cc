/*
 * Round-trips curve records through the compiler's plan drawing. drawn sizes a 2000 m model with
 * the plan enabled and draws each record from a cursor at kFirstCurveMetre. It then ends the plan
 * and copies its values. The tests read that plan back with last_cell 180 and compare the records
 * and refusals.
 */
#include "decompile/plan_curves.h"

#include <gtest/gtest.h>

#include "compiler/track_plan.h"

namespace scengen {
namespace {

// A 2000 m line's plan drawn as the compiler draws it from these records.
LinePlan drawn(const std::vector<CurveRecord>& records) {
  TrackModel model;
  model.plan_enabled = 1;
  size_model(model, 2000);
  plan_start(model);
  int64_t cursor = kFirstCurveMetre;
  for (const CurveRecord& r : records) {
    // The compiler must return 0 for every record; otherwise the expected records would not hold.
    EXPECT_EQ(plan_curve(model, &cursor, r.start, r.length, *curvature(r.keyword())), 0);
  }
  plan_end(model, &cursor);
  LinePlan plan;
  plan.last_metre = model.plan_last_metre;
  for (size_t i = 0; i < model.track_plan.size(); ++i) plan.values.push_back(model.track_plan[i]);
  return plan;
}

TEST(PlanCurves, TellsEachMetreAndJoinsEqualOnes) {
  struct Case {
    const char* what;
    std::vector<CurveRecord> in;
    std::vector<CurveRecord> expected;
  };
  // The expected records are the normalised ones. A record partly covered by the one before keeps
  // only its later metres. {0, 10} reads back as {1, 9}, because bends are read from metre 2 on,
  // and it still ends at metre 10.
  const Case cases[] = {
      {"straight", {}, {}},
      {"every class and side",
       {{100, 20, 1, false},
        {200, 20, 2, true},
        {300, 20, 3, false},
        {400, 20, 4, true},
        {500, 20, 5, false},
        {600, 20, 6, true}},
       {{100, 20, 1, false},
        {200, 20, 2, true},
        {300, 20, 3, false},
        {400, 20, 4, true},
        {500, 20, 5, false},
        {600, 20, 6, true}}},
      {"two that meet",
       {{100, 50, 4, true}, {150, 30, 6, false}},
       {{100, 50, 4, true}, {150, 30, 6, false}}},
      {"one inside the one before",
       {{100, 50, 4, true}, {120, 60, 4, false}},
       {{100, 50, 4, true}, {150, 30, 4, false}}},
      {"two of one class in a row",
       {{100, 50, 5, true}, {150, 50, 5, true}},
       {{100, 100, 5, true}}},
      {"from the start", {{0, 10, 1, false}}, {{1, 9, 1, false}}},
      // The second bends from metre 8951 on; a record starting at 8950 would
      // lie past the last position (8900), so it starts there, behind the
      // cursor, like the one it was drawn by.
      {"past the last start",
       {{8800, 150, 4, true}, {8850, 140, 4, false}},
       {{8800, 150, 4, true}, {8900, 90, 4, false}}},
      {"to the last drawn metre", {{8000, 998, 6, true}}, {{8000, 998, 6, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refusals refused;
    // A last_cell of 180 sets the last curve start at 50 * 180 - 100 = 8900.
    EXPECT_EQ(curves_from_plan(drawn(c.in), 180, &refused), c.expected);
    EXPECT_EQ(refused, Refusals{});
  }
}

TEST(PlanCurves, RefusesWhatNoStepDraws) {
  Refusals refused;
  // A bend from metre 8951 after straight metres: no record draws it.
  curves_from_plan(drawn({{8950, 40, 4, true}}), 180, &refused);
  EXPECT_EQ(refused, Refusals{"line plan, metre 8951: a bend beyond the last position a curve "
                              "record may start at"});

  refused.clear();
  LinePlan plan = drawn({{100, 50, 4, true}});
  // Coordinate 1 fills the second half of values, so this moves coordinate 1 of metre 700 off the
  // bits of every step.
  plan.values[static_cast<size_t>(plan.last_metre + 1 + 700)].value += 1e-9;
  curves_from_plan(plan, 180, &refused);
  // Later metres are predicted from the altered point and may be refused too; only the first
  // refusal is checked.
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.front(),
            "line plan, metre 700: a point that no step, straight or of any curve, gives");

  refused.clear();
  plan = drawn({});
  // Index 5 is coordinate 0 of metre 5, a metre whose tag should be double.
  plan.values[5].tag = PlanTag::kEmpty;
  EXPECT_EQ(curves_from_plan(plan, 180, &refused), std::vector<CurveRecord>{});
  EXPECT_EQ(refused, Refusals{"line plan, metre 5, coordinate 0: tag empty, where the compile "
                              "writes double"});
}

}  // namespace
}  // namespace scengen
