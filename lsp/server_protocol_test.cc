// `scengen lsp` as an editor meets it: the real program, spoken to through
// pipes.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/lsp_session.h"
#include "test/parse_texts.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using Json = nlohmann::json;
using testing::crlf;
using testing::file_uri;
using testing::LspSession;
using testing::TempDir;
using Ms = std::chrono::milliseconds;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The carried texts with one gradient keyword misspelt on line 179.
std::string misspelt_line_text() {
  return replaced(crlf(line_text()), "pendenza,  10200,   16", "pendenze,  10200,   16");
}

Json open_params(const std::string& uri, const std::string& text, int version = 1,
                 const std::string& language = "plaintext") {
  return Json{{"textDocument",
               {{"uri", uri}, {"languageId", language}, {"version", version}, {"text", text}}}};
}

Json change_params(const std::string& uri, const std::string& text, int version) {
  return Json{{"textDocument", {{"uri", uri}, {"version", version}}},
              {"contentChanges", {{{"text", text}}}}};
}

Json range(int line, int start, int end) {
  return Json{{"start", {{"line", line}, {"character", start}}},
              {"end", {{"line", line}, {"character", end}}}};
}

// A scenario folder: the carried train text on disk beside a line text.
struct Folder {
  TempDir dir;
  std::string line_uri = file_uri(dir / "Valdo_linea.txt");
  std::string train_uri = file_uri(dir / "Valdo_R7-.txt");
  Folder() {
    testing::write_file(dir / "Valdo_linea.txt", crlf(line_text()));
    testing::write_file(dir / "Valdo_R7-.txt", crlf(train_text()));
  }
};

const Json kPendenze = {
    {"range", range(178, 0, 8)},
    {"severity", 2},
    {"source", "scengen"},
    {"code", "parola-sconosciuta"},
    {"message",
     "'pendenze' non è una parola chiave: ignorato, e i 2 valori che seguono\nforse 'pendenza'?"},
    {"data", {{"fix", "pendenza"}}}};

TEST(LspProtocol, OpenPublishesTheDiagnosticsOfBothTexts) {
  Folder f;
  LspSession s(SCENGEN_EXE);
  const Json init = s.initialize();
  EXPECT_EQ(init["capabilities"]["positionEncoding"], "utf-16");
  EXPECT_EQ(init["capabilities"]["textDocumentSync"]["change"], 1);
  s.notify("textDocument/didOpen", open_params(f.line_uri, misspelt_line_text()));

  Json line = s.diagnostics_for(f.line_uri);
  ASSERT_EQ(line["diagnostics"].size(), 1u) << line.dump(1);
  Json expected = kPendenze;
  expected["relatedInformation"] = {
      {{"location", {{"uri", f.line_uri}, {"range", range(178, 0, 8)}}},
       {"message", "forse 'pendenza'?"}}};
  EXPECT_EQ(line["diagnostics"][0], expected);
  EXPECT_EQ(line["version"], 1);
  // The train text, read from its file beside it, is clean.
  EXPECT_EQ(s.diagnostics_for(f.train_uri),
            (Json{{"uri", f.train_uri}, {"diagnostics", Json::array()}}));

  s.request(2, "shutdown", nullptr);
  EXPECT_EQ(s.response(2), (Json{{"jsonrpc", "2.0"}, {"id", 2}, {"result", nullptr}}));
  s.notify("exit", nullptr);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(LspProtocol, ChangesRepublishAndTheOtherTextIsPointedInto) {
  Folder f;
  LspSession s(SCENGEN_EXE);
  s.initialize();
  s.notify("textDocument/didOpen", open_params(f.line_uri, misspelt_line_text()));
  EXPECT_EQ(s.diagnostics_for(f.line_uri)["diagnostics"].size(), 1u);
  s.diagnostics_for(f.train_uri);

  // The fix: nothing left to say.
  s.notify("textDocument/didChange", change_params(f.line_uri, crlf(line_text()), 2));
  EXPECT_EQ(s.diagnostics_for(f.line_uri),
            (Json{{"uri", f.line_uri}, {"version", 2}, {"diagnostics", Json::array()}}));
  s.diagnostics_for(f.train_uri);

  // The train text, opened and changed: its first signal moves onto the
  // cell of the line text's first caption. The error is the train text's;
  // its note points at the caption's record in the line text.
  s.notify("textDocument/didOpen", open_params(f.train_uri, crlf(train_text())));
  s.diagnostics_for(f.train_uri);
  s.diagnostics_for(f.line_uri);
  const std::string moved = replaced(crlf(train_text()), "segnale,    6650,", "segnale,     750,");
  s.notify("textDocument/didChange", change_params(f.train_uri, moved, 2));
  const Json train = s.diagnostics_for(f.train_uri);
  ASSERT_EQ(train["diagnostics"].size(), 1u) << train.dump(1);
  const Json& d = train["diagnostics"][0];
  EXPECT_EQ(d["range"], range(30, 0, 7));
  EXPECT_EQ(d["code"], 16);
  EXPECT_EQ(d["severity"], 1);
  EXPECT_EQ(d["message"],
            "segnale su una cella già occupata, a 750 m\nla cella 16 contiene il cartello "
            "'(Galleria )(ROCCAVERA)( 1276 m. )' (da questo record)");
  EXPECT_EQ(d["relatedInformation"],
            (Json{{{"location", {{"uri", f.line_uri}, {"range", range(292, 0, 19)}}},
                   {"message",
                    "la cella 16 contiene il cartello '(Galleria )(ROCCAVERA)( 1276 m. )' (da "
                    "questo record)"}}}));
  // The line text is published again with the pair: clean.
  EXPECT_EQ(s.diagnostics_for(f.line_uri)["diagnostics"], Json::array());

  // Closed unsaved, the train text's diagnostics go, and the line text
  // compiles again with the file: clean.
  s.notify("textDocument/didClose", Json{{"textDocument", {{"uri", f.train_uri}}}});
  EXPECT_EQ(s.diagnostics_for(f.train_uri),
            (Json{{"uri", f.train_uri}, {"diagnostics", Json::array()}}));
  EXPECT_EQ(s.diagnostics_for(f.line_uri)["diagnostics"], Json::array());
  EXPECT_EQ(s.diagnostics_for(f.train_uri)["diagnostics"], Json::array());
}

TEST(LspProtocol, ABurstOfChangesGivesOneCompileOfTheLast) {
  Folder f;
  LspSession s(SCENGEN_EXE);
  s.initialize();
  // Five versions in one write: only the last is compiled and published.
  std::string burst;
  for (int v = 1; v <= 5; ++v) {
    const Json m{
        {"jsonrpc", "2.0"},
        {"method", v == 1 ? "textDocument/didOpen" : "textDocument/didChange"},
        {"params",
         v == 1 ? open_params(f.line_uri, crlf(line_text()), v)
                : change_params(f.line_uri, v == 5 ? misspelt_line_text() : crlf(line_text()), v)}};
    const std::string body = m.dump();
    burst += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  s.send_bytes(burst);
  const Json first = s.diagnostics_for(f.line_uri);
  EXPECT_EQ(first["version"], 5);
  EXPECT_EQ(first["diagnostics"].size(), 1u);
  EXPECT_EQ(s.diagnostics_for(f.line_uri, Ms(300)), Json()) << "a second publish";
}

// The columns the client counts: UTF-16 units by default, UTF-8 bytes when
// it takes them, of the text as it shows it, whether the file holds UTF-8
// or Latin-1. "- Città" is a comment item; 'pendenze' after it on the same
// line stands at character 9 in UTF-16 and 10 in UTF-8 either way.
TEST(LspProtocol, ColumnsAreTheClientsWhateverTheFileHolds) {
  const struct {
    const char* name;
    bool utf8_columns;
    bool latin1_file;
    int start, end;
  } cases[] = {
      {"UTF-16, UTF-8 file", false, false, 9, 17},
      {"UTF-16, Latin-1 file", false, true, 9, 17},
      {"UTF-8, UTF-8 file", true, false, 10, 18},
      {"UTF-8, Latin-1 file", true, true, 10, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    const std::string shown =
        replaced(crlf(line_text()), "pendenza,  10200,   16", "- Città, pendenze,  10200,   16");
    testing::write_file(f.dir / "Valdo_linea.txt",
                        c.latin1_file ? replaced(shown, "Città", "Citt\xE0") : shown);
    LspSession s(SCENGEN_EXE);
    const Json init = s.initialize(c.utf8_columns);
    EXPECT_EQ(init["capabilities"]["positionEncoding"], c.utf8_columns ? "utf-8" : "utf-16");
    s.notify("textDocument/didOpen", open_params(f.line_uri, shown));
    const Json d = s.diagnostics_for(f.line_uri);
    ASSERT_EQ(d["diagnostics"].size(), 1u) << d.dump(1);
    EXPECT_EQ(d["diagnostics"][0]["range"], range(178, c.start, c.end));
  }
}

// Served by the name or by the language id; other documents are not
// compiled. A train text with no line text beside it is checked alone.
TEST(LspProtocol, ServesTheTextsByNameOrLanguage) {
  TempDir dir;
  LspSession s(SCENGEN_EXE);
  s.initialize();
  const std::string notes = file_uri(dir / "appunti.txt");
  s.notify("textDocument/didOpen", open_params(notes, "pendenze, 1, 2\r\n"));
  const std::string untitled = "untitled:Untitled-1";
  const std::string train = replaced(crlf(train_text()), "sabbia,", "sabbie,");
  s.notify("textDocument/didOpen", open_params(untitled, train, 1, "scengen-treno"));
  const Json d = s.diagnostics_for(untitled);
  ASSERT_EQ(d["diagnostics"].size(), 1u) << d.dump(1);
  EXPECT_EQ(d["diagnostics"][0]["code"], "parola-sconosciuta");
  EXPECT_EQ(s.diagnostics_for(notes, Ms(200)), Json());

  // A line text alone: what the compile says of the missing train text is
  // dropped.
  const std::string alone = file_uri(dir / "Solo_linea.txt");
  s.notify("textDocument/didOpen", open_params(alone, crlf(line_text())));
  EXPECT_EQ(s.diagnostics_for(alone)["diagnostics"], Json::array());
}

TEST(LspProtocol, GarbageGetsItsErrorAndTheServerGoesOn) {
  LspSession s(SCENGEN_EXE);
  const auto error_code = [&](int id) { return s.response(id)["error"]["code"]; };
  // Before initialize, a request is refused.
  s.request(7, "textDocument/hover", Json::object());
  EXPECT_EQ(error_code(7), -32002);
  s.initialize();

  const struct {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"no Content-Length", "Content-Type: x\r\n\r\n", -32700},
      {"a length that is no number", "Content-Length: lots\r\n\r\n", -32700},
      {"a header line without a colon", "Content-Length 5\r\n\r\n", -32700},
      {"a body that is no JSON", "Content-Length: 5\r\n\r\n{oops", -32700},
      {"JSON that is no message", "Content-Length: 7\r\n\r\n[1,2,3]", -32600},
      {"no jsonrpc member", "Content-Length: 24\r\n\r\n{\"id\":3,\"method\":\"nope\"}", -32600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.send_bytes(c.bytes);
    const std::optional<Json> m = s.receive();
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)["error"]["code"], c.code) << m->dump();
  }
  // Nested a million deep: refused before it is built, which copying or
  // freeing it would take as deep on the stack.
  const std::string deep =
      "{\"jsonrpc\":\"2.0\",\"id\":11,\"method\":\"x\",\"params\":" + std::string(1000000, '[') +
      std::string(1000000, ']') + "}";
  s.send_bytes("Content-Length: " + std::to_string(deep.size()) + "\r\n\r\n" + deep);
  const std::optional<Json> refused = s.receive();
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["error"],
            (Json{{"code", -32700}, {"message", "the body nests deeper than 64 levels"}}));
  s.request(8, "textDocument/teleport", Json::object());
  EXPECT_EQ(error_code(8), -32601);
  s.request(9, "textDocument/hover", Json{{"position", 3}});
  EXPECT_EQ(error_code(9), -32602);
  // Bytes of every value, then a request: still answered.
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919) & 0xFF);
  s.send_bytes(noise + "\r\n\r\n");
  while (s.receive(Ms(300))) {
  }
  s.request(10, "shutdown", nullptr);
  EXPECT_EQ(s.response(10)["result"], nullptr);
  s.notify("exit", nullptr);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST(LspProtocol, AHugeOrBinaryTextGetsADiagnosticNotAStall) {
  Folder f;
  LspSession s(SCENGEN_EXE);
  s.initialize();
  const std::string huge(16 << 20, 'a');
  const auto start = std::chrono::steady_clock::now();
  s.notify("textDocument/didOpen", open_params(f.line_uri, huge));
  const Json d = s.diagnostics_for(f.line_uri);
  ASSERT_EQ(d["diagnostics"].size(), 1u);
  EXPECT_EQ(d["diagnostics"][0]["message"],
            "testo di 16777216 byte: l'editor ne controlla al più 4194304; compilalo con scengen "
            "compile");
  // Seconds in the sanitizer build, which parses the 16 MB of JSON slowly;
  // a stall never ends.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // Nor do the features look at it.
  s.request(5, "textDocument/semanticTokens/full", Json{{"textDocument", {{"uri", f.line_uri}}}});
  EXPECT_EQ(s.response(5)["result"], (Json{{"data", Json::array()}}));

  s.notify("textDocument/didChange",
           change_params(f.line_uri, std::string("[generale]\r\nlun\0ghezza", 22), 2));
  const Json b = s.diagnostics_for(f.line_uri);
  ASSERT_EQ(b["diagnostics"].size(), 1u);
  EXPECT_EQ(b["diagnostics"][0]["range"], range(1, 3, 4));
  EXPECT_EQ(b["diagnostics"][0]["message"], "byte nullo: non è un testo, non è compilato");
}

TEST(LspProtocol, ExitStatusSaysWhetherShutdownCameFirst) {
  {
    LspSession s(SCENGEN_EXE);
    s.initialize();
    s.notify("exit", nullptr);
    EXPECT_EQ(s.wait_exit(), 1);
  }
  {
    LspSession s(SCENGEN_EXE);
    s.initialize();
    s.close_input();
    EXPECT_EQ(s.wait_exit(), 1);
  }
  {
    LspSession s(SCENGEN_EXE);
    s.initialize();
    s.request(2, "shutdown", nullptr);
    s.response(2);
    // After shutdown, requests are refused until exit.
    s.request(3, "textDocument/hover", Json::object());
    EXPECT_EQ(s.response(3)["error"]["code"], -32600);
    s.notify("exit", nullptr);
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
}  // namespace scengen
