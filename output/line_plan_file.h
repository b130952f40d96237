#pragma once

// The line plan file: every element of the track plan in storage order,
// coordinate 0 of metres 0..M and then coordinate 1 of the same metres
// (M = plan_last_metre), each as a tagged number with no header:
//
//   tag u16 = 2   then the value as i16     (metres 0 and 1)
//   tag u16 = 5   then the value as f64     (the drawn metres)
//   tag u16 = 0   and nothing after it      (never drawn: metres M-1 and M)
//
// For a drawn route each coordinate takes 10 * M - 18 bytes.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/huge_page_buffer.h"
#include "compiler/track_model.h"
#include "output/byte_writer.h"

namespace scengen {

// plan_last_metre = L + 7000 for a route length L of 0 to 1000000 m.
inline constexpr int64_t kMinPlanLastMetre = kMetresBeyondRoute;
inline constexpr int64_t kMaxPlanLastMetre = kMaxRouteLength + kMetresBeyondRoute;
// Every element a double: 10 bytes each, two coordinates.
inline constexpr uint64_t kMaxLinePlanFileSize = 2 * (kMaxPlanLastMetre + 1) * 10;

void write_line_plan(const TrackPlan& plan, ByteWriter& out);
inline void write_line_plan(const TrackModel& model, ByteWriter& out) {
  write_line_plan(model.track_plan, out);
}

// A line plan read back: M and the 2 * (M + 1) elements in file order.
struct LinePlan {
  int64_t last_metre = 0;
  std::vector<PlanValue> values;

  PlanValue at(int64_t metre, int coordinate) const {
    return values[static_cast<size_t>(coordinate * (last_metre + 1) + metre)];
  }
};

// Reads a line plan file back. False, with *err saying what was expected
// and at which byte, when the bytes are not one: a tag other than 0, 2 and
// 5, a value cut short, a count of elements that is not two coordinates of
// a line, or a start other than the integers (0, 0) and (0, 1) (or four
// empty elements: a plan never drawn, as a compile that stopped in the
// general block writes it).
bool read_line_plan(std::string_view bytes, LinePlan* plan, std::string* err);

// A line plan read for drawing: M and each element's value as a double in
// file order, so coordinate 0 of metres 0..M and then coordinate 1, with an
// empty element read as NaN. What draws the plan takes a metre only when
// both of its coordinates are finite numbers, and an empty one is no more
// usable than a NaN. 8 bytes an element, half a LinePlan's: 16 MB for the
// longest line, held in huge pages where the system gives them.
class PlanPoints {
 public:
  PlanPoints() = default;
  // The plan's values, each empty element as NaN.
  explicit PlanPoints(const LinePlan& plan);

  // No plan read: nothing to draw from.
  bool empty() const { return values_.size() == 0; }
  int64_t last_metre() const { return last_metre_; }
  // Coordinate q (0 or 1) of metres 0..M, M + 1 values.
  const double* coordinate(int q) const {
    return values() + static_cast<size_t>(q * (last_metre_ + 1));
  }
  double at(int64_t metre, int q) const { return coordinate(q)[metre]; }
  // Both coordinates of the metre are finite: it can be drawn.
  bool usable(int64_t metre) const {
    return std::isfinite(at(metre, 0)) && std::isfinite(at(metre, 1));
  }

 private:
  friend class PlanPointsReader;
  const double* values() const { return reinterpret_cast<const double*>(values_.data()); }

  int64_t last_metre_ = 0;
  HugePageBuffer values_;  // 2 * (M + 1) doubles
};

// Reads a line plan file into PlanPoints block by block, as the file is
// read, so that its bytes are never held whole. It takes and refuses the
// same files as read_line_plan(), with the same messages at the same bytes,
// and a fault is told as soon as the block that shows it is added (a cut
// short file at finish()).
class PlanPointsReader {
 public:
  // `size`: the file's size, as far as it is known, to make room for its
  // values at once; more or fewer bytes may come.
  explicit PlanPointsReader(uint64_t size);

  // The next bytes of the file. False, with *err, at the first fault; once
  // false, no more bytes are taken, and each call says the same fault.
  bool add(std::string_view bytes, std::string* err);
  // The file has ended: false, with *err, when it is not a line plan (the
  // first fault found by add(), if any). Once true, the reader is as new.
  bool finish(PlanPoints* points, std::string* err);

 private:
  // Decodes the element at `p`, with `left` bytes from it on: its length,
  // 0 when the bytes end within it, -1 with *err on a tag that is none.
  int element(const char* p, size_t left, std::string* err);
  void push(double value);
  void mark(std::vector<uint64_t>& bits);
  bool marked(const std::vector<uint64_t>& bits, uint64_t index) const;
  uint64_t marked_before(const std::vector<uint64_t>& bits, uint64_t index) const;

  HugePageBuffer values_;
  uint64_t capacity_ = 0;  // doubles values_ holds
  uint64_t count_ = 0;     // elements decoded
  uint64_t offset_ = 0;    // bytes decoded, the offset of the next element
  // Which elements are integers and which are empty, a bit each, as far as
  // the last one marked: a valid plan has 4 of each, all the others doubles.
  std::vector<uint64_t> int16_bits_, empty_bits_;
  char pending_[10] = {};  // the start of an element cut by the end of a block
  size_t pending_size_ = 0;
  std::string fault_;  // the first fault, once found
};

// A line plan as every complete compile writes it: the integers at metres
// 0 and 1, a double at each metre from 2 to M - 2, and metres M - 1 and M
// empty, in both coordinates. Such a file's two coordinates can be read side
// by side, metre by metre, from two places in it. Any file for which the
// calls below say false is read the general way, from its start.
class DrawnPlanLayout {
 public:
  // The layout of a file of `size` bytes, if a drawn plan is that size:
  // 2 × (10 × M - 18) bytes with M in range.
  static bool of_size(uint64_t size, DrawnPlanLayout* layout);

  int64_t last_metre() const { return last_metre_; }
  // The byte at which coordinate q's element for `metre` starts; for metre
  // M + 1, where the coordinate ends.
  uint64_t offset(int q, int64_t metre) const;
  // Decodes coordinate q's elements for metres first .. first + n - 1 from
  // `bytes`, which start at offset(q, first) and end at the element after
  // them: each as a double, NaN for the empty ones. False when an element
  // is not the one the layout puts there, down to the start's integers.
  bool decode(int q, int64_t first, size_t n, std::string_view bytes, double* out) const;

 private:
  int64_t last_metre_ = 0;
};

// The whole file at once, as PlanPointsReader reads it.
bool read_plan_points(std::string_view bytes, PlanPoints* points, std::string* err);

}  // namespace scengen
