#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scengen {
namespace {

// What comes out for a stream fed in pieces of `piece` bytes: "body" for a
// message, "!error" for a broken header.
std::vector<std::string> read_all(const std::string& stream, size_t piece) {
  MessageReader reader;
  std::vector<std::string> out;
  for (size_t at = 0; at < stream.size(); at += piece) {
    reader.feed(std::string_view(stream).substr(at, piece));
    while (const std::optional<Framed> m = reader.next())
      out.push_back(m->ok ? m->body : "!" + m->error);
  }
  return out;
}

TEST(MessageReader, FramesMessagesFedInPiecesOfAnySize) {
  const std::string stream =
      "Content-Length: 2\r\n\r\n{}"
      "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]"
      "Content-Length: 0\r\n\r\n";
  for (size_t piece : {1u, 2u, 7u, 1000u}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(read_all(stream, piece), (std::vector<std::string>{"{}", "[1]", ""}));
  }
}

// A broken header is told once, and the bytes after its empty line are
// read as the next message.
TEST(MessageReader, ABrokenHeaderIsToldAndPassedOver) {
  const struct {
    const char* name;
    std::string stream;
    std::vector<std::string> expected;
  } cases[] = {
      {"no length",
       "Content-Type: x\r\n\r\nContent-Length: 1\r\n\r\n1",
       {"!header without Content-Length", "1"}},
      {"a length that is no number",
       "Content-Length: 1x\r\n\r\nContent-Length: 1\r\n\r\n2",
       {"!Content-Length is not a number", "2"}},
      {"a negative length", "Content-Length: -1\r\n\r\n", {"!Content-Length is not a number"}},
      {"a line without a colon",
       "garbage\r\n\r\nContent-Length: 1\r\n\r\n3",
       {"!header line without a colon", "3"}},
      {"a header that never ends",
       std::string(5000, 'x') + "\r\n\r\nContent-Length: 1\r\n\r\n4",
       {"!header longer than 4096 bytes", "4"}},
      {"a body too large to take, passed over",
       "Content-Length: 67108865\r\n\r\n" + std::string(67108865, ' ') +
           "Content-Length: 1\r\n\r\n5",
       {"!message of 67108865 bytes, more than 67108864", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_all(c.stream, 4096), c.expected);
  }
}

}  // namespace
}  // namespace scengen
