#pragma once

// lsp/: `scengen lsp`, the language server for the two texts: the framing
// of messages on a stream, JSON-RPC with nlohmann-json, the open documents
// and the client's columns in them, the pairing of a text with its
// partner, the compile of a pair in memory and its diagnostics as the
// protocol publishes them, the texts' items as an editor sees them and the
// features made from them (hover, completion, signature help, inlay hints,
// outline, quick fixes, highlighting), this dispatcher, and the loop on
// stdin and stdout. It may use report/, inspect/, output/ and compiler/;
// app/ uses it.
//
// The language server's state and its answers, apart from any stream: each
// framed message goes in, the messages to send come out. A change makes
// its pair due for a compile once the burst of changes has ended; the
// caller compiles what is due (compile_pair) and hands the result back to
// publish, which drops it when a newer change has come since. Nothing it
// is given makes it throw or stop: a message it cannot take gets its
// JSON-RPC error, or is passed over when it is a notification.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lsp/documents.h"
#include "lsp/json_rpc.h"
#include "lsp/message_reader.h"
#include "lsp/pair_compile.h"
#include "lsp/pairing.h"
#include "lsp/text_lines.h"

namespace scengen {

class Server {
 public:
  using Clock = std::chrono::steady_clock;

  // How long the texts must rest after a change before they are compiled,
  // and the longest a compile waits while changes keep coming.
  static constexpr std::chrono::milliseconds kQuiet{15};
  static constexpr std::chrono::milliseconds kLongestWait{150};

  // Each message to send, as its JSON body.
  std::vector<std::string> handle(const Framed& message, Clock::time_point now);

  struct Job {
    Pair pair;
    // The open documents the compile read, with their versions.
    std::map<std::string, int64_t, std::less<>> versions;
  };
  // The pairs due for a compile at `now`, each once; they are due no more.
  std::vector<Job> due(Clock::time_point now);
  // When the next compile falls due; nullopt when none waits.
  std::optional<Clock::time_point> next_due() const;
  // The diagnostics of a compiled job for both its texts; nothing when a
  // document it read has changed or closed since.
  std::vector<std::string> publish(const Job& job, const PairDiagnostics& compiled);

  bool exited() const { return exited_; }
  // 0 after shutdown, 1 without it.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  Json dispatch(const std::string& method, const Json& params, Clock::time_point now);
  void changed(const std::string& uri, Clock::time_point now);

  Json initialize(const Json& params);

  // The open document a request names; throws a Json error when there is none.
  const Document& document_of(const Json& params) const;

  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  Documents documents_;
  struct Pending {
    Clock::time_point first, last;
  };
  std::map<std::string, Pending, std::less<>> pending_;
  // What was published last for each URI: the compiler's diagnostics, for
  // the quick fixes, and their JSON.
  struct Published {
    std::vector<Diagnostic> diagnostics;
    Json json;
  };
  std::map<std::string, Published, std::less<>> published_;
  // Notifications a notification gives rise to, sent after it.
  std::vector<std::string> notices_;
};

}  // namespace scengen
