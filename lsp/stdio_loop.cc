#include "lsp/stdio_loop.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace scengen {
namespace {

using Clock = Server::Clock;

#ifdef _WIN32

// Windows cannot wait for a pipe with a timeout as poll() does: a thread
// reads the input as it comes and hands it over. It may still wait in a
// read when the server ends; it is left to the end of the process, and
// what it shares lives as long as it does.
class Input {
 public:
  explicit Input(int fd) : shared_(std::make_shared<Shared>()) {
    // The protocol's bytes as they are: no CR LF turned into LF.
    _setmode(fd, _O_BINARY);
    try {
      std::thread([fd, shared = shared_] { read_all(fd, *shared); }).detach();
    } catch (const std::system_error&) {
      shared_->ended = true;
    }
  }

  // Whether there is input, or its end, within `timeout` ms (-1: no limit).
  bool readable(int timeout) {
    std::unique_lock lock(shared_->mutex);
    auto ready = [&] { return !shared_->bytes.empty() || shared_->ended; };
    if (timeout < 0) {
      shared_->came.wait(lock, ready);
      return true;
    }
    return shared_->came.wait_for(lock, std::chrono::milliseconds(timeout), ready);
  }

  // What has come; false at the input's end.
  bool read_some(std::string* bytes) {
    readable(-1);
    std::lock_guard lock(shared_->mutex);
    if (shared_->bytes.empty()) return false;
    bytes->swap(shared_->bytes);
    shared_->bytes.clear();
    return true;
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable came;
    std::string bytes;
    bool ended = false;
  };

  static void read_all(int fd, Shared& shared) {
    char buffer[65536];
    for (;;) {
      const int n = _read(fd, buffer, sizeof buffer);
      std::lock_guard lock(shared.mutex);
      if (n <= 0) {
        shared.ended = true;
        shared.came.notify_all();
        return;
      }
      shared.bytes.append(buffer, static_cast<size_t>(n));
      shared.came.notify_all();
    }
  }

  std::shared_ptr<Shared> shared_;
};

bool write_all(int fd, const std::string& bytes) {
  _setmode(fd, _O_BINARY);
  for (size_t done = 0; done < bytes.size();) {
    const size_t left = bytes.size() - done;
    const int n =
        _write(fd, bytes.data() + done, static_cast<unsigned>(left > INT_MAX ? INT_MAX : left));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

#else

class Input {
 public:
  explicit Input(int fd) : fd_(fd) {}

  bool readable(int timeout) {
    pollfd p{fd_, POLLIN, 0};
    int n;
    do {
      n = poll(&p, 1, timeout);
    } while (n < 0 && errno == EINTR);
    return n > 0;
  }

  bool read_some(std::string* bytes) {
    char buffer[65536];
    ssize_t n;
    do {
      n = read(fd_, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    bytes->assign(buffer, static_cast<size_t>(n));
    return true;
  }

 private:
  int fd_;
};

bool write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

#endif

class Loop {
 public:
  Loop(int in_fd, int out_fd) : in_(in_fd), out_(out_fd) {}

  int run() {
    while (!server_.exited()) {
      int timeout = -1;
      if (const auto due = server_.next_due()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
        timeout = static_cast<int>(std::max<int64_t>(wait.count(), 0));
      }
      if (!wait_and_read(timeout)) return server_.exit_status();
      if (!handle_read()) return 1;
      if (server_.exited()) break;
      for (const Server::Job& job : server_.due(Clock::now())) {
        const PairDiagnostics compiled = compile_pair(job.pair);
        // What came while it compiled goes first: a newer change makes
        // the result stale, and publish drops it.
        while (readable(0)) {
          if (!read_some()) return server_.exit_status();
          if (!handle_read()) return 1;
          if (server_.exited()) return server_.exit_status();
        }
        if (!send(server_.publish(job, compiled))) return 1;
      }
    }
    return server_.exit_status();
  }

 private:
  bool readable(int timeout) { return in_.readable(timeout); }

  // Waits up to `timeout` ms for input and reads what there is; false at
  // the input's end.
  bool wait_and_read(int timeout) { return !readable(timeout) || read_some(); }

  bool read_some() {
    if (!in_.read_some(&bytes_)) return false;
    reader_.feed(bytes_);
    return true;
  }

  // Answers every whole message read so far; false when the output is gone.
  bool handle_read() {
    while (const std::optional<Framed> m = reader_.next()) {
      if (!send(server_.handle(*m, Clock::now()))) return false;
      if (server_.exited()) return true;
    }
    return true;
  }

  bool send(const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies) {
      if (!write_all(out_, framed(body))) return false;
    }
    return true;
  }

  Input in_;
  int out_;
  std::string bytes_;  // the last bytes read
  MessageReader reader_;
  Server server_;
};

}  // namespace

int serve_lsp(int in_fd, int out_fd) { return Loop(in_fd, out_fd).run(); }

}  // namespace scengen
