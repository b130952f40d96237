#pragma once

// `scengen lsp` as an editor runs it: a child process spoken to through
// pipes, one framed JSON message at a time. The framing is read here by
// hand, apart from the server's own reader, so that a fault in either shows.

#include <chrono>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace scengen::testing {

class LspSession {
 public:
  using Json = nlohmann::json;
  using Ms = std::chrono::milliseconds;

  explicit LspSession(const std::filesystem::path& exe);
  ~LspSession();
  LspSession(const LspSession&) = delete;
  LspSession& operator=(const LspSession&) = delete;

  void send_bytes(std::string_view bytes);
  void send(const Json& message);
  void request(int id, std::string_view method, Json params);
  void notify(std::string_view method, Json params);

  // initialize (offering UTF-8 columns or not) and initialized; the result.
  Json initialize(bool utf8 = false);

  // The next message, waiting at most `timeout`; nullopt when none came.
  std::optional<Json> receive(Ms timeout = Ms(10000));
  // The response to request `id`; the notifications before it are kept
  // for diagnostics_for. Null JSON when none came in time.
  Json response(int id, Ms timeout = Ms(10000));
  // The next diagnostics published for `uri`, skipping other messages for
  // other URIs (kept); null JSON when none came in time.
  Json diagnostics_for(std::string_view uri, Ms timeout = Ms(10000));

  // Closes the server's input.
  void close_input();
  // The exit status once the server ends; -1 when it was ended by a signal
  // (on Windows, by an exception) or is still running after `timeout` (then
  // it is killed).
  int wait_exit(Ms timeout = Ms(10000));

 private:
  std::optional<Json> take(const std::function<bool(const Json&)>& wanted, Ms timeout);

#ifdef _WIN32
  // HANDLEs: the process and the parent's ends of its pipes.
  void* process_ = nullptr;
  void* to_server_ = nullptr;
  void* from_server_ = nullptr;
#else
  int pid_ = -1;
  int to_server_ = -1;
  int from_server_ = -1;
#endif
  std::string buffer_;
  std::deque<Json> kept_;
};

// The file URI of an absolute path as the server writes it.
std::string file_uri(const std::filesystem::path& path);

}  // namespace scengen::testing
