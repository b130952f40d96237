#include "lsp/stdio_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace scengen {
namespace {

using Clock = Server::Clock;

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
  bool readable(int timeout) {
    pollfd p{in_, POLLIN, 0};
    int n;
    do {
      n = poll(&p, 1, timeout);
    } while (n < 0 && errno == EINTR);
    return n > 0;
  }

  // Waits up to `timeout` ms for input and reads what there is; false at
  // the input's end.
  bool wait_and_read(int timeout) { return !readable(timeout) || read_some(); }

  bool read_some() {
    char buffer[65536];
    ssize_t n;
    do {
      n = read(in_, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    reader_.feed(std::string_view(buffer, static_cast<size_t>(n)));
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
      const std::string bytes = framed(body);
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(out_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
      }
    }
    return true;
  }

  int in_, out_;
  MessageReader reader_;
  Server server_;
};

}  // namespace

int serve_lsp(int in_fd, int out_fd) { return Loop(in_fd, out_fd).run(); }

}  // namespace scengen
