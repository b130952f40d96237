#pragma once

// The track plan held as the bytes of the line plan file, so that the file
// is one write of them. With M the plan's last metre, each coordinate takes
// 10 * M - 18 bytes once drawn, coordinate 0 first, then coordinate 1:
//
//   metres 0 and 1      tag u16 = 2, then the value as i16     4 bytes each
//   metres 2 .. M-2     tag u16 = 5, then the value as f64    10 bytes each
//   metres M-1 and M    tag u16 = 0 and nothing after it       2 bytes each
//
// all little-endian. Metres are drawn one at a time, both coordinates at
// once, from metre 2 on and never past M - 2; those not drawn are empty
// elements. A plan cut short (a compile that stopped) holds metres
// 0..drawn()-1, and its file is each coordinate's drawn bytes followed by
// an empty tag for every metre after them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "compiler/huge_page_buffer.h"
#include "compiler/plan_listener.h"

namespace scengen {

// Where coordinate q's element for `metre` starts in the file of a plan
// drawn in full, M = last_metre, as laid out above; for metre M + 1, where
// the coordinate ends: 10 * M - 18 bytes after its start.
constexpr int64_t drawn_plan_offset(int64_t last_metre, int q, int64_t metre) {
  const int64_t in_coordinate = metre < 2 ? 4 * metre
                                : metre < last_metre
                                    ? 8 + 10 * (metre - 2)
                                    : 10 * last_metre - 22 + 2 * (metre - last_metre + 1);
  return q * (10 * last_metre - 18) + in_coordinate;
}

// An element of the track plan is empty (never drawn), a 16-bit integer
// (metres 0 and 1) or a double; the line plan file tags each with its state,
// as an unsigned 16-bit number.
enum class PlanTag : uint8_t { kEmpty = 0, kInt16 = 2, kDouble = 5 };

struct PlanValue {
  PlanTag tag = PlanTag::kEmpty;
  double value = 0;  // for kInt16 the integer, held exactly

  bool operator==(const PlanValue&) const = default;
};

class TrackPlan {
 public:
  TrackPlan() = default;
  // A copy holds the same metres; only the bytes written are copied.
  TrackPlan(const TrackPlan& other);
  TrackPlan& operator=(const TrackPlan& other);
  // A moved plan is not listened to, nor is a copy.
  TrackPlan(TrackPlan&& other) noexcept;
  TrackPlan& operator=(TrackPlan&& other) noexcept;
  ~TrackPlan();

  // Tells `listener` of each change from now on; nullptr for no one. The
  // one told before is let go of.
  void listen(PlanListener* listener);

  // Metres 0..last_metre of both coordinates, every one empty.
  void reset(int64_t last_metre);
  void clear();
  bool empty() const { return last_metre_ < 0; }
  int64_t last_metre() const { return last_metre_; }
  // Elements, two for each metre; 0 when empty.
  size_t size() const { return empty() ? 0 : 2 * static_cast<size_t>(last_metre_ + 1); }

  // Metres 0 and 1 as the integers (0, 0) and (0, 1): the line starts at
  // the origin heading along coordinate 1. Nothing from metre 2 on is drawn
  // after it.
  void start();
  // How many metres are drawn: 0 before start(), 2 after it, at most M - 1.
  int64_t drawn() const { return drawn_; }
  // Coordinate q of a drawn metre.
  double coordinate(int64_t metre, int q) const;
  // Draws metre drawn() at (x0, x1). drawn() must be below M - 1.
  void append(double x0, double x1) {
    put(buffer_.data() + offset(drawn_, 0), x0);
    put(buffer_.data() + offset(drawn_, 1), x1);
    drawn_to(drawn_ + 1);
  }

  // For a loop that draws many metres: where metre drawn() of coordinate q
  // goes, each next metre kElementSize bytes further; put() writes one, and
  // drawn_to(n) says that metres up to n - 1 are drawn. The loop keeps the
  // pointers in registers, which the plan's own members, reached through
  // the bytes it writes, could not be.
  static constexpr int64_t kElementSize = 10;
  char* next_element(int q) { return buffer_.data() + offset(drawn_, q); }
  void drawn_to(int64_t n) {
    drawn_ = n;
    if (complete()) close_coordinates();
    if (listener_ != nullptr && (n >= next_news_ || complete())) {
      next_news_ = n + kPlanNewsEvery;
      listener_->drawn(n);
    }
  }
  // A double's element: its tag, then its bits, least significant byte
  // first.
  static void put(char* p, double v) {
    p[0] = static_cast<char>(PlanTag::kDouble);
    p[1] = 0;
    store_u64(p + 2, std::bit_cast<uint64_t>(v));
  }

  // Element `metre` of coordinate q (0 or 1), and element i in file order:
  // coordinate 0 of metres 0..M, then coordinate 1.
  PlanValue at(int64_t metre, int q) const;
  PlanValue operator[](size_t i) const;

  // Every metre up to M - 2 drawn: bytes() is the whole file.
  bool complete() const { return !empty() && drawn_ == last_metre_ - 1; }
  std::string_view bytes() const { return {buffer_.data(), buffer_.size()}; }
  // The file's bytes of coordinate q's drawn metres; the empty tags of the
  // rest follow them in the file.
  std::string_view drawn_bytes(int q) const;
  // The file's bytes of metres from..to-1 of coordinate q (to at most
  // drawn()), and when `to` completes the plan the empty tags of its last
  // two metres too; within bytes(), so their place in the file is their
  // distance from bytes().data().
  std::string_view metres_bytes(int q, int64_t from, int64_t to) const;

 private:
  // Writes the empty tags of metres M-1 and M, which close each coordinate
  // of a plan drawn in full.
  void close_coordinates();
  // Where the element of `metre` of coordinate q starts.
  size_t offset(int64_t metre, int q) const {
    return static_cast<size_t>(drawn_plan_offset(last_metre_, q, metre));
  }
  static uint64_t load_u64(const char* p) {
    uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&v, p, sizeof v);
    } else {
      for (int k = 7; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(p[k]);
    }
    return v;
  }
  static void store_u64(char* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &v, sizeof v);
    } else {
      for (int k = 0; k < 8; ++k) p[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    }
  }

  HugePageBuffer buffer_;
  int64_t last_metre_ = -1;
  int64_t coordinate_size_ = 0;  // 10 * M - 18
  int64_t drawn_ = 0;
  PlanListener* listener_ = nullptr;
  int64_t next_news_ = 0;  // the listener hears of the drawing from here on
};

}  // namespace scengen
