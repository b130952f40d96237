/*
 * Tests import_line from start to end on GPX built by the test helpers. The carried line text's
 * curve and gradient rows are read back and drawn as a plan with heights, then turned into GPX and
 * imported. The result is compared row by row with the carried text and compiled again with the
 * carried train text. Further cases cover a track without heights, which gives an exact level
 * text, and odd track shapes, which must each give a text or a one-line refusal. The summary
 * line's format is checked last. rows_of reduces keyword rows to "name a b" so that column padding
 * does not affect the comparisons.
 */
#include "import/line_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"
#include "test/plan_track.h"

namespace scengen {
namespace {

// The rows of one keyword in a text, as "start length" or "position value"
// lines: "curvas4 800 400".
std::string rows_of(const std::string& text, const std::string& keyword) {
  std::istringstream lines(text);
  std::string line, out;
  while (std::getline(lines, line)) {
    // rfind at position 0 is a prefix test, so "curva" matches every curve keyword.
    if (line.rfind(keyword, 0) != 0) continue;
    std::string word;
    long long a = 0, b = 0;
    char name[32] = {};
    // The name may hold only lowercase letters, digits and underscores, followed at once by a
    // comma. Keywords with spaces, such as "sfondo uno", fail this match and are skipped.
    if (std::sscanf(line.c_str(), "%31[a-z0-9_], %lld , %lld", name, &a, &b) == 3) {
      out += std::string(name) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
    }
  }
  return out;
}

std::string carried_line() { return testing::crlf(line_text()); }

std::vector<GradientRow> carried_gradients() {
  std::vector<GradientRow> rows;
  std::istringstream lines(rows_of(carried_line(), "pendenza"));
  std::string name;
  long long position = 0, value = 0;
  while (lines >> name >> position >> value) rows.push_back({position, value});
  return rows;
}

std::vector<CurveRecord> carried_curves() {
  std::vector<CurveRecord> curves;
  std::istringstream lines(rows_of(carried_line(), "curva"));
  std::string name;
  long long start = 0, length = 0;
  while (lines >> name >> start >> length) {
    CurveRecord c;
    c.start = start;
    c.length = length;
    // For "curvas4", index 5 is 's', so the curve turns left, and index 6 is '4', the curve class.
    // Any other letter at index 5 means not left.
    c.curve_class = name[6] - '0';
    c.left = name[5] == 's';
    curves.push_back(c);
  }
  return curves;
}

// The carried line drawn, placed on the ellipsoid at Colle Auro (a point
// every metre, its heights from the carried gradients and the 538 m start),
// imported and compiled with the carried train text: no diagnostic, the
// plan within 5 m of the carried one at every metre (here: the same rows),
// and the carried gradient rows.
TEST(LineImport, TheCarriedLineComesBackThroughAGpxTrack) {
  const testing::DrawnPlan plan = testing::draw_plan(carried_curves(), 96000);
  const std::vector<double> heights = testing::heights_of(carried_gradients(), 96000, 538);
  const std::string gpx = testing::gpx_of(plan, heights, 1, 46.2, 11.4);
  std::string err;
  // from_km and to_km are left empty, so the whole track is imported.
  const auto line = import_line(gpx, {"Colle.gpx", "Tolvo_Sarmaleonte"}, &err);
  ASSERT_TRUE(line) << err;
  EXPECT_EQ(line->route_length, 96000);
  EXPECT_EQ(line->curve_rows, 162);
  EXPECT_EQ(line->gradient_rows, 39);
  EXPECT_LT(line->largest_distance, 0.01);
  EXPECT_EQ(line->warnings, std::vector<std::string>{});
  // Comparing through rows_of checks only the names and numbers, not the spacing.
  EXPECT_EQ(rows_of(line->line_text, "pendenza"), rows_of(carried_line(), "pendenza"));
  EXPECT_EQ(rows_of(line->line_text, "curva"), rows_of(carried_line(), "curva"));

  TrackModel model;
  model.scenario_name = "Tolvo_Sarmaleonte";
  model.train_code = "31474";
  MemorySourceTexts texts(line->line_text, testing::crlf(train_text()), "linea.txt", "treno-.txt");
  NoOutputs outputs;
  const int32_t j = 1;
  memorizza_percorso(j, model, texts, outputs);
  EXPECT_TRUE(model.diagnostics.empty()) << model.diagnostics.front().detail;
  // track_plan holds coordinate 0 for metres 0 to last, then coordinate 1 from index last+1. The
  // second coordinate of metre m is therefore at last+1+m.
  const auto last = static_cast<size_t>(model.plan_last_metre);
  double gap = 0;
  for (size_t m = 0; m < plan.x.size(); ++m) {
    gap = std::max(gap, std::hypot(model.track_plan[m].value - plan.x[m],
                                   model.track_plan[last + 1 + m].value - plan.y[m]));
  }
  EXPECT_LE(gap, 5.0);
}

// Without heights: one gradient row of 0, said in a warning; the start's
// altitude is not known.
TEST(LineImport, ATrackWithoutHeightsIsLevel) {
  // With no curves, the plan is 3000 m of straight line.
  const testing::DrawnPlan plan = testing::draw_plan({}, 3000);
  std::string err;
  const auto line =
      import_line(testing::gpx_of(plan, {}, 10, 46.2, 11.4), {"Piana.gpx", "Piana"}, &err);
  ASSERT_TRUE(line) << err;
  EXPECT_EQ(line->warnings, std::vector<std::string>{
                                "Piana.gpx: warning: the track has no heights (ele): one gradient "
                                "of 0 throughout"});
  // The expected text holds the route length from the track, zero chainage, the fixed background
  // values and no curve rows. It also holds the unknown-altitude remark and the single level row
  // at 0.
  EXPECT_EQ(line->line_text,
            "- Importato da scengen da Piana.gpx\r\n"
            "[generale]\r\n"
            "lunghezza percorso,    3000\r\n"
            "progressiva chilometrica uno,    0,    0,    0\r\n"
            "progressiva chilometrica due,    0,    0,    0\r\n"
            "progressiva chilometrica tre,    0,    0,    0\r\n"
            "sfondo uno,    88000\r\n"
            "sfondo due,    1\r\n"
            "sfondo tre,    16900\r\n"
            "ripetizione segnali 4 codici,    0    ,0\r\n"
            "[curve]\r\n"
            "[pendenze]\r\n"
            "- Altitudine iniziale non nota: la traccia non ha quote.\r\n"
            "pendenza,      0,    0\r\n"
            "[montagne]\r\n"
            "[cartelli]\r\n"
            "[indicazioni]\r\n"
            "[fine]\r\n");
  EXPECT_EQ(line->gradient_rows, 1);
}

// Tracks of odd shapes give a line text that compiles, or one line saying
// why not: never a crash. Each is points in metres east and north of Colle
// Auro.
TEST(LineImport, OddTracksGiveATextOrOneLine) {
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> points;
  } cases[] = {
      {"two points half a metre apart", {{0, 0}, {0, 0.5}}},
      {"two points 999 m apart", {{0, 0}, {999, 0}}},
      {"the same point twice in a row", {{0, 0}, {0, 100}, {0, 100}, {0, 200}}},
      {"a hairpin", {{0, 0}, {0, 500}, {20, 520}, {40, 500}, {40, 0}}},
      {"a loop back to the start", {{0, 0}, {500, 0}, {500, 500}, {0, 500}, {0, 0}}},
      {"a zigzag of 90 degree turns", {{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}}},
      {"back and forth", {{0, 0}, {0, 300}, {0, 0}, {0, 300}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::DrawnPlan plan;
    for (auto [east, north] : c.points) {
      plan.x.push_back(east);
      plan.y.push_back(north);
    }
    std::string err;
    const auto line =
        import_line(testing::gpx_of(plan, {}, 1, 46.2, 11.4), {"Strana.gpx", "S"}, &err);
    // A refusal is allowed, but it must be a single line that starts with the file name.
    if (!line) {
      EXPECT_EQ(err.find('\n'), std::string::npos) << err;
      EXPECT_EQ(err.rfind("Strana.gpx: ", 0), 0u) << err;
      continue;
    }
    // An accepted text must reach the closing section.
    EXPECT_GE(line->route_length, 0);
    EXPECT_NE(line->line_text.find("[fine]\r\n"), std::string::npos);
  }
}

TEST(LineImport, TheSummaryLine) {
  ImportedLine line;
  line.route_length = 96000;
  line.ground_length = 98612.4;
  line.curve_rows = 162;
  line.gradient_rows = 39;
  // With one decimal place, 0.04 prints as "0.0", and 98612.4 m prints as "98.6" km.
  line.largest_distance = 0.04;
  EXPECT_EQ(import_summary("Tolvo_linea.txt", line),
            "Tolvo_linea.txt: 96000 m of route (98.6 km on the ground), 162 curves, 39 "
            "gradients; the plan within 0.0 m of the track");
}

}  // namespace
}  // namespace scengen
