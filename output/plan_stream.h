#pragma once

// The line plan file written while the plan is drawn, for a plan of 4 MB
// or more (a route of some 200 km and longer). A thread of its own
// writes each coordinate's metres, as it hears of them, at their places in
// a fresh file beside the target (coordinate 1 from byte 10 * M - 18 on);
// once the compile has come through and the plan is drawn in full, the
// file is renamed over the target. The 20 MB of the longest line are then
// mostly written by the time the parse ends, instead of after it. When the
// file replaces another, each part is also sent on to the disk as it is
// written (the file system would do it all at the rename, to keep the
// replaced data safe).
//
// A plan cut short (an error stopped the parse) has empty tags where its
// drawing stopped, and coordinate 1 starts elsewhere: that file, and any
// the thread could not write, is left to the ordinary write after the
// compile, which says what went wrong as it always does.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "compiler/plan_bytes.h"
#include "compiler/plan_listener.h"

namespace scengen {

class PlanStream : public PlanListener {
 public:
  explicit PlanStream(std::filesystem::path target) : target_(std::move(target)) {}
  ~PlanStream() override;
  PlanStream(const PlanStream&) = delete;
  PlanStream& operator=(const PlanStream&) = delete;

  void sized(const TrackPlan& plan) override;
  void drawn(int64_t metres) override;
  void let_go() override;

  // Finishes the file of `plan` and renames it over the target: true. False
  // when `plan` was not followed, is not drawn in full, or its file could
  // not be written: nothing is left behind then, and the caller writes the
  // file itself.
  bool commit(const TrackPlan& plan);

 private:
  void write_file();

  const std::filesystem::path target_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Shared with the thread, under mutex_.
  const TrackPlan* plan_ = nullptr;
  int64_t told_ = 0;                 // metres drawn, as last heard
  bool last_ = false;                // told_ is all there will be
  bool stop_ = false;                // give up: write nothing more
  bool failed_ = false;              // a write failed; the file is gone
  std::filesystem::path temporary_;  // the thread's file, written in full
};

}  // namespace scengen
