#include "output/line_plan_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "scenario/line_text.h"
#include "test/parse_texts.h"
#include "test/same_points.h"
#include "test/sized_model.h"

namespace scengen {
namespace {

// A plan cut short, by a compile that stopped, and one never started: the
// drawn metres keep their widths, every metre after them is an empty tag.
TEST(LinePlanFile, EachTagCarriesItsOwnWidth) {
  TrackModel m;
  m.track_plan.reset(5);
  EXPECT_EQ(bytes_of([&](ByteWriter& w) { write_line_plan(m, w); }), std::string(24, '\0'));
  m.track_plan.start();
  m.track_plan.append(-0.5, 2);
  EXPECT_EQ(bytes_of([&](ByteWriter& w) { write_line_plan(m, w); }),
            std::string("\x02\x00\x00\x00"                          // tag 2, i16 0
                        "\x02\x00\x00\x00"                          // tag 2, i16 0
                        "\x05\x00\x00\x00\x00\x00\x00\x00\xE0\xBF"  // tag 5, f64 -0.5
                        "\x00\x00\x00\x00\x00\x00"                  // metres 3, 4, 5: tag 0
                        "\x02\x00\x00\x00"                          // coordinate 1: i16 0
                        "\x02\x00\x01\x00"                          // i16 1
                        "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x40"  // f64 2.0
                        "\x00\x00\x00\x00\x00\x00",
                        48));
}

TEST(LinePlanFile, TheCarriedRouteBlockByBlock) {
  const testing::Parsed p = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  ASSERT_EQ(p.model.plan_last_metre, 103000);
  const std::string b = bytes_of([&](ByteWriter& w) { write_line_plan(p.model, w); });
  // 20 * M - 36 bytes: each coordinate 10 * M - 18.
  ASSERT_EQ(b.size(), 2059964u);
  const size_t block = 1029982;
  // Coordinate 0 of metres 0, 1, 2: 0, 0 and 0.0.
  EXPECT_EQ(b.substr(0, 18), std::string("\x02\x00\x00\x00"
                                         "\x02\x00\x00\x00"
                                         "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                                         18));
  // Coordinate 1 of metres 0, 1, 2: 0, 1 and 2.0.
  EXPECT_EQ(b.substr(block, 18), std::string("\x02\x00\x00\x00"
                                             "\x02\x00\x01\x00"
                                             "\x05\x00\x00\x00\x00\x00\x00\x00\x00\x40",
                                             18));
  // Each block ends with metres M - 1 and M, never drawn: the tag alone.
  EXPECT_EQ(b.substr(block - 4, 4), std::string(4, '\0'));
  EXPECT_EQ(b.substr(b.size() - 4), std::string(4, '\0'));
  EXPECT_EQ(b.substr(block - 14, 2), std::string("\x05\x00", 2));
}

TEST(LinePlanFile, NoPlanNoBytes) {
  const TrackModel m = testing::sized_model(1000, 0);
  EXPECT_EQ(bytes_of([&](ByteWriter& w) { write_line_plan(m, w); }), "");
}

TEST(LinePlanFile, ReadsBackTheCarriedPlanValueForValue) {
  const testing::Parsed p = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  const std::string b = bytes_of([&](ByteWriter& w) { write_line_plan(p.model, w); });
  LinePlan plan;
  std::string err;
  ASSERT_TRUE(read_line_plan(b, &plan, &err)) << err;
  EXPECT_EQ(plan.last_metre, 103000);
  ASSERT_EQ(plan.values.size(), p.model.track_plan.size());
  for (size_t i = 0; i < plan.values.size(); ++i) {
    // Bit for bit: the doubles go through the file unchanged.
    ASSERT_EQ(plan.values[i], p.model.track_plan[i]) << i;
  }
  EXPECT_EQ(plan.at(1, 1), (PlanValue{PlanTag::kInt16, 1}));
}

// A plan of the shortest line, M = 7000, every drawn value 0.5 and the
// last two metres drawn too: a file the reader takes, though no compile
// writes one.
std::string shortest_plan() {
  return bytes_of([](ByteWriter& w) {
    for (int16_t q = 0; q < 2; ++q) {
      w.u16(2), w.i16(0), w.u16(2), w.i16(q);
      for (int m = 2; m <= 7000; ++m) w.u16(5), w.f64(0.5);
    }
  });
}

struct BadPlan {
  std::string bytes;
  std::string error;
};

// Files that are not line plans, each with what the readers say of it.
std::vector<BadPlan> bad_plans() {
  const std::string good = shortest_plan();
  // Coordinate 1 starts at byte 8 + 6999 * 10 = 69998.
  std::string bad_tag = good;
  bad_tag[18] = 3;  // the value of metre 2
  std::string wrong_start = good;
  wrong_start[69998 + 6] = 2;  // coordinate 1, metre 1: 2 instead of 1
  // Metre 100 of coordinate 0 empty (2 bytes, not 10) and metre 200 the
  // integer 7 (4 bytes): coordinate 1 starts at 69998 - 8 - 6 = 69984, and
  // its metre 0 is the double 0.0, not the integer.
  const std::string narrower = bytes_of([](ByteWriter& w) {
    w.u16(2), w.i16(0), w.u16(2), w.i16(0);
    for (int m = 2; m <= 7000; ++m) {
      if (m == 100) {
        w.u16(0);
      } else if (m == 200) {
        w.u16(2), w.i16(7);
      } else {
        w.u16(5), w.f64(0.5);
      }
    }
    w.u16(5), w.f64(0), w.u16(2), w.i16(1);
    for (int m = 2; m <= 7000; ++m) w.u16(5), w.f64(0.5);
  });
  return {
      {good.substr(0, good.size() - 1),
       "truncated line plan file: the value at byte 139986 (tag 5) needs 8 bytes after its tag, "
       "only 7 are left"},
      {good + "\x02",
       "truncated line plan file: 1 byte at byte 139996 where a 2-byte tag was expected"},
      {bad_tag, "not a line plan file: the value at byte 18 has tag 3, expected 0, 2 or 5"},
      {good + std::string(2, '\0'),
       "not a line plan file: 14003 values are not two coordinates of a line (each of 7001 to "
       "1007001 metres)"},
      {good.substr(0, 69998),
       "not a line plan file: 7001 values are not two coordinates of a line (each of 7001 to "
       "1007001 metres)"},
      {wrong_start,
       "not a line plan file: expected the integer 1 for metre 1 of coordinate 1 at byte 70002"},
      // Empty but for the integer 1 at metre 1 of coordinate 1: neither
      // drawn nor never drawn.
      {std::string(2 * 7001 + 2, '\0') + std::string("\x02\x00\x01\x00", 4) +
           std::string(2 * 6999, '\0'),
       "not a line plan file: expected the integer 0 for metre 0 of coordinate 0 at byte 0"},
      {narrower,
       "not a line plan file: expected the integer 0 for metre 0 of coordinate 1 at byte 69984"},
      // Cut in an integer's value, and a tag that is none in the last two
      // bytes.
      {good + std::string("\x02\x00\x01", 3),
       "truncated line plan file: the value at byte 139996 (tag 2) needs 2 bytes after its tag, "
       "only 1 are left"},
      {good + std::string("\x05\x00", 2),
       "truncated line plan file: the value at byte 139996 (tag 5) needs 8 bytes after its tag, "
       "only 0 are left"},
      {good + std::string("\x01\x01", 2),
       "not a line plan file: the value at byte 139996 has tag 257, expected 0, 2 or 5"},
      {"",
       "not a line plan file: 0 values are not two coordinates of a line (each of 7001 to "
       "1007001 metres)"},
  };
}

TEST(LinePlanFile, WhatIsNotALinePlanSaysWhereItGoesWrong) {
  {
    LinePlan plan;
    std::string err;
    ASSERT_TRUE(read_line_plan(shortest_plan(), &plan, &err)) << err;
    EXPECT_EQ(plan.last_metre, 7000);
  }
  for (const BadPlan& c : bad_plans()) {
    SCOPED_TRACE(c.error);
    LinePlan plan;
    std::string err;
    EXPECT_FALSE(read_line_plan(c.bytes, &plan, &err));
    EXPECT_EQ(err, c.error);
  }
}

// `bytes` added to a PlanPointsReader `block` bytes at a time.
bool read_in_blocks(std::string_view bytes, size_t block, PlanPoints* points, std::string* err) {
  PlanPointsReader reader(bytes.size());
  for (size_t at = 0; at < bytes.size(); at += block) {
    if (!reader.add(bytes.substr(at, block), err)) return false;
  }
  return reader.finish(points, err);
}

// Blocks that cut every kind of element at every byte, and whole files.
constexpr size_t kBlocks[] = {1, 2, 3, 7, 9, 10, 11, 64, 4093, 1 << 16, SIZE_MAX};

using testing::expect_same_points;

TEST(PlanPointsReader, TakesWhatReadLinePlanTakesBlockByBlock) {
  const testing::Parsed p = testing::parse_texts(testing::crlf(line_text()), std::nullopt, 1);
  // A plan cut short after metre 2: empty elements from metre 3 on.
  TrackModel cut;
  cut.track_plan.reset(7000);
  cut.track_plan.start();
  cut.track_plan.append(-0.5, 2);
  // An integer and a NaN among the doubles, which the readers let through.
  const std::string odd = bytes_of([](ByteWriter& w) {
    for (int16_t q = 0; q < 2; ++q) {
      w.u16(2), w.i16(0), w.u16(2), w.i16(q);
      for (int m = 2; m <= 7000; ++m) {
        if (q == 0 && m == 12) {
          w.u16(2), w.i16(-1);
        } else {
          w.u16(5), w.f64(q == 0 && m == 21 ? std::nan("") : m * 0.5);
        }
      }
    }
  });
  const std::string files[] = {
      bytes_of([&](ByteWriter& w) { write_line_plan(p.model, w); }),
      bytes_of([&](ByteWriter& w) { write_line_plan(cut, w); }),
      std::string(2 * 7001 * 2, '\0'),  // never drawn
      shortest_plan(),
      odd,
  };
  for (size_t f = 0; f < std::size(files); ++f) {
    LinePlan plan;
    std::string err;
    ASSERT_TRUE(read_line_plan(files[f], &plan, &err)) << f << ": " << err;
    for (size_t block : kBlocks) {
      if (f == 0 && block < 9) continue;  // 2 MB a byte at a time: too slow for nothing more
      SCOPED_TRACE(::testing::Message() << "file " << f << ", blocks of " << block);
      PlanPoints points;
      ASSERT_TRUE(read_in_blocks(files[f], block, &points, &err)) << err;
      expect_same_points(plan, points);
    }
  }
  // The integer and the NaN went through as such.
  PlanPoints points;
  std::string err;
  ASSERT_TRUE(read_plan_points(odd, &points, &err)) << err;
  EXPECT_EQ(points.at(12, 0), -1);
  EXPECT_TRUE(std::isnan(points.at(21, 0)));
  EXPECT_FALSE(points.usable(21));
  EXPECT_TRUE(points.usable(22));
}

TEST(PlanPointsReader, RefusesWhatReadLinePlanRefusesInItsWords) {
  for (const BadPlan& c : bad_plans()) {
    SCOPED_TRACE(c.error);
    LinePlan plan;
    std::string err;
    EXPECT_FALSE(read_line_plan(c.bytes, &plan, &err));
    EXPECT_EQ(err, c.error);
    for (size_t block : kBlocks) {
      SCOPED_TRACE(block);
      PlanPoints points;
      err.clear();
      EXPECT_FALSE(read_in_blocks(c.bytes, block, &points, &err));
      EXPECT_EQ(err, c.error);
    }
  }
}

// Once a fault is found, what follows is not read as elements: the same
// fault is told to the end.
TEST(PlanPointsReader, TheFirstFaultStands) {
  std::string bytes = shortest_plan();
  bytes[18] = 3;
  PlanPointsReader reader(bytes.size());
  std::string err;
  EXPECT_FALSE(reader.add(std::string_view(bytes).substr(0, 20), &err));
  err.clear();
  EXPECT_FALSE(reader.add(std::string_view(bytes).substr(20), &err));
  EXPECT_EQ(err, "not a line plan file: the value at byte 18 has tag 3, expected 0, 2 or 5");
  PlanPoints points;
  err.clear();
  EXPECT_FALSE(reader.finish(&points, &err));
  EXPECT_EQ(err, "not a line plan file: the value at byte 18 has tag 3, expected 0, 2 or 5");
}

// A file of more elements than its size told, as one that grew while read:
// the room grows, and the values stay.
TEST(PlanPointsReader, MoreElementsThanTheSizeTold) {
  const std::string never_drawn(2 * 7001 * 2, '\0');
  const std::string cut = bytes_of([](ByteWriter& w) {
    for (int16_t q = 0; q < 2; ++q) {
      w.u16(2), w.i16(0), w.u16(2), w.i16(q);
      for (int m = 2; m <= 3000; ++m) w.u16(5), w.f64(m * 0.25 * (q + 1));
      for (int m = 3001; m <= 7000; ++m) w.u16(0);
    }
  });
  for (const std::string& bytes : {never_drawn, cut}) {
    PlanPointsReader reader(100);
    std::string err;
    ASSERT_TRUE(reader.add(bytes, &err)) << err;
    PlanPoints points;
    ASSERT_TRUE(reader.finish(&points, &err)) << err;
    LinePlan plan;
    ASSERT_TRUE(read_line_plan(bytes, &plan, &err)) << err;
    expect_same_points(plan, points);
  }
}

// A reader that has given its plan reads the next file from the start.
TEST(PlanPointsReader, AfterAPlanTheNextFile) {
  const std::string never_drawn(2 * 7001 * 2, '\0');
  PlanPointsReader reader(never_drawn.size());
  std::string err;
  PlanPoints first, second;
  ASSERT_TRUE(reader.add(never_drawn, &err)) << err;
  ASSERT_TRUE(reader.finish(&first, &err)) << err;
  ASSERT_TRUE(reader.add(shortest_plan(), &err)) << err;
  ASSERT_TRUE(reader.finish(&second, &err)) << err;
  EXPECT_TRUE(std::isnan(first.at(5, 1)));
  EXPECT_EQ(second.last_metre(), 7000);
  EXPECT_EQ(second.at(1, 1), 1);
  EXPECT_EQ(second.at(7000, 1), 0.5);
}

// What draws a plan built in memory takes it as the file would give it.
TEST(PlanPoints, FromALinePlanEmptyIsNaN) {
  LinePlan plan;
  plan.last_metre = 2;
  plan.values = {{PlanTag::kInt16, 0}, {PlanTag::kDouble, -0.0}, {},
                 {PlanTag::kInt16, 0}, {PlanTag::kDouble, 1.5},  {PlanTag::kDouble, 2}};
  const PlanPoints points(plan);
  EXPECT_EQ(points.last_metre(), 2);
  expect_same_points(plan, points);
  EXPECT_TRUE(points.usable(1));
  EXPECT_FALSE(points.usable(2));
  EXPECT_EQ(points.coordinate(1)[1], 1.5);
}

// A compile that stops in the general block (code 3, say) still writes the
// plan, never drawn: every element empty. It reads back as such.
TEST(LinePlanFile, APlanNeverDrawnReadsBack) {
  LinePlan plan;
  std::string err;
  ASSERT_TRUE(read_line_plan(std::string(2 * 7001 * 2, '\0'), &plan, &err)) << err;
  EXPECT_EQ(plan.last_metre, 7000);
  EXPECT_EQ(plan.values.size(), 14002u);
  EXPECT_EQ(plan.at(1, 1), PlanValue());
}

// The layout of a plan as a complete compile writes it, told by its size
// alone, and each metre's element found where the file has it.
TEST(DrawnPlanLayout, TheSizeTellsTheLayout) {
  const struct {
    uint64_t size;
    int64_t last_metre;  // 0: not a drawn plan's size
  } sizes[] = {
      {2059964, 103000},             // the carried route
      {20139964, 1007000},           // the longest
      {2 * (10 * 7000 - 18), 7000},  // a route of 0 m
      {2 * (10 * 6999 - 18), 0},     // shorter than any
      {2 * (10 * 1007001 - 18), 0},  // longer than any
      {2059965, 0},                  // odd
      {2059964 + 2, 0},              // not 10 bytes a metre
  };
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.size);
    DrawnPlanLayout layout;
    EXPECT_EQ(DrawnPlanLayout::of_size(c.size, &layout), c.last_metre != 0);
    if (c.last_metre != 0) {
      EXPECT_EQ(layout.last_metre(), c.last_metre);
    }
  }
}

TEST(DrawnPlanLayout, DecodesOnlyTheLayout) {
  // Coordinate q of metre m is q × 1000 + m / 4, metres 0 and 1 the start.
  const int64_t last = 7000;
  std::vector<uint64_t> offsets;
  const std::string bytes = bytes_of([&](ByteWriter& w) {
    for (int q = 0; q < 2; ++q) {
      for (int64_t m = 0; m <= last; ++m) {
        offsets.push_back(w.size());
        if (m < 2) {
          w.u16(2), w.i16(static_cast<int16_t>(q == 1 && m == 1));
        } else if (m < last - 1) {
          w.u16(5), w.f64(q * 1000 + static_cast<double>(m) / 4);
        } else {
          w.u16(0);
        }
      }
    }
  });
  DrawnPlanLayout layout;
  ASSERT_TRUE(DrawnPlanLayout::of_size(bytes.size(), &layout));
  for (int q = 0; q < 2; ++q) {
    for (int64_t m = 0; m <= last; ++m) {
      ASSERT_EQ(layout.offset(q, m), offsets[static_cast<size_t>(q * (last + 1) + m)]) << q << m;
    }
  }
  EXPECT_EQ(layout.offset(1, last + 1), bytes.size());
  // Any run of metres, across the start and the empty end.
  auto decode = [&](const std::string& b, int q, int64_t first, size_t n, double* out) {
    const uint64_t from = layout.offset(q, first);
    const uint64_t to = layout.offset(q, first + static_cast<int64_t>(n));
    return layout.decode(q, first, n, std::string_view(b).substr(from, to - from), out);
  };
  std::vector<double> values(static_cast<size_t>(last + 1));
  for (int q = 0; q < 2; ++q) {
    for (const auto& [first, n] :
         {std::pair<int64_t, size_t>{0, 7001}, {0, 1}, {1, 5}, {6990, 11}, {6999, 1}, {3000, 0}}) {
      SCOPED_TRACE(std::to_string(q) + " " + std::to_string(first));
      ASSERT_TRUE(decode(bytes, q, first, n, values.data()));
      for (size_t i = 0; i < n; ++i) {
        const int64_t m = first + static_cast<int64_t>(i);
        if (m < 2) {
          EXPECT_EQ(values[i], q == 1 && m == 1 ? 1 : 0);
        } else if (m < last - 1) {
          EXPECT_EQ(values[i], q * 1000 + static_cast<double>(m) / 4);
        } else {
          EXPECT_TRUE(std::isnan(values[i]));
        }
      }
    }
  }
  // What is not the layout: another tag, another start, bytes of another
  // length, metres past the plan.
  std::string tag = bytes;
  tag[offsets[500]] = 2;
  std::string start = bytes;
  start[offsets[7001 + 1] + 2] = 2;
  EXPECT_FALSE(decode(tag, 0, 0, 1000, values.data()));
  EXPECT_FALSE(decode(start, 1, 0, 2, values.data()));
  EXPECT_FALSE(layout.decode(0, 2, 2, std::string_view(bytes).substr(8, 19), values.data()));
  EXPECT_FALSE(layout.decode(0, 7000, 2, std::string_view(bytes).substr(0, 4), values.data()));
}

}  // namespace
}  // namespace scengen
