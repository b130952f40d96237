/*
 * note keeps the first event's time until take clears it and always moves last_; due is the
 * earlier of kQuiet after the last event and kLongest after the first.
 */
#include "watch/burst.h"

#include <algorithm>

namespace scengen {

void Burst::note(Clock::time_point now) {
  if (!first_) first_ = now;
  last_ = now;
}

std::optional<Burst::Clock::time_point> Burst::due() const {
  if (!first_) return std::nullopt;
  return std::min(last_ + kQuiet, *first_ + kLongest);
}

bool Burst::take(Clock::time_point now) {
  const std::optional<Clock::time_point> when = due();
  if (!when || now < *when) return false;
  first_.reset();
  return true;
}

}  // namespace scengen
