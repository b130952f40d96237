#include "output/plan_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "output/replace_file.h"

namespace scengen {
namespace {

constexpr size_t kStreamFrom = size_t{4} << 20;

// Where metre m's element starts within its coordinate: metres 0 and 1 take
// 4 bytes each, the drawn ones 10.
int64_t coordinate_offset(int64_t m) { return m < 2 ? 4 * m : 8 + 10 * (m - 2); }

bool write_at(int fd, const char* bytes, int64_t size, int64_t at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, bytes, static_cast<size_t>(size), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n, size -= n, at += n;
  }
  return true;
}

}  // namespace

PlanStream::~PlanStream() { let_go(); }

void PlanStream::sized(const TrackPlan& plan) {
  let_go();
  // A small plan is written in a moment after the compile: a thread would
  // cost more than it saves.
  if (plan.bytes().size() < kStreamFrom) return;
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
  std::error_code ec;
  if (failed_ || temporary_.empty()) {
    let_go();
    return false;
  }
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    let_go();
    return false;
  }
  temporary_.clear();
  plan_ = nullptr;
  return true;
}

void PlanStream::write_file() {
  std::unique_lock lock(mutex_);
  const TrackPlan& plan = *plan_;
  lock.unlock();
  const int64_t last_metre = plan.last_metre();
  const int64_t coordinate_size = 10 * last_metre - 18;
  const std::string_view bytes = plan.bytes();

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
    // The bytes of metres written..told-1 of each coordinate; of a plan
    // drawn in full, up to the end with the empty tags of its last two.
    const int64_t from = coordinate_offset(written);
    const int64_t to = told == last_metre - 1 ? coordinate_size : coordinate_offset(told);
    for (int64_t q = 0; q < 2 && ok && to > from; ++q) {
      const int64_t at = q * coordinate_size + from;
      ok = write_at(fd, bytes.data() + at, to - from, at);
      if (ok && replaces) sync_file_range(fd, at, to - from, SYNC_FILE_RANGE_WRITE);
    }
    written = told;
    lock.lock();
    if (!ok || (last && told_ == written)) break;
  }
  lock.unlock();
  if (close(fd) != 0) ok = false;
  lock.lock();
  failed_ = !ok;
}

}  // namespace scengen
