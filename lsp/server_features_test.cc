// The requests an editor makes besides the diagnostics, answered by the
// real program on the carried texts.

#include <gtest/gtest.h>

#include <string>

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

Json position(int line, int character) { return Json{{"line", line}, {"character", character}}; }

Json range(int line, int start, int end) {
  return Json{{"start", position(line, start)}, {"end", position(line, end)}};
}

// Both carried texts open in the editor, their first diagnostics read.
class LspFeatures : public ::testing::Test {
 protected:
  // Both files are on disk before the session starts, so each pair finds its partner beside it;
  // initialize precedes the didOpen notifications, which the server passes over until then.
  void SetUp() override {
    testing::write_file(dir_ / "Valdo_linea.txt", crlf(line_text()));
    testing::write_file(dir_ / "Valdo_R7-.txt", crlf(train_text()));
    session_.initialize();
    open(line_uri_, crlf(line_text()));
    open(train_uri_, crlf(train_text()));
  }

  void open(const std::string& uri, const std::string& text) {
    session_.notify(
        "textDocument/didOpen",
        Json{{"textDocument",
              {{"uri", uri}, {"languageId", "plaintext"}, {"version", 1}, {"text", text}}}});
    // Reading the first publish for each opened URI keeps it from being taken later for the
    // diagnostics a test waits for.
    session_.diagnostics_for(uri);
  }

  // The result of request `method` on `uri` with `params` besides the
  // document.
  Json ask(const std::string& method, const std::string& uri, Json params = Json::object()) {
    // document_of looks this URI up; one that is not open would be answered with an invalid-params
    // error.
    params["textDocument"] = Json{{"uri", uri}};
    // Ids count up from 101, so each response is matched to its own request.
    session_.request(++id_, method, params);
    const Json r = session_.response(id_);
    // An error answer has no result: the whole message is reported and null is returned.
    EXPECT_TRUE(r.contains("result")) << r.dump();
    return r.value("result", Json());
  }

  TempDir dir_;
  std::string line_uri_ = file_uri(dir_ / "Valdo_linea.txt");
  std::string train_uri_ = file_uri(dir_ / "Valdo_R7-.txt");
  LspSession session_{SCENGEN_EXE};
  int id_ = 100;
};

// Line 31 of the train text: "segnale,    6650,   1, 5, 1,  0, 0,    0,  0,0,0, 0".
TEST_F(LspFeatures, HoverOnASignalSaysWhatTheCompilerMakesOfIt) {
  const Json hover = ask("textDocument/hover", train_uri_, Json{{"position", position(30, 23)}});
  EXPECT_EQ(hover["contents"]["kind"], "markdown");
  EXPECT_EQ(hover["contents"]["value"],
            "**segnale**: a signal and its approach marks\n\n"
            "posizione 6650 m (km 6.650 by the chainage, cell 134), sx 1, s1 5, s2 1, s3 0, "
            "rapp 0, dx 0, d1 0, d2 0, d3 0, tempo 0 s\n\n"
            "Stored as value_a 50, value_b 10, value_d 3, with marks 31 to 34 in cells 132, "
            "130, 128 and 126.\n\n"
            "**s1** 5: value_a = s1 × 10 + d1");
  EXPECT_EQ(hover["range"], range(30, 23, 24));
  // Between items there is nothing to tell.
  EXPECT_EQ(ask("textDocument/hover", train_uri_, Json{{"position", position(30, 17)}}), nullptr);
}

TEST_F(LspFeatures, SignatureHelpAndInlayHintsNameTheFields) {
  // The cursor after "segnale,    6650,   1, ": the third field, s1.
  const Json help =
      ask("textDocument/signatureHelp", train_uri_, Json{{"position", position(30, 22)}});
  // Character 22 is the space after the comma that follows sx, so the active field is s1, index 2
  // with posizione as 0.
  EXPECT_EQ(help["activeParameter"], 2);
  const Json& signature = help["signatures"][0];
  EXPECT_EQ(signature["label"], "segnale, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo");
  // Parameter labels are half-open offsets into the signature's label: "segnale, " takes 0 to 8,
  // posizione 9 to 17, sx 20 to 21, s1 24 to 25.
  EXPECT_EQ(signature["parameters"][2]["label"], (Json{24, 26}));

  const Json hints = ask("textDocument/inlayHint", train_uri_, Json{{"range", range(30, 0, 0)}});
  ASSERT_EQ(hints.size(), 11u);
  EXPECT_EQ(hints[0], (Json{{"position", position(30, 12)},
                            {"label", "posizione:"},
                            {"kind", 2},
                            {"paddingRight", true}}));
  EXPECT_EQ(hints[10]["label"], "tempo:");
}

// A field name beyond ASCII is counted in the client's units.
TEST_F(LspFeatures, SignatureOffsetsAreTheClientsUnits) {
  // In "velocita, posizione, velocità" the last name starts at 21 and has eight characters, so in
  // UTF-16 it ends at 29, though its à takes two bytes in UTF-8.
  const Json help =
      ask("textDocument/signatureHelp", train_uri_, Json{{"position", position(8, 12)}});
  const Json& signature = help["signatures"][0];
  EXPECT_EQ(signature["label"], "velocita, posizione, velocità");
  EXPECT_EQ(signature["parameters"][1]["label"], (Json{21, 29}));
}

TEST_F(LspFeatures, CompletionOffersTheBlocksKeywordsWithSnippets) {
  // Line 179 of the line text is among the gradients: positioned records.
  const Json line = ask("textDocument/completion", line_uri_, Json{{"position", position(178, 0)}});
  std::vector<std::string> labels;
  for (const Json& item : line["items"]) labels.push_back(item["label"]);
  EXPECT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels.front(), "pendenza");
  EXPECT_EQ(labels.back(), "cartello_indicatore");
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "sfondo uno"), 0);

  const Json train =
      ask("textDocument/completion", train_uri_, Json{{"position", position(30, 0)}});
  const auto segnale = std::find_if(train["items"].begin(), train["items"].end(),
                                    [](const Json& i) { return i["label"] == "segnale"; });
  ASSERT_NE(segnale, train["items"].end());
  // insertTextFormat 2 marks a snippet, each field a numbered tab stop named after it.
  EXPECT_EQ((*segnale)["insertText"],
            "segnale, ${1:posizione}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, "
            "${8:d1}, ${9:d2}, ${10:d3}, ${11:tempo}");
  EXPECT_EQ((*segnale)["insertTextFormat"], 2);
  EXPECT_EQ((*segnale)["kind"], 14);
}

TEST_F(LspFeatures, TheOutlineHasSectionsAndTheirRecords) {
  const Json symbols = ask("textDocument/documentSymbol", train_uri_);
  std::vector<std::string> sections;
  for (const Json& s : symbols) sections.push_back(s["name"]);
  EXPECT_EQ(sections,
            (std::vector<std::string>{"[generale]", "[aderenze]", "[vel_limite]", "[stazioni]",
                                      "[rallentamenti]", "[segnali]", "[codici]", "[fine]"}));
  // The fourth section, [stazioni], holds eighteen stations; a station's range is its whole record
  // line and its selectionRange the name at its end, 72 to 82.
  const Json& stations = symbols[3]["children"];
  ASSERT_EQ(stations.size(), 18u);
  EXPECT_EQ(stations[2], (Json{{"name", "ROCCABELLA"},
                               {"detail", "km 10.050"},
                               {"kind", 23},
                               {"range", range(12, 0, 82)},
                               {"selectionRange", range(12, 72, 82)}}));
  const Json& first_signal = symbols[5]["children"][0];
  // A signal is named by its position as km, its selection the 6650 at 12 to 16.
  EXPECT_EQ(first_signal["name"], "km 6.650");
  EXPECT_EQ(first_signal["selectionRange"], range(30, 12, 16));
}

TEST_F(LspFeatures, AQuickFixReplacesTheMisspeltKeyword) {
  std::string text = crlf(line_text());
  text.replace(text.find("pendenza,  10200"), 8, "pendenze");
  session_.notify("textDocument/didChange",
                  Json{{"textDocument", {{"uri", line_uri_}, {"version", 2}}},
                       {"contentChanges", {{{"text", text}}}}});
  // The publish is awaited first, as codeAction answers only from what was last published for the
  // URI.
  const Json published = session_.diagnostics_for(line_uri_);
  const Json actions =
      ask("textDocument/codeAction", line_uri_,
          Json{{"range", range(178, 3, 3)}, {"context", {{"diagnostics", Json::array()}}}});
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["title"], "sostituisci con 'pendenza'");
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  // The action carries the very JSON that was published, which the server kept for this.
  EXPECT_EQ(actions[0]["diagnostics"][0], published["diagnostics"][0]);
  EXPECT_EQ(
      actions[0]["edit"],
      (Json{{"changes", {{line_uri_, {{{"range", range(178, 0, 8)}, {"newText", "pendenza"}}}}}}}));
  // Nothing to fix elsewhere.
  EXPECT_EQ(ask("textDocument/codeAction", line_uri_,
                Json{{"range", range(10, 0, 0)}, {"context", {{"diagnostics", Json::array()}}}}),
            Json::array());
}

TEST_F(LspFeatures, SemanticTokensAreRelativeAndInTheLegendsTypes) {
  const std::string uri = file_uri(dir_ / "Breve_R1-.txt");
  open(uri,
       "[generale]\r\nsabbia, 300\r\n- nota\r\nstazione, 0,2,600,1,1,0,4,1,0,2,1,1,1,17,17,0, "
       "TOLVO\r\n");
  const Json tokens = ask("textDocument/semanticTokens/full", uri);
  // Each token: line delta, start delta, length, type, modifiers. Types:
  // keyword 0, number 1, string 2, namespace 3 (headers), comment 4, with
  // the modifier 1 ("ignored") for what the compiler passes over.
  std::vector<int> expected = {0, 0, 10, 3, 0,   // [generale]
                               1, 0, 6,  0, 0,   // sabbia
                               0, 8, 3,  1, 0,   // 300
                               1, 0, 6,  4, 0,   // - nota
                               1, 0, 8,  0, 0};  // stazione
  const std::vector<int> data = tokens["data"];
  // At least five more numbers than expected, as the values of the stazione record follow; of them
  // only the last five, the name TOLVO three bytes after the 0 before it, are checked.
  ASSERT_GE(data.size(), expected.size() + 5);
  EXPECT_EQ(std::vector<int>(data.begin(), data.begin() + expected.size()), expected);
  // The name, last: a string.
  EXPECT_EQ(std::vector<int>(data.end() - 5, data.end()), (std::vector<int>{0, 3, 5, 2, 0}));
}

}  // namespace
}  // namespace scengen
