#pragma once

// The burst rule: the events of one save (an editor's temporary file, a
// rename, a delete and a create) and of saves in quick succession give one
// compile. It is due once the events have been quiet for kQuiet, and never
// later than kLongest after the first of them, so that a stream of events
// that never pauses is still compiled.

#include <chrono>
#include <optional>

namespace scengen {

class Burst {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{20};
  static constexpr std::chrono::milliseconds kLongest{250};

  // An event came at `now`.
  void note(Clock::time_point now);
  // When the burst is due; nullopt when no event waits.
  std::optional<Clock::time_point> due() const;
  // Whether an event waits and its burst is due at `now`; then the burst is
  // taken, and the next event starts another.
  bool take(Clock::time_point now);

 private:
  std::optional<Clock::time_point> first_;
  Clock::time_point last_{};
};

}  // namespace scengen
