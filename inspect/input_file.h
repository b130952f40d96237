#pragma once

// Reading a file the user names on the command line. Whatever the name turns
// out to be, the read ends soon and with a clear answer: a folder, a FIFO or
// a device is refused before any byte is read (a FIFO would wait for a
// writer forever), and a file larger than the caller's limit is refused
// without reading it whole.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace scengen {

enum class InputRead {
  kOk,
  kFailed,    // *err: the system's reason, or "not a regular file"
  kTooLarge,  // *size: the file's size in bytes (at least max_bytes + 1)
};

InputRead read_input_file(const std::filesystem::path& path, uint64_t max_bytes,
                          std::string* contents, uint64_t* size, std::string* err);

// The same reading and the same answers, without keeping the bytes: `opened`
// gets the file's size as it stands once it is opened and accepted, then
// `take` each block as it is read, in order, so that a 20 MB file can be
// decoded through a 64 KB buffer. A file that grows while it is read is
// still refused past max_bytes, after some of its blocks were taken.
InputRead read_input_blocks(const std::filesystem::path& path, uint64_t max_bytes,
                            const std::function<void(uint64_t size)>& opened,
                            const std::function<void(std::string_view block)>& take, uint64_t* size,
                            std::string* err);

// A file opened as read_input_blocks() opens it, with the same answers, to
// be read at offsets of the caller's choosing.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // *size: the file's size as it stands once opened (kOk), or its size when
  // larger than max_bytes (kTooLarge).
  InputRead open(const std::filesystem::path& path, uint64_t max_bytes, uint64_t* size,
                 std::string* err);
  // `n` bytes from `offset` into `out`. False when the file no longer has
  // them (it shrank) or they cannot be read.
  bool read_at(uint64_t offset, char* out, size_t n);
  // Up to `n` bytes from where the last read_next() ended: how many, 0 at
  // the end of the file. False, with *err, when they cannot be read.
  bool read_next(char* out, size_t n, size_t* got, std::string* err);

 private:
  int fd_ = -1;
};

// The largest source text `compile` accepts: many times the longest line the
// compiler can hold, small enough to read and parse in well under a second.
inline constexpr uint64_t kMaxSourceText = 16 * 1024 * 1024;

// Reads an author's line or train text. On failure *err is one line naming
// the file: "cannot read PATH: No such file or directory", "PATH: not a
// text: NUL byte at byte 12", "PATH: too large for a source text ...".
bool read_source_text(const std::filesystem::path& path, std::string* contents, std::string* err);

}  // namespace scengen
