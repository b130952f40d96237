#include "inspect/compiled_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <string>

#include "output/byte_writer.h"
#include "scenario/line_text.h"
#include "test/parse_texts.h"
#include "test/same_points.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;
using testing::write_file;

// A plan read for drawing, block by block as the file is read, holds what
// the whole file read and decoded holds: the carried line's 2 MB, more
// than one block of the reader's.
TEST(CompiledFiles, APlanReadForDrawingIsThePlanRead) {
  const testing::Parsed p = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  TempDir dir;
  const std::filesystem::path file = dir / "Tolvo_linea.dat";
  write_file(file, bytes_of([&](ByteWriter& w) { write_line_plan(p.model, w); }));
  LinePlan plan;
  PlanPoints points;
  size_t plan_size = 0, points_size = 0;
  std::string err;
  ASSERT_TRUE(read_plan_file(file, &plan, &plan_size, &err)) << err;
  ASSERT_TRUE(read_plan_file(file, &points, &points_size, &err)) << err;
  EXPECT_EQ(points_size, 2059964u);
  EXPECT_EQ(points_size, plan_size);
  testing::expect_same_points(plan, points);
}

// The walk for drawing, read a block of metres from both coordinates at
// once, is the walk of the plan read whole; so are the walks of files that
// are as large as a drawn plan without being one, which are read the
// general way: a plan of 3 more metres, integers and empty elements in
// place of a double in each coordinate, a start that is wrong, and a tag
// that is none far into the file.
TEST(CompiledFiles, APlanWalkedAsReadIsThePlanWalked) {
  const testing::Parsed p = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  const std::string drawn = bytes_of([&](ByteWriter& w) { write_line_plan(p.model, w); });
  const size_t half = drawn.size() / 2;
  // Metre 5 of each coordinate: 4 bytes of integers, then 10 per double.
  std::string other = drawn;
  for (const size_t at : {size_t{8 + 30}, half + 8 + 30}) {
    other.replace(
        at, 10, bytes_of([](ByteWriter& w) { w.u16(2), w.i16(7), w.u16(0), w.u16(0), w.u16(0); }));
  }
  // A fault far into coordinate 1, where the blocks read ahead of the walk
  // have come round more than once.
  std::string late_fault = drawn;
  late_fault[half + 8 + 10 * (90000 - 2)] = 9;
  std::string wrong_start = drawn;
  wrong_start[half + 6] = 5;  // metre 1 of coordinate 1: 5, not 1
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } files[] = {{"drawn", drawn, true},
               {"other", other, true},
               {"wrong start", wrong_start, false},
               {"late fault", late_fault, false}};
  TempDir dir;
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::filesystem::path file = dir / "Tolvo_linea.dat";
    write_file(file, f.bytes);
    const PlanWalkWants wants{{0, 12, 12, 5000, 96000, 96003}, 12};
    PlanPoints points;
    PlanWalk walk;
    size_t points_size = 0, walk_size = 0;
    std::string points_err, walk_err;
    const bool read = read_plan_file(file, &points, &points_size, &points_err);
    EXPECT_EQ(read, f.valid) << points_err;
    EXPECT_EQ(walk_plan_file(file, 96000, wants, &walk, &walk_size, &walk_err), read);
    EXPECT_EQ(walk_err, points_err);
    if (!read) continue;
    EXPECT_EQ(walk_size, points_size);
    testing::expect_same_walk(walk, walk_plan(points, 96000, wants));
  }
  EXPECT_EQ(walk_plan(PlanPoints(), 96000, {}).last_metre, 0);
}

// Each fault in the words of the reader that holds the whole file, for
// the plan read for drawing and for the plan walked as read.
TEST(CompiledFiles, APlanReadForDrawingFailsAsThePlanRead) {
  TempDir dir;
  // A plan cut short in its last value: a fault that only its end shows.
  const std::string shortest = bytes_of([](ByteWriter& w) {
    for (int16_t q = 0; q < 2; ++q) {
      w.u16(2), w.i16(0), w.u16(2), w.i16(q);
      for (int m = 2; m <= 7000; ++m) w.u16(5), w.f64(0.5);
    }
  });
  write_file(dir / "cut_linea.dat", shortest.substr(0, shortest.size() - 3));
  std::string bad_tag = shortest;
  bad_tag[100006] = 9;  // metre 3002 of coordinate 1, in the reader's second 64 KB block
  write_file(dir / "tag_linea.dat", bad_tag);
  // Larger than any plan, without writing 20 MB: refused before reading.
  write_file(dir / "huge_linea.dat", "");
  std::filesystem::resize_file(dir / "huge_linea.dat", kMaxLinePlanFileSize + 1);
  std::filesystem::create_directory(dir / "folder_linea.dat");
  const struct {
    std::string name;
    std::string error;  // after the file's path
  } cases[] = {
      {"cut_linea.dat",
       ": truncated line plan file: the value at byte 139986 (tag 5) needs 8 bytes after its tag, "
       "only 5 are left"},
      {"tag_linea.dat",
       ": not a line plan file: the value at byte 100006 has tag 9, expected 0, 2 or 5"},
      {"huge_linea.dat", ": too large for a line plan: 20140021 bytes, at most 20140020"},
      {"folder_linea.dat", ": Is a directory"},
      {"missing_linea.dat", ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / c.name;
    LinePlan plan;
    PlanPoints points;
    size_t size = 0;
    PlanWalk walk;
    std::string whole, drawn, walked;
    EXPECT_FALSE(read_plan_file(file, &plan, &size, &whole));
    EXPECT_FALSE(read_plan_file(file, &points, &size, &drawn));
    EXPECT_FALSE(walk_plan_file(file, 7000, {}, &walk, &size, &walked));
    EXPECT_EQ(drawn, whole);
    EXPECT_EQ(walked, whole);
    EXPECT_TRUE(drawn.ends_with(file.string() + c.error)) << drawn;
  }
}

}  // namespace
}  // namespace scengen
