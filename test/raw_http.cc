/*
 * Opens TCP connections to the loopback address and moves raw bytes over them. send loops until
 * every byte is written, read_to_end gathers data until the peer closes or the deadline passes,
 * and read_some takes a single receive. get builds a request on top of these, and split_answer
 * cuts the reply.
 */
#include "test/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace scengen::testing {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// If connect fails, the socket is closed and fd_ stays at -1, which is what fd() reports to
// callers such as get.
RawConnection::RawConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to an already closed connection into an error return instead of a
    // SIGPIPE that would end the test process; after a short write the loop sends the rest.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string RawConnection::read_to_end(std::chrono::milliseconds patience, bool* closed) {
  std::string got;
  const auto deadline = Clock::now() + patience;
  if (closed) *closed = false;
  for (;;) {
    // The time left is worked out again on each pass, so the whole read stays within patience;
    // e.g. with 30 s of patience and data at 10 s, the next poll waits at most 20 s.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return got;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    // recv gives 0 when the server closes in order; that, or an error, ends the read with what
    // came so far and closed set.
    if (n <= 0) {
      if (closed) *closed = true;
      return got;
    }
    got.append(buffer, static_cast<size_t>(n));
  }
}

std::string RawConnection::read_some(std::chrono::milliseconds patience) {
  std::string got;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(patience.count())) <= 0) return got;
  char buffer[65536];
  // This is a single receive of at most 64 KiB, so a longer answer comes back only in part;
  // MSG_DONTWAIT keeps the call from blocking.
  const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n > 0) got.assign(buffer, static_cast<size_t>(n));
  return got;
}

std::string get(int port, const std::string& target, const std::string& fields) {
  RawConnection c(port);
  if (c.fd() < 0) return "";
  // The empty line after fields ends the head; with no fields, the Host line is the last field.
  c.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
         fields + "\r\n");
  return c.read_to_end(std::chrono::seconds(30));
}

Answer split_answer(const std::string& answer) {
  // For "HTTP/1.1 200 OK\r\n\r\nhi", end is 15, so head is the first 19 bytes including the blank
  // line and body is "hi"; with no blank line, everything is head.
  const size_t end = answer.find("\r\n\r\n");
  if (end == std::string::npos) return {answer, ""};
  return {answer.substr(0, end + 4), answer.substr(end + 4)};
}

}  // namespace scengen::testing
