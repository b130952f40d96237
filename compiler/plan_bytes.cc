/*
 * Implements the TrackPlan byte layout: reset sizes the buffer for a last metre, start writes
 * metres 0 and 1, drawn_to advances the drawn count and, once the plan is complete, writes the
 * closing empty tags. A listener is let go of before the buffer changes, told the new size after
 * it, and told of drawing through drawn_to. Copies rebuild through reset and drawn_to, so they
 * close and notify as a fresh drawing does.
 */
#include "compiler/plan_bytes.h"

#include <bit>
#include <utility>

namespace scengen {

void TrackPlan::reset(int64_t last_metre) {
  // A plan holds metres 0 and 1 and the two empty ones after M - 2; a line
  // has at least 7000 metres past its route.
  if (last_metre < 3) {
    clear();
    return;
  }
  if (listener_ != nullptr) listener_->let_go();
  last_metre_ = last_metre;
  // Example: M = 7000 gives 8 + 10 * 6997 + 4 = 69982 bytes per coordinate, so the buffer holds
  // 139964.
  coordinate_size_ = 10 * last_metre - 18;
  buffer_ = HugePageBuffer(static_cast<size_t>(2 * coordinate_size_));
  drawn_ = 0;
  next_news_ = 0;
  if (listener_ != nullptr) listener_->sized(*this);
}

void TrackPlan::listen(PlanListener* listener) {
  if (listener_ != nullptr && listener_ != listener) listener_->let_go();
  listener_ = listener;
  // The listener hears of the drawing at the next drawn_to, whatever the count reached.
  next_news_ = drawn_;
  if (listener_ != nullptr && !empty()) {
    listener_->sized(*this);
    // Replays the metres drawn so far to the new listener.
    if (drawn_ > 0) drawn_to(drawn_);
  }
}

TrackPlan::TrackPlan(TrackPlan&& other) noexcept { *this = std::move(other); }

TrackPlan& TrackPlan::operator=(TrackPlan&& other) noexcept {
  if (this == &other) return *this;
  listen(nullptr);
  other.listen(nullptr);
  buffer_ = std::move(other.buffer_);
  last_metre_ = std::exchange(other.last_metre_, -1);
  coordinate_size_ = std::exchange(other.coordinate_size_, 0);
  drawn_ = std::exchange(other.drawn_, 0);
  return *this;
}

TrackPlan::~TrackPlan() { listen(nullptr); }

void TrackPlan::close_coordinates() {
  for (int q = 0; q < 2; ++q) {
    // The last 4 bytes of each coordinate are the two 2-byte empty tags of metres M-1 and M.
    std::memset(buffer_.data() + (q + 1) * coordinate_size_ - 4, 0, 4);
  }
}

TrackPlan::TrackPlan(const TrackPlan& other) { *this = other; }

TrackPlan& TrackPlan::operator=(const TrackPlan& other) {
  if (this == &other) return *this;
  if (other.empty()) {
    clear();
    return *this;
  }
  reset(other.last_metre_);
  for (int q = 0; q < 2; ++q) {
    const std::string_view drawn = other.drawn_bytes(q);
    // Only drawn bytes are copied. Drawing the same count through drawn_to then closes the
    // coordinates if the source was complete.
    std::memcpy(buffer_.data() + offset(0, q), drawn.data(), drawn.size());
  }
  drawn_to(other.drawn_);
  return *this;
}

void TrackPlan::clear() {
  if (listener_ != nullptr) listener_->let_go();
  buffer_ = HugePageBuffer();
  last_metre_ = -1;
  coordinate_size_ = 0;
  drawn_ = 0;
}

void TrackPlan::start() {
  if (empty()) return;
  // Tag 2 and the integer, least significant byte first.
  static constexpr char kStart[2][8] = {{2, 0, 0, 0, 2, 0, 0, 0}, {2, 0, 0, 0, 2, 0, 1, 0}};
  for (int q = 0; q < 2; ++q) std::memcpy(buffer_.data() + offset(0, q), kStart[q], 8);
  drawn_ = 2;
}

double TrackPlan::coordinate(int64_t metre, int q) const {
  const char* p = buffer_.data() + offset(metre, q);
  // Metres 0 and 1 keep a signed 16-bit value after their 2-byte tag.
  if (metre < 2) {
    const auto v = static_cast<uint16_t>(static_cast<unsigned char>(p[2]) |
                                         (static_cast<unsigned char>(p[3]) << 8));
    return static_cast<double>(static_cast<int16_t>(v));
  }
  return std::bit_cast<double>(load_u64(p + 2));
}

PlanValue TrackPlan::at(int64_t metre, int q) const {
  if (metre >= drawn_) return {};
  return {metre < 2 ? PlanTag::kInt16 : PlanTag::kDouble, coordinate(metre, q)};
}

PlanValue TrackPlan::operator[](size_t i) const {
  // Example: M = 7000 gives 7001 elements per coordinate, so i = 7001 is metre 0 of coordinate 1.
  const auto per_coordinate = static_cast<size_t>(last_metre_ + 1);
  const int q = i < per_coordinate ? 0 : 1;
  return at(static_cast<int64_t>(i - static_cast<size_t>(q) * per_coordinate), q);
}

std::string_view TrackPlan::drawn_bytes(int q) const {
  if (drawn_ == 0) return {};
  // The drawn length is the same for both coordinates, e.g. 8 bytes when drawn_ is 2.
  return {buffer_.data() + offset(0, q), offset(drawn_, 0)};
}

std::string_view TrackPlan::metres_bytes(int q, int64_t from, int64_t to) const {
  if (to <= from) return {};
  const size_t begin = offset(from, q);
  // Reaching M-1 extends the end to M+1's offset, taking the 4 closing tag bytes.
  const size_t end = offset(to == last_metre_ - 1 ? last_metre_ + 1 : to, q);
  return {buffer_.data() + begin, end - begin};
}

}  // namespace scengen
