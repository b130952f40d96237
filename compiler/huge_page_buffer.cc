#include "compiler/huge_page_buffer.h"

#include <cstdint>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace scengen {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kThreshold = size_t{1} << 20;
constexpr size_t kSmallTail = size_t{64} << 10;

[[maybe_unused]] size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

HugePageBuffer::HugePageBuffer(size_t size) : size_(size) {
  if (size == 0) return;
#ifdef __linux__
  if (size >= kThreshold) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (size > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    // Up to the next 2 MB when little would be wasted (the carried line's
    // 2,059,964 bytes become one huge page), else to the next small page.
    const size_t kept = round_up(size, kHugePage) - size <= kSmallTail ? round_up(size, kHugePage)
                                                                       : round_up(size, page);
    // Map 2 MB more than kept, then give back what lies before the first
    // 2 MB boundary and after the kept pages.
    const size_t asked = kept + kHugePage;
    void* p = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    char* base = static_cast<char*>(p);
    const uintptr_t start = round_up(reinterpret_cast<uintptr_t>(base), kHugePage);
    char* aligned = base + (start - reinterpret_cast<uintptr_t>(base));
    const size_t head = static_cast<size_t>(aligned - base);
    if (head > 0) munmap(base, head);
    if (asked - head > kept) munmap(aligned + kept, asked - head - kept);
    madvise(aligned, kept, MADV_HUGEPAGE);  // a hint: refused, the pages stay small
    data_ = aligned;
    mapped_ = kept;
    return;
  }
#endif
  data_ = new char[size];
}

HugePageBuffer::~HugePageBuffer() { release(); }

HugePageBuffer::HugePageBuffer(HugePageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

HugePageBuffer& HugePageBuffer::operator=(HugePageBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void HugePageBuffer::release() {
  if (data_ == nullptr) return;
#ifdef __linux__
  if (mapped_ > 0) {
    munmap(data_, mapped_);
    data_ = nullptr;
    return;
  }
#endif
  delete[] data_;
  data_ = nullptr;
}

}  // namespace scengen
