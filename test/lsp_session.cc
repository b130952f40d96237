/*
 * Starts the server executable with the argument lsp as a child process, with its standard input
 * and output on pipes and its standard error shared with the test, and speaks LSP framing over
 * them. send dumps a message and frames it with a Content-Length header, and request and notify
 * build the JSON-RPC envelopes for it. Incoming bytes gather in buffer_ until a whole framed
 * message is there. take files each message a caller did not want in kept_, so that response and
 * diagnostics_for can each pick theirs out later, in arrival order. The destructor closes the
 * server's input, then waits up to two seconds for it to exit before killing it.
 */
#include "test/lsp_session.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <stdexcept>

#include "compiler/path_text.h"

namespace scengen::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, truncated and clamped to zero once it has passed, in the int
// form poll and receive take: a deadline 250.7 ms away gives 250.
int remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

#ifdef _WIN32

// Bytes from the server's output onto `buffer`, waiting for them until
// `deadline`; false when none came or the pipe is closed. An anonymous pipe
// cannot be waited on, so it is looked into every millisecond.
bool read_more(HANDLE from_server, std::string* buffer, Clock::time_point deadline) {
  for (;;) {
    DWORD available = 0;
    // The peek fails once the server has closed its end, and that counts as no more bytes.
    if (!PeekNamedPipe(from_server, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available > 0) break;
    if (Clock::now() >= deadline) return false;
    Sleep(1);
  }
  // Only reached once the peek reports bytes, so ReadFile does not wait; it takes at most 65536 of
  // them, and callers loop for more.
  char bytes[65536];
  DWORD n = 0;
  if (!ReadFile(from_server, bytes, sizeof bytes, &n, nullptr) || n == 0) return false;
  buffer->append(bytes, n);
  return true;
}

#else

// Waits in poll for whatever time is left to `deadline`. A timeout, a poll error or a read of zero
// bytes, which is the server closing its output, each give false, and receive turns that into
// nullopt.
bool read_more(int from_server, std::string* buffer, Clock::time_point deadline) {
  pollfd p{from_server, POLLIN, 0};
  if (poll(&p, 1, remaining(deadline)) <= 0) return false;
  char bytes[65536];
  const ssize_t n = read(from_server, bytes, sizeof bytes);
  if (n <= 0) return false;
  buffer->append(bytes, static_cast<size_t>(n));
  return true;
}

#endif

}  // namespace

std::string file_uri(const std::filesystem::path& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  std::string name = utf8_of(path);
#ifdef _WIN32
  // C:\Texts\a.txt is file:///C:/Texts/a.txt.
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  // The leading slash puts the drive after an empty authority, giving three slashes after file:.
  name = "/" + name;
#endif
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 0xF];
    }
  }
  return uri;
}

#ifdef _WIN32

LspSession::LspSession(const std::filesystem::path& exe) {
  // Each pipe's child end is inherited, the parent's end is not.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in_read = nullptr, in_write = nullptr, out_read = nullptr, out_write = nullptr;
  if (!CreatePipe(&in_read, &in_write, &inherit, 0)) throw std::runtime_error("CreatePipe");
  if (!CreatePipe(&out_read, &out_write, &inherit, 0)) throw std::runtime_error("CreatePipe");
  // Without this the child would inherit a copy of in_write as well, and closing the parent's copy
  // would never give the server end of input.
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  // The server's stderr is the test's own, as on Linux.
  HANDLE err = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &err, 0,
                  TRUE, DUPLICATE_SAME_ACCESS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err;
  // The path is quoted so that spaces in it do not split it; CreateProcessW may write into the
  // command line, hence a writable copy.
  std::wstring command_line = L"\"" + exe.native() + L"\" lsp";
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The parent drops its copies of the child's ends and of stderr whether or not the start worked;
  // with out_write closed here, reading reports end of file once the server exits.
  CloseHandle(in_read);
  CloseHandle(out_write);
  if (err != nullptr) CloseHandle(err);
  if (!started) {
    CloseHandle(in_write);
    CloseHandle(out_read);
    throw std::runtime_error("cannot start " + utf8_of(exe));
  }
  // Only the process handle is kept, for wait_exit.
  CloseHandle(process.hThread);
  process_ = process.hProcess;
  to_server_ = in_write;
  from_server_ = out_read;
}

LspSession::~LspSession() {
  close_input();
  // wait_exit clears process_, so after an earlier call this step is skipped.
  if (process_ != nullptr) wait_exit(Ms(2000));
  if (from_server_ != nullptr) CloseHandle(from_server_);
}

void LspSession::send_bytes(std::string_view bytes) {
  while (!bytes.empty() && to_server_ != nullptr) {
    DWORD n = 0;
    // Writes in pieces of at most 1 MiB, as WriteFile takes a DWORD count. A failed or empty
    // write, as when the server has gone, drops the rest without an error, and after close_input
    // nothing is written.
    const auto size = static_cast<DWORD>(std::min<size_t>(bytes.size(), size_t{1} << 20));
    if (!WriteFile(to_server_, bytes.data(), size, &n, nullptr) || n == 0) return;
    bytes.remove_prefix(n);
  }
}

#else

LspSession::LspSession(const std::filesystem::path& exe) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  // In the child the pipe ends become stdin and stdout and all four originals are closed, so the
  // server sees end of input once the test closes in[1]; stderr stays the test's.
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(exe.c_str(), exe.c_str(), "lsp", static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit skips the test's atexit handlers and stdio flushing in
    // the child, and wait_exit then returns 127.
    _exit(127);
  }
  // The parent closes the child's ends, so that reading reports end of file when the server exits.
  close(in[0]);
  close(out[1]);
  to_server_ = in[1];
  from_server_ = out[0];
  // A server that dies must fail the test, not end it with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

LspSession::~LspSession() {
  // Closing the input first lets a server that reads to the end of its input exit before the wait.
  if (to_server_ >= 0) close(to_server_);
  if (pid_ > 0) wait_exit(Ms(2000));
  if (from_server_ >= 0) close(from_server_);
}

void LspSession::send_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the rest is sent in turn; an error, EPIPE once the
    // server has gone or EBADF after close_input, stops it without a report.
    const ssize_t n = write(to_server_, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

#endif

// For {"a":1} this sends Content-Length: 7, CR LF CR LF, and the seven bytes of the body.
void LspSession::send(const Json& message) {
  const std::string body = message.dump();
  send_bytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

// A request carries an id for response to match; a notification has none and gets no reply.
void LspSession::request(int id, std::string_view method, Json params) {
  send(Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
}

void LspSession::notify(std::string_view method, Json params) {
  send(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// Takes id 1 for itself. With utf8 the client offers utf-8 before utf-16 as position encodings;
// otherwise capabilities stay empty. initialized is sent only after the response has been read,
// and the result is returned afterwards.
LspSession::Json LspSession::initialize(bool utf8) {
  Json capabilities = Json::object();
  if (utf8) capabilities["general"] = Json{{"positionEncodings", {"utf-8", "utf-16"}}};
  request(1, "initialize", Json{{"processId", nullptr}, {"capabilities", capabilities}});
  Json result = response(1)["result"];
  notify("initialized", Json::object());
  return result;
}

// A complete message already at the front of buffer_ is returned before anything more is read, so
// messages that came in one read come out one per call. For a buffer starting with Content-Length:
// 2, CR LF CR LF and {}, blank is 17, and the message is whole once the buffer holds 17 + 4 + 2 =
// 23 bytes, which are then erased.
std::optional<LspSession::Json> LspSession::receive(Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const size_t blank = buffer_.find("\r\n\r\n");
    if (blank != std::string::npos) {
      const std::string header = buffer_.substr(0, blank);
      const size_t colon = header.find("Content-Length: ");
      // Other header lines may stand around it, since stoul stops at the line's CR; a header
      // without the field throws instead of waiting.
      if (colon == std::string::npos) throw std::runtime_error("header: " + header);
      const size_t length = std::stoul(header.substr(colon + 16));
      if (buffer_.size() >= blank + 4 + length) {
        Json m = Json::parse(buffer_.substr(blank + 4, length));
        buffer_.erase(0, blank + 4 + length);
        return m;
      }
    }
    // A timeout or a closed pipe ends with nullopt and leaves any partial message in buffer_.
    if (!read_more(from_server_, &buffer_, deadline)) return std::nullopt;
  }
}

// Looks at kept messages first, oldest first, then reads new ones until one matches. Those that do
// not match are kept in arrival order. The deadline covers the whole wait however many messages
// pass.
std::optional<LspSession::Json> LspSession::take(const std::function<bool(const Json&)>& wanted,
                                                 Ms timeout) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (wanted(*it)) {
      Json m = std::move(*it);
      kept_.erase(it);
      return m;
    }
  }
  const auto deadline = Clock::now() + timeout;
  while (std::optional<Json> m = receive(Ms(remaining(deadline)))) {
    if (wanted(*m)) return m;
    kept_.push_back(std::move(*m));
  }
  return std::nullopt;
}

// A response has the id and no method, so a server request that happens to carry the same id is
// kept instead.
LspSession::Json LspSession::response(int id, Ms timeout) {
  const auto m = take(
      [id](const Json& j) { return j.contains("id") && j["id"] == id && !j.contains("method"); },
      timeout);
  return m ? *m : Json();
}

// value gives an empty method to a message without one, so responses never match. The params
// returned hold the uri and its diagnostics.
LspSession::Json LspSession::diagnostics_for(std::string_view uri, Ms timeout) {
  const auto m = take(
      [uri](const Json& j) {
        return j.value("method", "") == "textDocument/publishDiagnostics" &&
               j["params"]["uri"] == uri;
      },
      timeout);
  return m ? (*m)["params"] : Json();
}

#ifdef _WIN32

// Closing the write end is what the server reads as the end of its input; the handle is cleared so
// a second call, or the destructor, does not close it again.
void LspSession::close_input() {
  if (to_server_ != nullptr) CloseHandle(to_server_);
  to_server_ = nullptr;
}

// When the process has not ended within `timeout`, or its code cannot be read, it is terminated
// and waited for without limit, so the handle is closed only once it is gone; process_ is cleared,
// so later calls return -1.
int LspSession::wait_exit(Ms timeout) {
  if (process_ == nullptr) return -1;
  DWORD code = 0;
  const bool ended =
      WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process_, &code);
  if (!ended) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, INFINITE);
  }
  CloseHandle(process_);
  process_ = nullptr;
  // An exception's status (0xC0000005, say) is the crash a signal is on Linux.
  return ended && code < 0xC0000000u ? static_cast<int>(code) : -1;
}

#else

// Closing the write end is the server's end of input; clearing it makes a second call, or the
// destructor, harmless.
void LspSession::close_input() {
  if (to_server_ >= 0) close(to_server_);
  to_server_ = -1;
}

// Polls with WNOHANG every 2 ms so that the deadline can be checked. On timeout SIGKILL and a
// blocking waitpid reap the child. pid_ is reset on both paths, so a second call, such as the
// destructor's, returns -1 at once.
int LspSession::wait_exit(Ms timeout) {
  if (pid_ <= 0) return -1;
  const auto deadline = Clock::now() + timeout;
  int raw = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) break;
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &raw, 0);
      pid_ = -1;
      return -1;
    }
    usleep(2000);
  }
  pid_ = -1;
  // A normal exit gives its status, 0 to 255; death by a signal gives -1.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

#endif

}  // namespace scengen::testing
