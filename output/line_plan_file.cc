#include "output/line_plan_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "output/byte_reader.h"

namespace scengen {

void write_line_plan(const TrackPlan& plan, ByteWriter& out) {
  if (plan.empty()) return;
  if (plan.complete()) {
    out.bytes(plan.bytes());
    return;
  }
  // Cut short, or never started: each coordinate's drawn metres, then an
  // empty tag for every metre after them.
  static constexpr char kZeros[4096] = {};
  for (int q = 0; q < 2; ++q) {
    out.bytes(plan.drawn_bytes(q));
    for (int64_t left = 2 * (plan.last_metre() + 1 - plan.drawn()); left > 0;) {
      const int64_t n = std::min<int64_t>(left, sizeof kZeros);
      out.bytes(std::string_view(kZeros, static_cast<size_t>(n)));
      left -= n;
    }
  }
}

namespace {

// What each reader says of a file that is not a line plan, and where.
std::string truncated_tag(uint64_t at) {
  return "truncated line plan file: 1 byte at byte " + std::to_string(at) +
         " where a 2-byte tag was expected";
}

std::string unknown_tag(uint64_t at, uint16_t tag) {
  return "not a line plan file: the value at byte " + std::to_string(at) + " has tag " +
         std::to_string(tag) + ", expected 0, 2 or 5";
}

std::string truncated_value(uint64_t at, uint16_t tag, size_t size, uint64_t left) {
  return "truncated line plan file: the value at byte " + std::to_string(at) + " (tag " +
         std::to_string(tag) + ") needs " + std::to_string(size) + " bytes after its tag, only " +
         std::to_string(left) + " are left";
}

// M for `count` elements; false, with *err, when they are not two
// coordinates of a line.
bool last_metre_of(uint64_t count, int64_t* last_metre, std::string* err) {
  const int64_t last = static_cast<int64_t>(count / 2) - 1;
  if (count % 2 != 0 || last < kMinPlanLastMetre || last > kMaxPlanLastMetre) {
    *err = "not a line plan file: " + std::to_string(count) +
           " values are not two coordinates of a line (each of " +
           std::to_string(kMinPlanLastMetre + 1) + " to " + std::to_string(kMaxPlanLastMetre + 1) +
           " metres)";
    return false;
  }
  *last_metre = last;
  return true;
}

// Every drawn line starts at the origin heading along coordinate 1. A
// compile that stopped in the general block, before the plan was started,
// writes it with every element empty.
struct StartElement {
  int coordinate;
  int64_t metre;
  double value;
};
constexpr StartElement kStart[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};

size_t start_index(const StartElement& s, int64_t last_metre) {
  return static_cast<size_t>(s.coordinate * (last_metre + 1) + s.metre);
}

std::string wrong_start(const StartElement& s, uint64_t at) {
  return "not a line plan file: expected the integer " + std::to_string(static_cast<int>(s.value)) +
         " for metre " + std::to_string(s.metre) + " of coordinate " +
         std::to_string(s.coordinate) + " at byte " + std::to_string(at);
}

// The bytes an element takes after its tag.
size_t value_size(uint16_t tag) { return tag == 2 ? 2 : tag == 5 ? 8 : 0; }

// Little-endian, as ByteWriter writes them.
uint16_t u16_at(const char* p) {
  const unsigned low = static_cast<unsigned char>(p[0]), high = static_cast<unsigned char>(p[1]);
  return static_cast<uint16_t>(low | high << 8);
}

// One load where the machine is little-endian too: the reader's inner loop.
double f64_at(const char* p) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int k = 7; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(p[k]);
  }
  return std::bit_cast<double>(v);
}

}  // namespace

bool read_line_plan(std::string_view bytes, LinePlan* plan, std::string* err) {
  ByteReader in(bytes);
  std::vector<PlanValue>& values = plan->values;
  values.clear();
  while (in.left() > 0) {
    const size_t at = in.offset();
    if (!in.has(2)) {
      *err = truncated_tag(at);
      return false;
    }
    const uint16_t tag = in.u16();
    const size_t size = value_size(tag);
    if (tag != 0 && tag != 2 && tag != 5) {
      *err = unknown_tag(at, tag);
      return false;
    }
    if (!in.has(size)) {
      *err = truncated_value(at, tag, size, in.left());
      return false;
    }
    if (tag == 2) {
      values.push_back({PlanTag::kInt16, static_cast<double>(in.i16())});
    } else if (tag == 5) {
      values.push_back({PlanTag::kDouble, in.f64()});
    } else {
      values.push_back({});
    }
  }
  if (!last_metre_of(values.size(), &plan->last_metre, err)) return false;
  bool never_drawn = true;
  for (const auto& s : kStart)
    never_drawn &= plan->at(s.metre, s.coordinate).tag == PlanTag::kEmpty;
  if (never_drawn) return true;
  for (const auto& s : kStart) {
    const PlanValue v = plan->at(s.metre, s.coordinate);
    if (v.tag != PlanTag::kInt16 || v.value != s.value) {
      const size_t index = start_index(s, plan->last_metre);
      size_t at = 0;
      for (size_t i = 0; i < index; ++i) {
        at += values[i].tag == PlanTag::kInt16 ? 4 : values[i].tag == PlanTag::kDouble ? 10 : 2;
      }
      *err = wrong_start(s, at);
      return false;
    }
  }
  return true;
}

PlanPoints::PlanPoints(const LinePlan& plan)
    : last_metre_(plan.last_metre), values_(plan.values.size() * sizeof(double)) {
  double* out = reinterpret_cast<double*>(values_.data());
  for (const PlanValue& v : plan.values) {
    *out++ = v.tag == PlanTag::kEmpty ? std::numeric_limits<double>::quiet_NaN() : v.value;
  }
}

PlanPointsReader::PlanPointsReader(uint64_t size)
    // A drawn plan is doubles, 10 bytes each, but for 8 elements.
    : values_(static_cast<size_t>(size / 10 + 8) * sizeof(double)), capacity_(size / 10 + 8) {}

void PlanPointsReader::push(double value) {
  if (count_ == capacity_) {
    // More elements than the size told: a file of many empty ones, or one
    // that grew. Twice the room, as a vector would.
    const uint64_t more_capacity = std::max<uint64_t>(2 * capacity_, 16);
    HugePageBuffer more(static_cast<size_t>(more_capacity) * sizeof(double));
    if (count_ > 0) {
      std::memcpy(more.data(), values_.data(), static_cast<size_t>(count_) * sizeof(double));
    }
    values_ = std::move(more);
    capacity_ = more_capacity;
  }
  reinterpret_cast<double*>(values_.data())[count_++] = value;
}

void PlanPointsReader::mark(std::vector<uint64_t>& bits) {
  const size_t word = static_cast<size_t>(count_ / 64);
  if (word >= bits.size()) bits.resize(word + 1);
  bits[word] |= uint64_t{1} << (count_ % 64);
}

bool PlanPointsReader::marked(const std::vector<uint64_t>& bits, uint64_t index) const {
  const size_t word = static_cast<size_t>(index / 64);
  return word < bits.size() && (bits[word] >> (index % 64) & 1) != 0;
}

uint64_t PlanPointsReader::marked_before(const std::vector<uint64_t>& bits, uint64_t index) const {
  uint64_t n = 0;
  for (size_t w = 0; w < bits.size() && w * 64 < index; ++w) {
    const uint64_t below = index - w * 64;
    n += static_cast<uint64_t>(
        std::popcount(below >= 64 ? bits[w] : bits[w] & ((uint64_t{1} << below) - 1)));
  }
  return n;
}

int PlanPointsReader::element(const char* p, size_t left, std::string* err) {
  if (left < 2) return 0;
  const uint16_t tag = u16_at(p);
  if (tag == 5) {
    if (left < 10) return 0;
    push(f64_at(p + 2));
    return 10;
  }
  if (tag == 2) {
    if (left < 4) return 0;
    mark(int16_bits_);
    push(static_cast<double>(static_cast<int16_t>(u16_at(p + 2))));
    return 4;
  }
  if (tag == 0) {
    mark(empty_bits_);
    push(std::numeric_limits<double>::quiet_NaN());
    return 2;
  }
  *err = unknown_tag(offset_, tag);
  return -1;
}

bool PlanPointsReader::add(std::string_view bytes, std::string* err) {
  if (!fault_.empty()) {
    *err = fault_;
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  // An element cut by the last block's end: made whole from this one's
  // start, as far as it goes.
  if (pending_size_ > 0) {
    const size_t taken = std::min(left, sizeof pending_ - pending_size_);
    std::memcpy(pending_ + pending_size_, p, taken);
    const int n = element(pending_, pending_size_ + taken, err);
    if (n < 0) {
      fault_ = *err;
      return false;
    }
    if (n == 0) {
      pending_size_ += taken;
      return true;
    }
    const size_t from_block = static_cast<size_t>(n) - pending_size_;
    offset_ += static_cast<uint64_t>(n);
    pending_size_ = 0;
    p += from_block;
    left -= from_block;
  }
  while (left > 0) {
    // Doubles, all but 8 elements of a drawn plan, straight into the values
    // while the block and the room last.
    double* const out = reinterpret_cast<double*>(values_.data()) + count_;
    const uint64_t room = std::min<uint64_t>(left / 10, capacity_ - count_);
    uint64_t k = 0;
    for (; k < room && u16_at(p) == 5; ++k, p += 10) out[k] = f64_at(p + 2);
    count_ += k;
    offset_ += 10 * k;
    left -= static_cast<size_t>(10 * k);
    if (left == 0) break;
    const int n = element(p, left, err);
    if (n < 0) {
      fault_ = *err;
      return false;
    }
    if (n == 0) break;
    offset_ += static_cast<uint64_t>(n);
    p += n;
    left -= static_cast<size_t>(n);
  }
  std::memcpy(pending_, p, left);
  pending_size_ = left;
  return true;
}

bool PlanPointsReader::finish(PlanPoints* points, std::string* err) {
  if (!fault_.empty()) {
    *err = fault_;
    return false;
  }
  if (pending_size_ == 1) {
    *err = truncated_tag(offset_);
    return false;
  }
  if (pending_size_ > 1) {
    const uint16_t tag = u16_at(pending_);
    *err = truncated_value(offset_, tag, value_size(tag), pending_size_ - 2);
    return false;
  }
  int64_t last_metre = 0;
  if (!last_metre_of(count_, &last_metre, err)) return false;
  bool never_drawn = true;
  for (const auto& s : kStart) never_drawn &= marked(empty_bits_, start_index(s, last_metre));
  if (!never_drawn) {
    const double* values = reinterpret_cast<const double*>(values_.data());
    for (const auto& s : kStart) {
      const size_t index = start_index(s, last_metre);
      if (!marked(int16_bits_, index) || values[index] != s.value) {
        // Doubles take 10 bytes, integers 4 and empty elements 2.
        const uint64_t integers = marked_before(int16_bits_, index);
        const uint64_t empty = marked_before(empty_bits_, index);
        *err = wrong_start(s, 10 * uint64_t{index} - 6 * integers - 8 * empty);
        return false;
      }
    }
  }
  points->last_metre_ = last_metre;
  points->values_ = std::move(values_);
  // What is added after this starts a file anew, in room of its own.
  *this = PlanPointsReader(0);
  return true;
}

bool DrawnPlanLayout::of_size(uint64_t size, DrawnPlanLayout* layout) {
  // Both coordinates, 2 × (10 × M - 18) bytes: M from the size, then the
  // end of a plan of that M, which an odd size or one of another tenth
  // misses.
  const int64_t last = static_cast<int64_t>((size / 2 + 18) / 10);
  if (last < kMinPlanLastMetre || last > kMaxPlanLastMetre ||
      static_cast<uint64_t>(drawn_plan_offset(last, 1, last + 1)) != size) {
    return false;
  }
  layout->last_metre_ = last;
  return true;
}

uint64_t DrawnPlanLayout::offset(int q, int64_t metre) const {
  return static_cast<uint64_t>(drawn_plan_offset(last_metre_, q, metre));
}

bool DrawnPlanLayout::decode(int q, int64_t first, size_t n, std::string_view bytes,
                             double* out) const {
  if (first < 0 || static_cast<uint64_t>(first) + n > static_cast<uint64_t>(last_metre_) + 1 ||
      bytes.size() != offset(q, first + static_cast<int64_t>(n)) - offset(q, first)) {
    return false;
  }
  const char* p = bytes.data();
  size_t i = 0;
  // The start: the integers of kStart.
  for (; i < n && first + static_cast<int64_t>(i) < 2; ++i, p += 4) {
    const int64_t metre = first + static_cast<int64_t>(i);
    const double value = kStart[2 * q + metre].value;
    if (u16_at(p) != 2 || static_cast<int16_t>(u16_at(p + 2)) != value) return false;
    out[i] = value;
  }
  // The doubles, all but four elements of a coordinate.
  const size_t doubles_end = static_cast<size_t>(std::clamp<int64_t>(
      last_metre_ - 1 - first, static_cast<int64_t>(i), static_cast<int64_t>(n)));
  for (; i < doubles_end; ++i, p += 10) {
    if (u16_at(p) != 5) return false;
    out[i] = f64_at(p + 2);
  }
  for (; i < n; ++i, p += 2) {
    if (u16_at(p) != 0) return false;
    out[i] = std::numeric_limits<double>::quiet_NaN();
  }
  return true;
}

bool read_plan_points(std::string_view bytes, PlanPoints* points, std::string* err) {
  PlanPointsReader reader(bytes.size());
  return reader.add(bytes, err) && reader.finish(points, err);
}

}  // namespace scengen
