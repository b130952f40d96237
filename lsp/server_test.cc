#include "lsp/server.h"

#include <gtest/gtest.h>

#include "test/lsp_session.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using Clock = Server::Clock;
using std::chrono::milliseconds;

Framed message(const Json& m) { return Framed{true, m.dump(), ""}; }

Json open_message(const std::string& uri, int version) {
  Json document{{"uri", uri}, {"languageId", "scengen-linea"}, {"version", version}};
  document["text"] = "[generale]\r\n";
  return Json{{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params", Json{{"textDocument", document}}}};
}

Json change_message(const std::string& uri, int version) {
  Json params{{"textDocument", Json{{"uri", uri}, {"version", version}}}};
  params["contentChanges"] = Json::array({Json{{"text", "[generale]\r\n"}}});
  return Json{{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", params}};
}

Server initialized(Clock::time_point t) {
  Server s;
  s.handle(
      message(
          {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", Json::object()}}),
      t);
  return s;
}

// A compile is due once the changes have rested kQuiet, or kLongestWait
// after the first of them when they keep coming.
TEST(LspServer, ACompileFallsDueWhenTheBurstRests) {
  const Clock::time_point t0{};
  Server s = initialized(t0);
  s.handle(message(open_message("untitled:a", 1)), t0);
  EXPECT_EQ(s.next_due(), t0 + Server::kQuiet);
  EXPECT_TRUE(s.due(t0 + Server::kQuiet - milliseconds(1)).empty());
  // Changes every 10 ms keep pushing it on, up to the longest wait.
  Clock::time_point t = t0;
  for (int v = 2; t < t0 + milliseconds(400); ++v) {
    t += milliseconds(10);
    s.handle(message(change_message("untitled:a", v)), t);
    ASSERT_TRUE(s.next_due());
    EXPECT_LE(*s.next_due(), t0 + Server::kLongestWait);
    if (*s.next_due() <= t) break;
  }
  EXPECT_EQ(s.due(t0 + Server::kLongestWait).size(), 1u);
  EXPECT_FALSE(s.next_due());
}

// A compile's result is dropped when a newer change came while it ran: the
// change has made a newer compile due, whose result is published instead.
TEST(LspServer, ANewerChangeDropsWhatAnOlderCompileWouldPublish) {
  const Clock::time_point t0{};
  Server s = initialized(t0);
  s.handle(message(open_message("untitled:a", 1)), t0);
  const std::vector<Server::Job> old_jobs = s.due(t0 + Server::kQuiet);
  ASSERT_EQ(old_jobs.size(), 1u);
  const PairDiagnostics compiled = compile_pair(old_jobs[0].pair);
  s.handle(message(change_message("untitled:a", 2)), t0 + milliseconds(20));
  EXPECT_TRUE(s.publish(old_jobs[0], compiled).empty());

  const std::vector<Server::Job> jobs = s.due(t0 + milliseconds(20) + Server::kQuiet);
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string> out = s.publish(jobs[0], compile_pair(jobs[0].pair));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Json::parse(out[0])["params"]["version"], 2);
}

// The two texts of one pair, both changed, compile once.
TEST(LspServer, APairChangedOnBothSidesCompilesOnce) {
  testing::TempDir dir;
  const std::string line = testing::file_uri(dir / "Valdo_linea.txt");
  const std::string train = testing::file_uri(dir / "Valdo_R7-.txt");
  const Clock::time_point t0{};
  Server s = initialized(t0);
  s.handle(message(open_message(line, 1)), t0);
  Json open_train = open_message(train, 1);
  open_train["params"]["textDocument"]["languageId"] = "scengen-treno";
  s.handle(message(open_train), t0);
  const std::vector<Server::Job> jobs = s.due(t0 + Server::kQuiet);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pair.line.uri, line);
  EXPECT_EQ(jobs[0].pair.train.uri, train);
  EXPECT_EQ(jobs[0].pair.train_code, "R7");
  EXPECT_EQ(s.publish(jobs[0], compile_pair(jobs[0].pair)).size(), 2u);
}

}  // namespace
}  // namespace scengen
