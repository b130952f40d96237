#pragma once

// The framing of the protocol's messages on a byte stream: a header of
// "Name: value" lines ended by CR LF, an empty line, then Content-Length
// bytes of JSON. Bytes are fed as they arrive, in pieces of any size; each
// whole message comes out once, and so does each broken header, so that the
// server can answer it and go on with the bytes after it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scengen {

// The largest body taken: a text of 16 MB and its JSON escapes fit in it.
inline constexpr size_t kMaxMessageBytes = size_t{64} << 20;
// The largest header: far more than "Content-Length" and "Content-Type" need.
inline constexpr size_t kMaxHeaderBytes = 4096;

struct Framed {
  bool ok = false;
  std::string body;   // ok: the message's JSON, as sent
  std::string error;  // !ok: what was wrong with the header
};

class MessageReader {
 public:
  void feed(std::string_view bytes);

  // The next message or broken header, in the order they came; nullopt
  // when the bytes so far hold no more. A header without a Content-Length
  // of 0 to kMaxMessageBytes is dropped whole, up to its empty line; one
  // that runs past kMaxHeaderBytes without an empty line is dropped up to
  // there.
  std::optional<Framed> next();

 private:
  std::string buffer_;
  size_t start_ = 0;  // where the unread bytes begin
  // The body still to be passed over after a header with a length too
  // large to take.
  size_t skipping_ = 0;
};

}  // namespace scengen
