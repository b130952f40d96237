#include "inspect/drawn_plan_walk.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace scengen {
namespace {

// 64 KB of each coordinate's bytes a block.
constexpr size_t kBlockMetres = 6553;

struct Block {
  std::vector<double> xs = std::vector<double>(kBlockMetres);
  std::vector<double> ys = std::vector<double>(kBlockMetres);
  size_t n = 0;
};

// Block b of the plan read and decoded into `block`, through `bytes`.
bool read_block(InputFile& file, const DrawnPlanLayout& layout, size_t b, std::vector<char>& bytes,
                Block& block) {
  const int64_t first = static_cast<int64_t>(b * kBlockMetres);
  block.n = static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(kBlockMetres), layout.last_metre() + 1 - first));
  for (int q = 0; q < 2; ++q) {
    const uint64_t from = layout.offset(q, first);
    const auto count =
        static_cast<size_t>(layout.offset(q, first + static_cast<int64_t>(block.n)) - from);
    bytes.resize(std::max(bytes.size(), count));
    if (!file.read_at(from, bytes.data(), count) ||
        !layout.decode(q, first, block.n, std::string_view(bytes.data(), count),
                       (q == 0 ? block.xs : block.ys).data())) {
      return false;
    }
  }
  return true;
}

// A pause in a loop that waits on another thread.
void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

size_t block_count(const DrawnPlanLayout& layout) {
  return (static_cast<size_t>(layout.last_metre()) + kBlockMetres) / kBlockMetres;
}

bool walk_in_turn(InputFile& file, const DrawnPlanLayout& layout, PlanWalker& walker) {
  Block block;
  std::vector<char> bytes;
  for (size_t b = 0; b < block_count(layout); ++b) {
    if (!read_block(file, layout, b, bytes, block)) return false;
    walker.metres(block.xs.data(), block.ys.data(), block.n);
  }
  return true;
}

// The reader a few blocks ahead of the walk, in a thread of its own.
bool walk_beside_reader(InputFile& file, const DrawnPlanLayout& layout, PlanWalker& walker) {
  constexpr size_t kSlots = 3;
  std::array<Block, kSlots> slots;
  const size_t blocks = block_count(layout);
  // Blocks read and blocks walked; a fault the reader met; the walk over.
  // Each is written under the mutex and read with or without it.
  std::atomic<size_t> read{0}, walked{0};
  std::atomic<bool> fault{false}, over{false};
  std::mutex mutex;
  std::condition_variable changed;
  // A block takes some 25 µs to read or to walk: a thread whose next step
  // waits on the other looks again for about that long before it sleeps,
  // as waking a sleeping thread costs as much again on a virtual machine.
  auto await = [&](auto ready) {
    for (int spin = 0; spin < 1000 && !ready(); ++spin) relax();
    if (ready()) return;
    std::unique_lock lock(mutex);
    changed.wait(lock, ready);
  };
  auto publish = [&](auto& what, auto value) {
    {
      std::lock_guard lock(mutex);
      what = value;
    }
    changed.notify_all();
  };
  auto reader = [&] {
    try {
      std::vector<char> bytes;
      for (size_t b = 0; b < blocks; ++b) {
        await([&] { return b - walked < kSlots || over; });
        if (over) return;
        if (!read_block(file, layout, b, bytes, slots[b % kSlots])) break;
        publish(read, b + 1);
      }
    } catch (...) {
      // No memory for a block's bytes, say: the general way will tell.
    }
    if (read < blocks) publish(fault, true);
  };
  std::thread thread;
  try {
    thread = std::thread(reader);
  } catch (const std::system_error&) {
    // No thread to be had: the blocks in turn.
    return walk_in_turn(file, layout, walker);
  }
  // Whichever way the walk ends, even by a throw, the reader is told and
  // waited for.
  auto stop_reader = [&] {
    publish(over, true);
    thread.join();
  };
  struct Ending {
    decltype(stop_reader)& stop;
    ~Ending() { stop(); }
  } ending{stop_reader};
  for (size_t b = 0; b < blocks; ++b) {
    await([&] { return read > b || fault; });
    if (read <= b) return false;
    const Block& block = slots[b % kSlots];
    walker.metres(block.xs.data(), block.ys.data(), block.n);
    publish(walked, b + 1);
  }
  return true;
}

}  // namespace

bool walk_drawn_plan(InputFile& file, const DrawnPlanLayout& layout, int32_t last_metre,
                     const PlanWalkWants& wants, PlanWalk* walk) {
  PlanWalker walker(layout.last_metre(), last_metre, wants);
  if (!walk_beside_reader(file, layout, walker)) return false;
  *walk = walker.finish();
  return true;
}

}  // namespace scengen
