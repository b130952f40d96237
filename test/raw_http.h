#pragma once

// HTTP as the tests speak it to the watch's page server when a client
// library would hide what they check: the bytes of a request sent as they
// are, the bytes of the answer read until the server closes, and
// connections held open, silent or slow, as a hostile client would.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

namespace scengen::testing {

// A connection to 127.0.0.1:port, closed when it goes; fd() is -1 when it
// could not be made.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RawConnection& operator=(RawConnection&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  int fd() const { return fd_; }
  // Whether all of `bytes` went.
  bool send(std::string_view bytes);
  // What came until the server closed the connection, or until `patience`
  // passed (then `*closed`, if given, is false).
  std::string read_to_end(std::chrono::milliseconds patience, bool* closed = nullptr);
  // What came within `patience`, without waiting for the end.
  std::string read_some(std::chrono::milliseconds patience);

 private:
  int fd_ = -1;
};

// A GET of `target` with `Host: 127.0.0.1:PORT` and `fields` (lines of
// "Name: value\r\n"), and the whole answer.
std::string get(int port, const std::string& target, const std::string& fields = "");

// The answer's head and body, split at the first blank line.
struct Answer {
  std::string head;
  std::string body;
};
Answer split_answer(const std::string& answer);

}  // namespace scengen::testing
