#include "watch/page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "watch/http_request.h"
#include "watch/page_requests.h"

namespace scengen {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kHost[] = "127.0.0.1";

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 414:
      return "URI Too Long";
    case 421:
      return "Misdirected Request";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

// A refusal, head and body: "404 Not Found" as plain text.
std::string refusal(int status, bool head_only) {
  const std::string line = std::to_string(status) + " " + reason(status);
  const std::string body = line + "\n";
  return "HTTP/1.1 " + line +
         "\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) +
         "\r\n"
         "Cache-Control: no-store\r\n"
         "Connection: close\r\n"
         "\r\n" +
         (head_only ? "" : body);
}

std::string page_head(size_t size, uint64_t number) {
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/html; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(size) +
         "\r\n"
         "Cache-Control: no-store\r\n"
         "Server-Timing: page;desc=\"" +
         std::to_string(number) +
         "\"\r\n"
         "Connection: close\r\n"
         "\r\n";
}

constexpr char kEventsHead[] =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: text/event-stream\r\n"
    "Cache-Control: no-store\r\n"
    "Connection: close\r\n"
    "\r\n";

// The stream's first event: how long an EventSource waits to connect again.
constexpr char kRetry[] = "retry: 1000\n\n";

std::string reload_event(uint64_t number) {
  const std::string n = std::to_string(number);
  return "id: " + n + "\nevent: reload\ndata: " + n + "\n\n";
}

// The Last-Event-ID a reconnecting EventSource sends: the page it heard of
// last, or 0.
uint64_t last_heard(const HttpRequest& request) {
  const auto last = request.field("last-event-id");
  if (!last) return 0;
  uint64_t heard = 0;
  const auto [end, ec] = std::from_chars(last->data(), last->data() + last->size(), heard);
  return ec == std::errc() && end == last->data() + last->size() ? heard : 0;
}

struct Connection {
  enum class Phase {
    kReading,    // the head, until it is whole or refused
    kSending,    // an answer, then kDraining
    kStreaming,  // the events: whatever is queued, and the next event
    kDraining,   // answered and shut for writing: the client's last bytes, until it closes
  };
  Phase phase = Phase::kReading;
  std::string in;
  std::string out;                          // what is left of the head (and small bodies)
  std::shared_ptr<const std::string> body;  // the page, shared with the server
  size_t body_at = 0;
  bool end_after = false;  // kStreaming: drain once the queue is sent
  uint64_t seen = 0;       // kStreaming: the page the client shows
  bool writing = false;    // EPOLLOUT is asked for
  bool closed = false;     // the client closed its side: nothing more is read
  // kReading: when the head is due; kSending and a stream with a queue: by
  // when the next byte must go; kDraining: when to give up on the client;
  // an idle stream: when its next comment goes.
  Clock::time_point deadline;

  bool queued() const { return !out.empty() || (body && body_at < body->size()); }
};

}  // namespace

struct PageServer::State {
  Limits limits;
  int listener = -1;
  int epoll = -1;
  int wake = -1;  // an eventfd: a page published, or the stop
  int port = 0;
  std::thread thread;

  std::mutex mutex;
  std::shared_ptr<const std::string> page;
  uint64_t number = 0;  // of the page published last
  bool stopping = false;

  // The thread's own.
  std::map<int, Connection> connections;
  int streams = 0;
  // While the process has no descriptor to spare, the listener is not
  // polled (it would wake the loop at once, again and again) until then.
  std::optional<Clock::time_point> accept_again;

  void run();
  void accept_all();
  void read_from(int fd, Connection& c);
  void send_queued(int fd, Connection& c);
  void start_draining(int fd, Connection& c);
  void tell_streams();
  void on_deadline(int fd, Connection& c, Clock::time_point now);
  void drop(int fd);
  void want_writes(int fd, Connection& c, bool want);
  void update_events(int fd, const Connection& c);
  void listen_for(uint32_t events);
  void close_all();
};

PageServer::PageServer() : PageServer(Limits{}) {}

PageServer::PageServer(Limits limits) : state_(std::make_unique<State>()) {
  state_->limits = limits;
}

PageServer::~PageServer() {
  stop();
  State& s = *state_;
  for (const int fd : {s.listener, s.epoll, s.wake}) {
    if (fd >= 0) close(fd);
  }
}

bool PageServer::bind(int port, std::string* err) {
  State& s = *state_;
  const auto fail = [&](const char* why) {
    *err = "cannot serve on " + std::string(kHost) + ":" + std::to_string(port) + ": " + why;
    return false;
  };
  s.listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.listener < 0) return fail(std::strerror(errno));
  // A watch started again at once may take the port its last run left in
  // TIME_WAIT; one still listening keeps it all the same.
  const int yes = 1;
  setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, kHost, &address.sin_addr);
  if (::bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(s.listener, SOMAXCONN) != 0) {
    return fail(std::strerror(errno));
  }
  socklen_t size = sizeof address;
  if (getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return fail(std::strerror(errno));
  }
  s.port = ntohs(address.sin_port);
  s.epoll = epoll_create1(EPOLL_CLOEXEC);
  s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (s.epoll < 0 || s.wake < 0) return fail(std::strerror(errno));
  for (const int fd : {s.listener, s.wake}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(s.epoll, EPOLL_CTL_ADD, fd, &event) != 0) return fail(std::strerror(errno));
  }
  return true;
}

int PageServer::port() const { return state_->port; }

void PageServer::start() {
  State& s = *state_;
  if (s.epoll < 0 || s.thread.joinable()) return;
  s.thread = std::thread([&s] { s.run(); });
}

void PageServer::publish(std::string page) {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.page = std::make_shared<const std::string>(std::move(page));
    ++s.number;
  }
  const uint64_t one = 1;
  if (s.wake >= 0) (void)!write(s.wake, &one, sizeof one);
}

void PageServer::stop() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  const uint64_t one = 1;
  if (s.wake >= 0) (void)!write(s.wake, &one, sizeof one);
  if (s.thread.joinable()) s.thread.join();
}

void PageServer::State::run() {
  epoll_event events[64];
  for (;;) {
    Clock::time_point next = Clock::time_point::max();
    for (const auto& [fd, c] : connections) next = std::min(next, c.deadline);
    if (accept_again) next = std::min(next, *accept_again);
    int timeout = -1;
    if (next != Clock::time_point::max()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
      timeout = static_cast<int>(std::clamp<int64_t>(wait.count(), 0, 60000));
    }
    const int n = epoll_wait(epoll, events, 64, timeout);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wake) {
        uint64_t count = 0;
        (void)!read(wake, &count, sizeof count);
        bool stop = false;
        {
          std::lock_guard lock(mutex);
          stop = stopping;
        }
        if (stop) {
          close_all();
          return;
        }
        tell_streams();
        continue;
      }
      if (fd == listener) {
        accept_all();
        continue;
      }
      const auto it = connections.find(fd);
      if (it == connections.end()) continue;
      Connection& c = it->second;
      if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
        read_from(fd, c);
        if (!connections.count(fd)) continue;
      }
      if ((events[i].events & EPOLLOUT) && c.queued()) send_queued(fd, c);
    }
    const Clock::time_point now = Clock::now();
    if (accept_again && *accept_again <= now) {
      accept_again.reset();
      listen_for(EPOLLIN);
    }
    std::vector<int> due;
    for (const auto& [fd, c] : connections) {
      if (c.deadline <= now) due.push_back(fd);
    }
    for (const int fd : due) {
      const auto it = connections.find(fd);
      if (it != connections.end()) on_deadline(fd, it->second, now);
    }
  }
}

void PageServer::State::accept_all() {
  for (;;) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    if (fd < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        // Out of descriptors or memory: the connections wait in the queue
        // and are taken a moment later, or once one of these has closed.
        listen_for(0);
        accept_again = Clock::now() + std::chrono::milliseconds(100);
      }
      return;
    }
    if (static_cast<int>(connections.size()) >= limits.max_connections) {
      const std::string busy = refusal(503, false);
      (void)!send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
      shutdown(fd, SHUT_RDWR);
      close(fd);
      continue;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0) {
      close(fd);
      continue;
    }
    Connection& c = connections[fd];
    c.deadline = Clock::now() + limits.head;
  }
}

void PageServer::State::read_from(int fd, Connection& c) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n == 0 && c.phase == Connection::Phase::kSending) {
      // Closed its side once it asked: it may still read its answer.
      c.closed = true;
      update_events(fd, c);
      return;
    }
    if (n <= 0) {
      // Gone, or closed its side before its head was whole, or while it
      // listens to events: it is done.
      drop(fd);
      return;
    }
    if (c.phase != Connection::Phase::kReading) continue;  // past the head: passed over
    c.in.append(buffer, static_cast<size_t>(n));
    const HeadRead head = read_head(c.in);
    if (head.status == 0) continue;
    c.in.clear();
    if (head.status != 200) {
      c.out = refusal(head.status, false);
    } else {
      const PageRequest request = page_request(head.request, port);
      std::lock_guard lock(mutex);
      if (request.kind == PageRequest::Kind::kRefused || !page ||
          (request.kind == PageRequest::Kind::kEvents && streams >= limits.max_streams)) {
        c.out = refusal(request.kind == PageRequest::Kind::kRefused ? request.status : 503,
                        request.head_only);
      } else if (request.kind == PageRequest::Kind::kPage) {
        c.out = page_head(page->size(), number);
        if (!request.head_only) c.body = page;
      } else {
        c.out = kEventsHead;
        // What the client shows, if it says: the newer of the page it names
        // and the event it heard last. Nothing, or a page to come, is the
        // page served now.
        const uint64_t shown = std::max(request.shown_page, last_heard(head.request));
        c.seen = shown != 0 && shown < number ? shown : number;
        if (!request.head_only) {
          c.out += kRetry;
          c.phase = Connection::Phase::kStreaming;
          ++streams;
          if (c.seen < number) {
            c.out += reload_event(number);
            c.end_after = true;
          }
        }
      }
    }
    if (c.phase == Connection::Phase::kReading) {
      c.phase = Connection::Phase::kSending;
      c.end_after = true;
    }
    c.deadline = Clock::now() + limits.progress;
    send_queued(fd, c);
    return;
  }
}

void PageServer::State::send_queued(int fd, Connection& c) {
  while (c.queued()) {
    iovec parts[2];
    int count = 0;
    if (!c.out.empty()) parts[count++] = {c.out.data(), c.out.size()};
    if (c.body && c.body_at < c.body->size()) {
      parts[count++] = {const_cast<char*>(c.body->data() + c.body_at), c.body->size() - c.body_at};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<size_t>(count);
    const ssize_t n = sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      want_writes(fd, c, true);
      return;
    }
    if (n < 0) {
      drop(fd);
      return;
    }
    size_t sent = static_cast<size_t>(n);
    const size_t from_out = std::min(sent, c.out.size());
    c.out.erase(0, from_out);
    sent -= from_out;
    c.body_at += sent;
    c.deadline = Clock::now() + limits.progress;
  }
  want_writes(fd, c, false);
  c.body.reset();
  if (c.end_after) {
    start_draining(fd, c);
  } else if (c.phase == Connection::Phase::kStreaming) {
    c.deadline = Clock::now() + limits.keep_alive;
  }
}

void PageServer::State::start_draining(int fd, Connection& c) {
  // Closed with bytes of the client's still unread, the connection would
  // be reset, and the client could lose the end of its answer: the server
  // shuts its side and reads until the client closes its own.
  if (c.closed) {
    drop(fd);
    return;
  }
  if (c.phase == Connection::Phase::kStreaming) --streams;
  c.phase = Connection::Phase::kDraining;
  shutdown(fd, SHUT_WR);
  c.deadline = Clock::now() + limits.linger;
}

void PageServer::State::tell_streams() {
  uint64_t now_number = 0;
  {
    std::lock_guard lock(mutex);
    now_number = number;
  }
  for (auto& [fd, c] : connections) {
    if (c.phase != Connection::Phase::kStreaming || c.end_after || c.seen >= now_number) continue;
    c.out += reload_event(now_number);
    c.end_after = true;
    c.deadline = Clock::now() + limits.progress;
  }
  std::vector<int> ready;
  for (const auto& [fd, c] : connections) {
    if (c.phase == Connection::Phase::kStreaming && c.end_after && !c.writing) ready.push_back(fd);
  }
  for (const int fd : ready) {
    const auto it = connections.find(fd);
    if (it != connections.end()) send_queued(fd, it->second);
  }
}

void PageServer::State::on_deadline(int fd, Connection& c, Clock::time_point now) {
  if (c.phase == Connection::Phase::kStreaming && !c.queued()) {
    // An idle stream: a comment, which fails once the client is gone.
    c.out = ":\n\n";
    c.deadline = now + limits.progress;
    send_queued(fd, c);
    return;
  }
  // A head that did not come whole in time, an answer that stalled, a
  // client that did not close: dropped.
  drop(fd);
}

void PageServer::State::drop(int fd) {
  const auto it = connections.find(fd);
  if (it == connections.end()) return;
  if (it->second.phase == Connection::Phase::kStreaming) --streams;
  connections.erase(it);
  epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
  if (accept_again) {
    accept_again.reset();
    listen_for(EPOLLIN);
  }
}

void PageServer::State::listen_for(uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = listener;
  epoll_ctl(epoll, EPOLL_CTL_MOD, listener, &event);
}

void PageServer::State::want_writes(int fd, Connection& c, bool want) {
  if (c.writing == want) return;
  c.writing = want;
  update_events(fd, c);
}

void PageServer::State::update_events(int fd, const Connection& c) {
  epoll_event event{};
  event.events = (c.closed ? 0u : EPOLLIN | EPOLLRDHUP) | (c.writing ? EPOLLOUT : 0u);
  event.data.fd = fd;
  epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &event);
}

void PageServer::State::close_all() {
  for (const auto& [fd, c] : connections) {
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }
  connections.clear();
  streams = 0;
}

}  // namespace scengen
