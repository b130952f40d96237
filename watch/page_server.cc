#include "watch/page_server.h"

#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

namespace scengen {
namespace {

constexpr char kHost[] = "127.0.0.1";
constexpr std::chrono::seconds kKeepAlive{15};

}  // namespace

struct PageServer::State {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listened{false};  // listen_after_bind has returned
  int port = 0;

  std::mutex mutex;
  std::condition_variable changed;
  std::string page;
  uint64_t number = 0;  // of the page published last
  bool stopping = false;
};

PageServer::PageServer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.server.new_task_queue = [] { return new httplib::ThreadPool(16); };
  // One request a connection: no idle connection holds a thread or delays
  // the stop.
  s.server.set_keep_alive_max_count(1);
  s.server.set_read_timeout(2, 0);

  s.server.Get("/", [&s](const httplib::Request&, httplib::Response& res) {
    std::string page;
    {
      std::lock_guard lock(s.mutex);
      page = s.page;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(page, "text/html; charset=utf-8");
  });

  s.server.Get("/events", [&s](const httplib::Request& req, httplib::Response& res) {
    // A page published since the last event this client heard (an
    // EventSource that reconnects sends its id) is told of at once.
    uint64_t seen = 0;
    {
      std::lock_guard lock(s.mutex);
      seen = s.number;
      const std::string last = req.get_header_value("Last-Event-ID");
      uint64_t heard = 0;
      const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), heard);
      if (!last.empty() && ec == std::errc() && end == last.data() + last.size() &&
          heard < s.number) {
        seen = heard;
      }
    }
    res.set_header("Cache-Control", "no-store");
    bool opened = false;
    res.set_chunked_content_provider(
        "text/event-stream", [&s, seen, opened](size_t, httplib::DataSink& sink) mutable {
          if (!opened) {
            opened = true;
            const std::string retry = "retry: 1000\n\n";
            return sink.write(retry.data(), retry.size());
          }
          std::unique_lock lock(s.mutex);
          const bool woken =
              s.changed.wait_for(lock, kKeepAlive, [&] { return s.stopping || s.number != seen; });
          if (s.stopping) {
            lock.unlock();
            sink.done();
            return true;
          }
          if (!woken) {
            lock.unlock();
            return sink.write(":\n\n", 3);
          }
          const std::string number = std::to_string(s.number);
          lock.unlock();
          // The page reloads at this event, and its new page opens a new
          // connection: this one ends here, rather than hold a thread of
          // the pool until a keep-alive finds it closed.
          const std::string message = "id: " + number + "\nevent: reload\ndata: " + number + "\n\n";
          if (!sink.write(message.data(), message.size())) return false;
          sink.done();
          return true;
        });
  });
}

PageServer::~PageServer() { stop(); }

bool PageServer::bind(int port, std::string* err) {
  errno = 0;
  const bool bound = port == 0 ? (state_->port = state_->server.bind_to_any_port(kHost)) > 0
                               : state_->server.bind_to_port(kHost, port);
  if (!bound) {
    *err = "cannot serve on " + std::string(kHost) + ":" + std::to_string(port) + ": " +
           (errno != 0 ? std::strerror(errno) : "the port cannot be had");
    return false;
  }
  if (port != 0) state_->port = port;
  return true;
}

int PageServer::port() const { return state_->port; }

void PageServer::start() {
  State& s = *state_;
  s.thread = std::thread([&s] {
    s.server.listen_after_bind();
    s.listened = true;
  });
}

void PageServer::publish(std::string page) {
  {
    std::lock_guard lock(state_->mutex);
    state_->page = std::move(page);
    ++state_->number;
  }
  state_->changed.notify_all();
}

void PageServer::stop() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.changed.notify_all();
  if (!s.thread.joinable()) return;
  // The server stops only once it runs: a stop before would leave it
  // listening for ever.
  while (!s.server.is_running() && !s.listened) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  s.server.stop();
  s.thread.join();
}

}  // namespace scengen
