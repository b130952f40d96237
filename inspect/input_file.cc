/*
 * Opens a named input through InputFile, which refuses folders and anything that is not a regular
 * file, and reports a size over the caller's limit before any byte is read. The file can then be
 * read in order with read_next() or at chosen offsets with read_at(). read_input_blocks() drives
 * one InputFile through a 64 KB stack buffer, calling `opened` once and then `take` once per
 * block. read_input_file() gathers those blocks into a string. read_source_text() adds the
 * source-text limit, one-line messages and a NUL check. Each platform has its own InputFile, and
 * both give the same answers.
 */
#include "inspect/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "compiler/path_text.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace scengen {

#ifdef _WIN32

// Windows has neither FIFOs that block an open nor pread: a folder is found
// before the open (which would only say "Permission denied"), and a read at
// an offset is ReadFile's with the offset in its OVERLAPPED.
InputFile::~InputFile() {
  if (fd_ >= 0) _close(fd_);
}

InputRead InputFile::open(const std::filesystem::path& path, uint64_t max_bytes, uint64_t* size,
                          std::string* err) {
  // A second open closes the first descriptor, and fd_ is reset so that an early refusal below
  // leaves nothing for the destructor to close twice.
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  std::error_code ec;
  // With an error_code this never throws; a path it cannot look at counts as no folder, and the
  // open below reports why, as in "No such file or directory".
  if (std::filesystem::is_directory(path, ec)) {
    *err = std::strerror(EISDIR);
    return InputRead::kFailed;
  }
  // _wopen takes the path's wide form. _O_BINARY keeps bytes as they are, and _O_NOINHERIT keeps
  // the descriptor from child processes.
  fd_ = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd_ < 0) {
    *err = std::strerror(errno);
    return InputRead::kFailed;
  }
  struct _stati64 st;
  if (_fstati64(fd_, &st) != 0) {
    *err = std::strerror(errno);
    return InputRead::kFailed;
  }
  if ((st.st_mode & _S_IFMT) != _S_IFREG) {
    *err = "not a regular file";
    return InputRead::kFailed;
  }
  *size = static_cast<uint64_t>(st.st_size);
  // A size equal to max_bytes is accepted, and one byte more is kTooLarge. This is the size at
  // open time; read_input_blocks() checks again as it reads.
  return *size > max_bytes ? InputRead::kTooLarge : InputRead::kOk;
}

bool InputFile::read_at(uint64_t offset, char* out, size_t n) {
  // ReadFile takes an offset, so the descriptor's underlying handle is needed.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (handle == INVALID_HANDLE_VALUE) return false;
  while (n > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // Each round asks for at most 2^30 bytes so the count fits a DWORD; a 3 GiB request takes at
    // least three rounds.
    const DWORD want = n > (1u << 30) ? DWORD{1} << 30 : static_cast<DWORD>(n);
    DWORD got = 0;
    // No bytes means the end of the file came before n bytes, so a shrunk file gives false, not a
    // short read.
    if (!ReadFile(handle, out, want, &got, &at) || got == 0) return false;
    out += got;
    offset += got;
    n -= got;
  }
  return true;
}

bool InputFile::read_next(char* out, size_t n, size_t* got, std::string* err) {
  // _read takes an unsigned count and returns an int, so one request is capped at INT_MAX and *got
  // tells how many came.
  const int r = _read(fd_, out, static_cast<unsigned>(n > INT_MAX ? INT_MAX : n));
  if (r < 0) {
    *err = std::strerror(errno);
    return false;
  }
  *got = static_cast<size_t>(r);
  return true;
}

#else

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

InputRead InputFile::open(const std::filesystem::path& path, uint64_t max_bytes, uint64_t* size,
                          std::string* err) {
  if (fd_ >= 0) ::close(fd_);
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    *err = std::strerror(errno);
    return InputRead::kFailed;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    *err = std::strerror(errno);
    return InputRead::kFailed;
  }
  // The folder is checked before the regular-file test so that it gets the system's "Is a
  // directory", as on Windows.
  if (S_ISDIR(st.st_mode)) {
    *err = std::strerror(EISDIR);
    return InputRead::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    *err = "not a regular file";
    return InputRead::kFailed;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return *size > max_bytes ? InputRead::kTooLarge : InputRead::kOk;
}

bool InputFile::read_at(uint64_t offset, char* out, size_t n) {
  while (n > 0) {
    // pread leaves the position that read_next() uses alone, and a read cut by a signal is
    // retried.
    const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes is the end of the file before n bytes were read, meaning the file shrank.
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool InputFile::read_next(char* out, size_t n, size_t* got, std::string* err) {
  for (;;) {
    // Only EINTR is retried; any other error is reported with the system's text.
    const ssize_t r = ::read(fd_, out, n);
    if (r >= 0) {
      *got = static_cast<size_t>(r);
      return true;
    }
    if (errno != EINTR) {
      *err = std::strerror(errno);
      return false;
    }
  }
}

#endif

InputRead read_input_blocks(const std::filesystem::path& path, uint64_t max_bytes,
                            const std::function<void(uint64_t size)>& opened,
                            const std::function<void(std::string_view block)>& take, uint64_t* size,
                            std::string* err) {
  InputFile file;
  uint64_t opened_size = 0;
  const InputRead answer = file.open(path, max_bytes, &opened_size, err);
  // *size is written only for kTooLarge; on kOk or kFailed it keeps whatever the caller put there.
  if (answer == InputRead::kTooLarge) *size = opened_size;
  if (answer != InputRead::kOk) return answer;
  // Runs once, after the file is accepted and before any block, so the caller can size its
  // storage.
  opened(opened_size);
  char buffer[1 << 16];
  uint64_t total = 0;
  for (;;) {
    size_t n = 0;
    if (!file.read_next(buffer, sizeof buffer, &n, err)) return InputRead::kFailed;
    // An empty file gives opened(0) and no call to take.
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // A file that grows while it is read is held to the same limit.
    if (total > max_bytes) {
      *size = total;
      return InputRead::kTooLarge;
    }
    take(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return InputRead::kOk;
}

InputRead read_input_file(const std::filesystem::path& path, uint64_t max_bytes,
                          std::string* contents, uint64_t* size, std::string* err) {
  contents->clear();
  const InputRead result = read_input_blocks(
      path, max_bytes, [&](uint64_t bytes) { contents->reserve(static_cast<size_t>(bytes)); },
      [&](std::string_view block) { contents->append(block); }, size, err);
  // Blocks appended before a growing file passed the limit are dropped, so kTooLarge always leaves
  // the contents empty.
  if (result == InputRead::kTooLarge) contents->clear();
  return result;
}

bool read_source_text(const std::filesystem::path& path, std::string* contents, std::string* err) {
  uint64_t size = 0;
  std::string reason;
  switch (read_input_file(path, kMaxSourceText, contents, &size, &reason)) {
    case InputRead::kFailed:
      *err = "cannot read " + utf8_of(path) + ": " + reason;
      return false;
    case InputRead::kTooLarge:
      *err = utf8_of(path) + ": too large for a source text: " + std::to_string(size) +
             " bytes, at most " + std::to_string(kMaxSourceText);
      return false;
    case InputRead::kOk:
      break;
  }
  // A text never holds a NUL byte: this is some other kind of file.
  const std::size_t nul = contents->find('\0');
  if (nul != std::string::npos) {
    *err = utf8_of(path) + ": not a text: NUL byte at byte " + std::to_string(nul);
    contents->clear();
    return false;
  }
  return true;
}

}  // namespace scengen
