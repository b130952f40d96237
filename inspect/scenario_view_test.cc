#include "inspect/scenario_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "output/cell_file.h"
#include "output/compile.h"
#include "output/item_file.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

struct Decoded {
  std::vector<Cell> cells;
  std::array<Item, kItemCount> items;
  PlanPoints plan;
};

// The texts compiled, and the three files read back as a reader of the
// files would.
Decoded compile_and_read(const std::string& line, const std::string& train) {
  TrackModel model;
  model.scenario_name = "Tolvo_Sarmaleonte";
  model.train_code = "R31474";
  MemorySourceTexts texts(line, train);
  MemoryOutputs outputs;
  EXPECT_EQ(memorizza_percorso(1, model, texts, outputs).end, CompileEnd::kWritten);
  Decoded d;
  std::string err;
  EXPECT_TRUE(read_cell_array(outputs.files[OutputKind::kCellArray], &d.cells, &err)) << err;
  EXPECT_TRUE(read_item_table(outputs.files[OutputKind::kItemTable], &d.items, &err)) << err;
  EXPECT_TRUE(read_plan_points(outputs.files[OutputKind::kLinePlan], &d.plan, &err)) << err;
  return d;
}

TEST(ScenarioView, TheCarriedScenario) {
  const Decoded d = compile_and_read(crlf(line_text()), crlf(train_text()));
  ScenarioView v;
  std::string err;
  ASSERT_TRUE(view_scenario(d.cells, d.items, &v, &err)) << err;

  EXPECT_EQ(v.scenario_name, "Tolvo_Sarmaleonte");
  EXPECT_EQ(v.train_code, "R31474");
  EXPECT_EQ(v.route_length, 96000);
  EXPECT_EQ(v.cars, 3);
  EXPECT_EQ(v.braked_mass, 120);
  EXPECT_EQ(v.clock, (17 * 60 + 16) * 60 + 30);

  ASSERT_EQ(v.stations.size(), 18u);
  const StationView& second = v.stations[1];
  EXPECT_EQ(second.item, 2);
  EXPECT_EQ(second.name, "BORGO SAN VITALE");
  EXPECT_EQ(second.position, 8450);
  EXPECT_EQ(second.span_start, 8300);
  EXPECT_EQ(second.span_end, 8600);
  EXPECT_EQ(second.kind, 12);
  EXPECT_EQ(second.stop_seconds, 60);
  EXPECT_EQ(second.time, 62760);
  EXPECT_EQ(v.stations.back().name, "SARMALEONTE");
  EXPECT_EQ(v.stations.back().position, 95900);

  ASSERT_EQ(v.signals.size(), 23u);
  EXPECT_EQ(v.signals.front(), 6650);
  EXPECT_EQ(v.signals.back(), 95000);
  // "segnale, 6650, 1, 5, 1, 0, 0, 0, 0,0,0, 0" and "segnale, 84000, 2,
  // 4, 1, 0, 0, 2, 2,1,0, 0" back in their fields.
  ASSERT_EQ(v.signal_records.size(), 23u);
  EXPECT_EQ(v.signal_records[0].position, 6650);
  EXPECT_EQ(v.signal_records[0].fields, (std::array<int32_t, 10>{1, 5, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(v.signal_records[20].position, 84000);
  EXPECT_EQ(v.signal_records[20].fields, (std::array<int32_t, 10>{2, 4, 1, 0, 0, 2, 2, 1, 0, 0}));
  // No slowdowns, so no reduction marks; one pair of speed boards,
  // "indicatori_vmax, 600, 80, 80, 80, 0, , , , 0".
  EXPECT_TRUE(v.slowdowns.empty());
  EXPECT_TRUE(v.reductions.empty());
  ASSERT_EQ(v.speed_boards.size(), 1u);
  EXPECT_EQ(v.speed_boards[0].position, 600);
  EXPECT_EQ(v.speed_boards[0].fields, (std::array<int32_t, 8>{80, 80, 80, 0, 0, 0, 0, 0}));
  ASSERT_EQ(v.captions.size(), 16u);
  EXPECT_EQ(v.captions.front().position, 750);
  EXPECT_EQ(v.captions.front().text.substr(0, 11), "(Galleria )");
  EXPECT_EQ(v.captions.back().position, 81100);

  // "uno" 8450 → 3600; "due" 81200 → 95900 counting down, stored + 100.
  ASSERT_EQ(v.chainage_changes.size(), 2u);
  EXPECT_EQ(v.chainage_changes[0].position, 8450);
  EXPECT_EQ(v.chainage_changes[0].chainage, 3600);
  EXPECT_FALSE(v.chainage_changes[0].counts_down);
  EXPECT_EQ(v.chainage_changes[1].position, 81200);
  EXPECT_EQ(v.chainage_changes[1].chainage, 96000);
  EXPECT_TRUE(v.chainage_changes[1].counts_down);

  // One point every 50 m: 1921 for 96 km. Level to 700 m, then 13 per mille
  // over cells 14 to 164: 151 × 50 m × 0.013 = 98.15 m at 8250 m.
  ASSERT_EQ(v.altitude.size(), 1921u);
  EXPECT_DOUBLE_EQ(v.altitude[14], 0);
  EXPECT_NEAR(v.altitude[165], 98.15, 1e-9);
  EXPECT_EQ(v.steepest_climb.per_mille, 27);
  EXPECT_EQ(v.steepest_fall.per_mille, -23);

  ASSERT_EQ(v.speeds.size(), 1u);
  EXPECT_EQ(v.speeds[0].start, 0);
  EXPECT_EQ(v.speeds[0].km_h, 80);

  // "montagna, 800, 2050, 12": type 2 over cells 16 to 40, with markers
  // in the 4th, 8th … cell: 19, 23, 27, 31, 35 and 39.
  ASSERT_FALSE(v.mountains.empty());
  EXPECT_EQ(v.mountains[0].start, 800);
  EXPECT_EQ(v.mountains[0].end, 2050);
  EXPECT_EQ(v.mountains[0].type, 2);
  EXPECT_EQ(v.mountains[0].markers, 6);

  EXPECT_EQ(v.kind_counts[kSignal], 23);
  EXPECT_EQ(v.kind_counts[kStationStop], 11);
  EXPECT_EQ(v.kind_counts[kCaption], 16);

  // "curvas4, 800, 400": metres 801 to 1200 turn counter-clockwise by 0.001.
  const std::vector<CurveView> curves = curves_of(d.plan, v.route_length);
  ASSERT_FALSE(curves.empty());
  EXPECT_EQ(curves[0].start, 800);
  EXPECT_EQ(curves[0].end, 1200);
  EXPECT_DOUBLE_EQ(curves[0].curvature, -0.001);
}

// Curves come back from the plan as the records drew them: side, class and
// extent; two records that join with the same curvature read as one curve.
TEST(ScenarioView, CurvesFromThePlan) {
  const std::string line = crlf({"[generale]", "lunghezza percorso, 20000", "[curve]",
                                 "curvas4, 1000, 500", "curvad1, 3000, 200", "curvad6, 3200, 100",
                                 "curvad6, 3300, 100", "curvas2, 9000, 1000", "[fine]"});
  const Decoded d = compile_and_read(line, crlf({"[generale]", "[fine]"}));
  const std::vector<CurveView> curves = curves_of(d.plan, 20000);
  const struct {
    int32_t start, end;
    double curvature;
  } expected[] = {
      {1000, 1500, -0.001}, {3000, 3200, 0.0001}, {3200, 3400, 0.003}, {9000, 10000, -0.0002}};
  ASSERT_EQ(curves.size(), std::size(expected));
  for (size_t i = 0; i < curves.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(curves[i].start, expected[i].start);
    EXPECT_EQ(curves[i].end, expected[i].end);
    EXPECT_DOUBLE_EQ(curves[i].curvature, expected[i].curvature);
  }
  // Only the metres asked for.
  EXPECT_EQ(curves_of(d.plan, 3100).size(), 2u);
  EXPECT_EQ(curves_of(d.plan, 3100).back().end, 3100);
}

// What a train text's slowdowns and reductions and a line text's speed
// boards and mountains leave in the cells, read back as their records.
TEST(ScenarioView, SlowdownsReductionsBoardsAndMarkers) {
  const std::string line = crlf({"[generale]", "lunghezza percorso, 6000", "[montagne]",
                                 "montagna, 100, 400, 2", "montagna, 4000, 4800, 11", "[cartelli]",
                                 "indicatori_vmax, 400, 60, 50, 40, 1, 10, , , 2", "[fine]"});
  const std::string train = crlf(
      {"[generale]", "velocita, 0, 100", "[rallentamenti]", "rallentamento, 3000, 30, 400, 1, 1, 2",
       "rallentamento, 5000, 120, 200, 0, 0, 0", "abbattimento, 1000, 60", "abbattimento, 5600, 0",
       "[segnali]", "segnale, 2000, 2, 3, 1, 0, 1, 2, 1,0,0, 50", "[fine]"});
  const Decoded d = compile_and_read(line, train);
  ScenarioView v;
  std::string err;
  ASSERT_TRUE(view_scenario(d.cells, d.items, &v, &err)) << err;

  // The first with its warning board 1200 m before and its four approach
  // cells before that; the second without approach cells.
  ASSERT_EQ(v.slowdowns.size(), 2u);
  const SlowdownView& first = v.slowdowns[0];
  EXPECT_EQ(first.start, 3000);
  EXPECT_EQ(first.end, 3400);
  EXPECT_TRUE(first.has_end);
  EXPECT_EQ(first.speed, 30);
  EXPECT_EQ(first.d_v, 2);
  EXPECT_EQ(first.f_tt, 1);
  EXPECT_TRUE(first.has_warning);
  EXPECT_EQ(first.warning, 1800);
  EXPECT_EQ(first.approach, (std::vector<int32_t>{1750, 1700, 1650, 1600}));
  const SlowdownView& second = v.slowdowns[1];
  EXPECT_EQ(second.start, 5000);
  EXPECT_EQ(second.end, 5200);
  EXPECT_EQ(second.speed, 120);
  EXPECT_EQ(second.d_v, 0);
  EXPECT_EQ(second.warning, 3800);
  EXPECT_TRUE(second.approach.empty());

  // The two records' marks (60 at 1000 m, one without value at 5600 m) and
  // the compiler's, 180: three before each start, one stepping through
  // the slow one (cell 68, beside its end), the last on a mountain marker.
  const struct {
    int32_t position;
    bool has_value;
    int value;
  } marks[] = {{1000, true, 60},  {2150, true, 180}, {2500, true, 180},
               {2800, true, 180}, {3400, true, 180}, {4150, true, 180},
               {4500, true, 180}, {4800, true, 180}, {5600, false, 0}};
  ASSERT_EQ(v.reductions.size(), std::size(marks));
  for (size_t i = 0; i < std::size(marks); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.reductions[i].position, marks[i].position);
    EXPECT_EQ(v.reductions[i].has_value, marks[i].has_value);
    EXPECT_EQ(v.reductions[i].value, marks[i].value);
  }

  // vad 10 is 2 in value_a: 1202.
  ASSERT_EQ(v.speed_boards.size(), 1u);
  EXPECT_EQ(v.speed_boards[0].position, 400);
  EXPECT_EQ(v.speed_boards[0].fields, (std::array<int32_t, 8>{60, 50, 40, 1, 10, 0, 0, 2}));

  // tempo 50 is kept as 101 for an sx 2 signal.
  ASSERT_EQ(v.signal_records.size(), 1u);
  EXPECT_EQ(v.signal_records[0].position, 2000);
  EXPECT_EQ(v.signal_records[0].fields, (std::array<int32_t, 10>{2, 3, 1, 0, 1, 2, 1, 0, 0, 101}));

  // Type 2 without markers; tipo 11 is type 1 with markers in cells 83, 87,
  // 91 and 95, the first of which became a reduction mark.
  ASSERT_EQ(v.mountains.size(), 2u);
  EXPECT_EQ(v.mountains[0].start, 100);
  EXPECT_EQ(v.mountains[0].end, 400);
  EXPECT_EQ(v.mountains[0].type, 2);
  EXPECT_EQ(v.mountains[0].markers, 0);
  EXPECT_EQ(v.mountains[1].start, 4000);
  EXPECT_EQ(v.mountains[1].end, 4800);
  EXPECT_EQ(v.mountains[1].type, 1);
  EXPECT_EQ(v.mountains[1].markers, 3);
}

// Cell words of any value read back as the fields that give them, with the
// digits d1..d3 and dx, and the speeds vad..vcd, in their kept ranges; the
// names are the record table's.
TEST(ScenarioView, CellWordsReadBackIntoRecordFields) {
  std::array<Item, kItemCount> items{};
  const struct {
    std::array<int16_t, 4> words;
    uint8_t signal_time;
    std::array<int32_t, 10> signal;
    std::array<int32_t, 8> board;
  } cases[] = {
      {{50, 10, 0, 3}, 0, {1, 5, 1, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 50, 50, 0, 3}},
      {{31, 10, 0, 18}, 101, {2, 3, 1, 0, 1, 2, 1, 0, 0, 101}, {1, 0, 0, 1, 55, 50, 0, 8}},
      {{-1, 0, 0, -1}, 0, {3, -1, 0, 0, -1, 0, 9, 0, 0, 0}, {-1, 0, 0, -1, 95, 0, 0, 9}},
      {{32767, -32768, 0, 32767},
       255,
       {2, 3276, -3277, 0, 3276, 1, 7, 2, 0, 255},
       {1638, -1639, 0, 3276, 35, 60, 0, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    std::vector<Cell> cells(141);  // a route of 0 m
    for (const size_t i : {10, 20}) {
      cells[i].kind = i == 10 ? kSignal : kSpeedIndicator;
      cells[i].value_a = c.words[0];
      cells[i].value_b = c.words[1];
      cells[i].value_c = c.words[2];
      cells[i].value_d = c.words[3];
      cells[i].signal_time = c.signal_time;
    }
    ScenarioView v;
    std::string err;
    ASSERT_TRUE(view_scenario(cells, items, &v, &err)) << err;
    ASSERT_EQ(v.signal_records.size(), 1u);
    EXPECT_EQ(v.signal_records[0].position, 450);
    EXPECT_EQ(v.signal_records[0].fields, c.signal);
    ASSERT_EQ(v.speed_boards.size(), 1u);
    EXPECT_EQ(v.speed_boards[0].position, 950);
    EXPECT_EQ(v.speed_boards[0].fields, c.board);
  }

  std::string names;
  for (const ReadBackField& f : signal_fields(SignalView{})) names += std::string(f.name) + " ";
  EXPECT_EQ(names, "sx s1 s2 s3 rapp dx d1 d2 d3 tempo ");
  names.clear();
  for (const ReadBackField& f : speed_board_fields(SpeedBoardView{}))
    names += std::string(f.name) + " ";
  EXPECT_EQ(names, "vas vbs vcs strisces vad vbd vcd strisced ");
}

// A slowdown ends at the next slowdown end after its start, as the train
// meets it; a warning board or approach cell counts only where the start's
// record puts it.
TEST(ScenarioView, SlowdownsAreToldByTheirStartCells) {
  std::array<Item, kItemCount> items{};
  std::vector<Cell> cells(141);
  auto put = [&](size_t i, uint8_t kind, int16_t a) {
    cells[i].kind = kind;
    cells[i].value_a = a;
  };
  put(40, kSlowdownStart, 60);  // its end in cell 50: the second start shares it
  put(45, kSlowdownStart, 40);
  put(50, kSlowdownEnd, 60);
  put(16, kSlowdownWarning, 60);  // 24 before 40
  put(21, kSlowdownWarning, 40);  // 24 before 45
  put(15, kSlowdownApproach, 1);  // 25 before 40: order 1
  put(14, kSlowdownApproach, 3);  // order 2 expected, so not 40's
  put(120, kSlowdownStart, 20);   // nothing after it
  put(96, kSlowdownApproach, 1);  // where its warning board would be: no board
  ScenarioView v;
  std::string err;
  ASSERT_TRUE(view_scenario(cells, items, &v, &err)) << err;
  ASSERT_EQ(v.slowdowns.size(), 3u);
  EXPECT_EQ(v.slowdowns[0].start, 1950);
  EXPECT_EQ(v.slowdowns[0].end, 2450);
  EXPECT_EQ(v.slowdowns[0].warning, 750);
  EXPECT_EQ(v.slowdowns[0].approach, (std::vector<int32_t>{700}));
  EXPECT_EQ(v.slowdowns[1].start, 2200);
  EXPECT_EQ(v.slowdowns[1].end, 2450);
  EXPECT_EQ(v.slowdowns[1].speed, 40);
  EXPECT_EQ(v.slowdowns[1].warning, 1000);
  EXPECT_TRUE(v.slowdowns[1].approach.empty());
  EXPECT_EQ(v.slowdowns[2].start, 5950);
  EXPECT_FALSE(v.slowdowns[2].has_end);
  EXPECT_EQ(v.slowdowns[2].end, 5950);
  EXPECT_FALSE(v.slowdowns[2].has_warning);
}

TEST(ScenarioView, FilesOfTwoCompilesAreRefused) {
  const Decoded d = compile_and_read(crlf({"[generale]", "lunghezza percorso, 3000", "[fine]"}),
                                     crlf({"[generale]", "[fine]"}));
  ScenarioView v;
  std::string err;
  ASSERT_TRUE(view_scenario(d.cells, d.items, &v, &err)) << err;
  EXPECT_TRUE(v.stations.empty());
  EXPECT_EQ(v.altitude.size(), 61u);

  std::array<Item, kItemCount> items = d.items;
  items[kGeneralItem].number_2 = 3050;
  EXPECT_FALSE(view_scenario(d.cells, items, &v, &err));
  EXPECT_EQ(err,
            "the cell file has 201 cells, and a route of 3050 m has 202: the two files are not "
            "of one compile");
  items[kGeneralItem].number_2 = -50;
  EXPECT_FALSE(view_scenario(d.cells, items, &v, &err));
  EXPECT_EQ(err, "the item file gives a route length of -50 m, outside 0 to 1000000");
}

}  // namespace
}  // namespace scengen
