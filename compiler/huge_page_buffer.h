#pragma once

// The memory of the track plan. A plan is large (1.9 MB for the carried
// line, 20 MB for the longest) and is touched page by page as it is drawn;
// on a virtual machine every 4 KB page first touched can cost some 16
// microseconds, more than drawing it. A buffer of 1 MB or more therefore
// starts on a 2 MB boundary and, on Linux, is offered transparent huge
// pages, so that one fault maps 2 MB; its tail past the last whole 2 MB
// stays in small pages, so that no more is mapped than it holds, unless
// at most 64 KB would fill it. Where the system declines, the pages are
// ordinary and nothing else changes.
//
// The bytes are not set: whoever fills the buffer writes every byte it
// hands on, and the system's zeroed pages are not zeroed a second time.

#include <cstddef>

namespace scengen {

class HugePageBuffer {
 public:
  HugePageBuffer() = default;
  // `size` bytes, not set. Throws std::bad_alloc when there is no memory.
  explicit HugePageBuffer(size_t size);
  ~HugePageBuffer();
  HugePageBuffer(HugePageBuffer&& other) noexcept;
  HugePageBuffer& operator=(HugePageBuffer&& other) noexcept;
  HugePageBuffer(const HugePageBuffer&) = delete;
  HugePageBuffer& operator=(const HugePageBuffer&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;  // bytes mapped by the system, 0 when allocated by new
};

}  // namespace scengen
