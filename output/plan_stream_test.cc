#include "output/plan_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/line_plan_file.h"
#include "test/parse_texts.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::crlf;
using testing::list_dir;
using testing::read_file;
using testing::TempDir;

// Plans of 4 MB or more are followed (routes of 200 km and longer). A plan
// of metres 0..M drawn by hand, one metre at a time, so that the
// stream hears of it at every kPlanNewsEvery metres.
void draw(TrackPlan& plan, int64_t up_to) {
  plan.start();
  for (int64_t m = 2; m <= up_to; ++m) plan.append(0.5 * static_cast<double>(m), -1.0);
}

// A plan of metres 0..last_metre that `stream` follows, drawn up to `up_to`.
void follow_and_draw(TrackPlan& plan, PlanStream& stream, int64_t last_metre, int64_t up_to) {
  plan.listen(&stream);
  plan.reset(last_metre);
  draw(plan, up_to);
}

TEST(PlanStream, APlanDrawnInFullIsItsFileRenamedIntoPlace) {
#ifdef _WIN32
  GTEST_SKIP() << "the plan is not streamed on Windows: it is written after the compile";
#endif
  const TempDir dir;
  const std::filesystem::path target = dir / "Prova_linea.dat";
  PlanStream stream(target);
  TrackPlan plan;
  follow_and_draw(plan, stream, 300000, 299998);
  ASSERT_TRUE(plan.complete());
  ASSERT_TRUE(stream.commit(plan));
  plan.listen(nullptr);
  EXPECT_EQ(read_file(target), plan.bytes());
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"Prova_linea.dat"});
}

// A plan under 4 MB is written after the compile, in a moment: no thread.
TEST(PlanStream, ASmallPlanIsNotFollowed) {
  const TempDir dir;
  PlanStream stream(dir / "Prova_linea.dat");
  TrackPlan plan;
  follow_and_draw(plan, stream, 200000, 199998);  // 3,999,964 bytes
  EXPECT_FALSE(stream.commit(plan));
  plan.listen(nullptr);
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{});
}

// Cut short, made anew halfway, or let go of: nothing is renamed and no
// temporary file stays; the caller writes the file itself.
TEST(PlanStream, WhatIsNotDrawnInFullLeavesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the plan is not streamed on Windows: it is written after the compile";
#endif
  const TempDir dir;
  const std::filesystem::path target = dir / "Prova_linea.dat";
  {
    PlanStream stream(target);
    TrackPlan plan;
    follow_and_draw(plan, stream, 300000, 250000);
    EXPECT_FALSE(stream.commit(plan));
    plan.listen(nullptr);
  }
  {
    PlanStream stream(target);
    TrackPlan plan;
    follow_and_draw(plan, stream, 300000, 100000);
    plan.reset(250000);  // a second route length
    draw(plan, 249998);
    ASSERT_TRUE(stream.commit(plan));
    plan.listen(nullptr);
    EXPECT_EQ(read_file(target), plan.bytes());
    std::filesystem::remove(target);
  }
  {
    PlanStream stream(target);
    TrackPlan plan;
    follow_and_draw(plan, stream, 300000, 120000);
    plan.listen(nullptr);  // a fatal check: the compile writes nothing
    TrackPlan other;
    other.reset(300000);
    draw(other, 299998);
    EXPECT_FALSE(stream.commit(other));  // not the plan it followed
  }
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{});
}

// A folder that cannot take the file: the stream gives up quietly, and the
// ordinary write says why.
TEST(PlanStream, AFolderThatCannotTakeItLeavesTheOrdinaryWrite) {
  const TempDir dir;
  PlanStream stream(dir / "missing" / "Prova_linea.dat");
  TrackPlan plan;
  follow_and_draw(plan, stream, 300000, 299998);
  EXPECT_FALSE(stream.commit(plan));
  plan.listen(nullptr);
}

// The compile into files gives the bytes of the compile in memory, whether
// the plan was followed to its end, cut short, made anew or never drawn, and
// leaves no temporary file; a fatal check leaves no file at all.
TEST(PlanStream, FilesOfACompileAreThoseOfTheCompileInMemory) {
  const std::string train = crlf({"[generale]", "[fine]"});
  const struct {
    const char* what;
    std::vector<std::string> line;
    std::vector<std::string> train;
    bool written;
  } cases[] = {
      {"drawn in full",
       {"[generale]", "lunghezza percorso, 300000", "[curve]", "curvad3, 1000, 400",
        "curvas1, 70000, 90000", "curvad6, 250000, 300", "[fine]"},
       {"[generale]", "[fine]"},
       true},
      {"cut short by a curve past the plan",
       {"[generale]", "lunghezza percorso, 300000", "[curve]", "curvad3, 100000, 400",
        "curvas1, 306999, 100", "[fine]"},
       {"[generale]", "[fine]"},
       true},
      {"a second route length",
       {"[generale]", "lunghezza percorso, 300000", "lunghezza percorso, 250000", "[curve]",
        "curvad3, 1000, 400", "[fine]"},
       {"[generale]", "[fine]"},
       true},
      {"never drawn",
       {"[generale]", "lunghezza percorso, 100000", "pendenza"},
       {"[generale]", "[fine]"},
       true},
      {"a fatal check",
       {"[generale]", "lunghezza percorso, 100000", "[curve]", "curvad3, 1000, 400", "[fine]"},
       {"[generale]", "[rallentamenti]", "rallentamento, 0, 30, 400, 1, 1, 2", "[fine]"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrackModel in_memory;
    MemorySourceTexts memory_texts(crlf(c.line), crlf(c.train));
    MemoryOutputs memory;
    memorizza_percorso(1, in_memory, memory_texts, memory);

    const TempDir dir;
    TrackModel model;
    MemorySourceTexts texts(crlf(c.line), crlf(c.train));
    FileOutputs files(dir / "a_linea.dat", dir / "a.sim", dir / "a.dat");
    memorizza_percorso(1, model, texts, files);
    if (!c.written) {
      EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(list_dir(dir.path()), (std::vector<std::string>{"a.dat", "a.sim", "a_linea.dat"}));
    EXPECT_EQ(read_file(dir / "a_linea.dat"), memory.files[OutputKind::kLinePlan]);
    EXPECT_EQ(read_file(dir / "a.sim"), memory.files[OutputKind::kItemTable]);
    EXPECT_EQ(read_file(dir / "a.dat"), memory.files[OutputKind::kCellArray]);
  }
}

}  // namespace
}  // namespace scengen
