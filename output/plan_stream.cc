#include "output/plan_stream.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>

#include "output/replace_file.h"

namespace scengen {
namespace {

constexpr size_t kStreamFrom = size_t{4} << 20;

#ifndef _WIN32
bool write_at(int fd, const char* bytes, int64_t size, int64_t at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, bytes, static_cast<size_t>(size), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n, size -= n, at += n;
  }
  return true;
}
#endif

}  // namespace

PlanStream::~PlanStream() { let_go(); }

void PlanStream::sized(const TrackPlan& plan) {
  let_go();
  // A small plan is written in a moment after the compile: a thread would
  // cost more than it saves.
  if (plan.bytes().size() < kStreamFrom) return;
#ifdef _WIN32
  // On Windows every plan is written after the compile.
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    plan_ = &plan;
    told_ = plan.drawn();
    last_ = stop_ = failed_ = false;
  }
  try {
    thread_ = std::thread([this] {
      // Whatever goes wrong here (no memory for a name, say) only leaves the
      // file to the ordinary write.
      try {
        write_file();
      } catch (...) {
        std::lock_guard lock(mutex_);
        failed_ = true;
      }
    });
  } catch (const std::system_error&) {
    // No thread to spare: the file is written after the compile.
    plan_ = nullptr;
  }
}

void PlanStream::drawn(int64_t metres) {
  {
    std::lock_guard lock(mutex_);
    told_ = metres;
  }
  wake_.notify_one();
}

void PlanStream::let_go() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }
  plan_ = nullptr;
}

bool PlanStream::commit(const TrackPlan& plan) {
  if (!thread_.joinable() || plan_ != &plan || !plan.complete()) {
    let_go();
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    told_ = plan.drawn();
    last_ = true;
  }
  wake_.notify_one();
  thread_.join();
  std::string reason;
  if (failed_ || temporary_.empty() || !rename_over(temporary_, target_, &reason)) {
    let_go();
    return false;
  }
  temporary_.clear();
  plan_ = nullptr;
  return true;
}

void PlanStream::write_file() {
#ifdef _WIN32
  std::lock_guard lock(mutex_);
  failed_ = true;
#else
  std::unique_lock lock(mutex_);
  const TrackPlan& plan = *plan_;
  lock.unlock();
  const char* const file_start = plan.bytes().data();

  // "x": a fresh file, never one that happens to exist already.
  std::filesystem::path temporary;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = temporary_file_name(target_, attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  // Renamed over a file that exists, the file is written out to the disk
  // first, by the file system, to keep the data it replaces safe: that
  // writing is started here for each part as it is written, while the
  // drawing goes on, rather than all at the rename.
  std::error_code ec;
  const bool replaces = std::filesystem::exists(target_, ec);
  lock.lock();
  if (fd < 0) {
    failed_ = true;
    return;
  }
  temporary_ = temporary;

  int64_t written = 0;  // metres in the file
  bool ok = true;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || last_ || told_ > written; });
    if (stop_) break;
    const int64_t told = told_;
    const bool last = last_;
    lock.unlock();
    // The bytes of metres written..told-1 of each coordinate, at their
    // places in the file.
    for (int q = 0; q < 2 && ok; ++q) {
      const std::string_view part = plan.metres_bytes(q, written, told);
      if (part.empty()) continue;
      const int64_t at = part.data() - file_start;
      const auto size = static_cast<int64_t>(part.size());
      ok = write_at(fd, part.data(), size, at);
      if (ok && replaces) sync_file_range(fd, at, size, SYNC_FILE_RANGE_WRITE);
    }
    written = told;
    lock.lock();
    if (!ok || (last && told_ == written)) break;
  }
  lock.unlock();
  if (close(fd) != 0) ok = false;
  lock.lock();
  failed_ = !ok;
#endif
}

}  // namespace scengen
