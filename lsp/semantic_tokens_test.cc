/*
 * Checks the highlighting tokens made from the items of a line or train text. Small texts are each
 * given with the exact token every item yields, and the two full carried texts are checked for
 * order, for no overlap and for one token per non-empty keyword and value. Every text goes through
 * crlf and read_entries before semantic_tokens, so the items are read with CR LF line ends.
 */
#include "lsp/semantic_tokens.h"

#include <gtest/gtest.h>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// Renders each token as line:column+length and its type's name, so a case's expected list reads
// like the text; kTypes is indexed by the TokenType's value, so its order must follow the enum's,
// from kKeyword to kIgnored.
std::vector<std::string> describe_all(const std::vector<std::string>& lines, TextKind kind) {
  static const char* const kTypes[] = {"keyword", "number", "text", "header", "comment", "ignored"};
  std::vector<std::string> out;
  for (const SemanticToken& t : semantic_tokens(read_entries(crlf(lines), kind))) {
    out.push_back(std::to_string(t.at.line) + ":" + std::to_string(t.at.column) + "+" +
                  std::to_string(t.at.length) + " " + kTypes[static_cast<int>(t.type)]);
  }
  return out;
}

// Each case lists every token in text order: in the second, the empty values of indicatori_vmax
// have length zero and give no token, so the columns jump from 4:35 to 4:44, and 'sfondo uno' out
// of its block and its 5 both come out ignored.
TEST(SemanticTokens, OneTokenPerItem) {
  const struct {
    const char* name;
    TextKind kind;
    std::vector<std::string> text;
    std::vector<std::string> expected;
  } cases[] = {
      {"before [generale], headers, a comment, values on the next line",
       TextKind::kLine,
       {"prima", "[generale]", "[pendenze]", "- Altitudine = 538 m.", "pendenza,  700", " 13"},
       {"1:1+5 ignored", "2:1+10 header", "3:1+10 header", "4:1+21 comment", "5:1+8 keyword",
        "5:12+3 number", "6:2+2 number"}},
      {"a caption's text; empty values give nothing; a general keyword out of its block",
       TextKind::kLine,
       {"[generale]", "[indicazioni]", "cartello_indicatore, 750, (ALVENA)",
        "indicatori_vmax, 600, 80, 80, 80, 0, , , , 0", "sfondo uno, 5"},
       {"1:1+10 header", "2:1+13 header", "3:1+19 keyword", "3:22+3 number", "3:27+8 text",
        "4:1+15 keyword", "4:18+3 number", "4:23+2 number", "4:27+2 number", "4:31+2 number",
        "4:35+1 number", "4:44+1 number", "5:1+10 ignored", "5:13+1 ignored"}},
      {"a value that is no number is a text; a station's name",
       TextKind::kTrain,
       {"[generale]", "sabbia, x3", "stazione, 0, 2, 600, 1,1,0, 4,1,0, 2,1,1, 1, 17,17,0, TOLVO"},
       {"1:1+10 header", "2:1+6 keyword", "2:9+2 text",    "3:1+8 keyword", "3:11+1 number",
        "3:14+1 number", "3:17+3 number", "3:22+1 number", "3:24+1 number", "3:26+1 number",
        "3:29+1 number", "3:31+1 number", "3:33+1 number", "3:36+1 number", "3:38+1 number",
        "3:40+1 number", "3:43+1 number", "3:46+2 number", "3:49+2 number", "3:52+1 number",
        "3:55+5 text"}},
  };
  // All cases share one EXPECT_EQ, so the trace names the case that failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe_all(c.text, c.kind), c.expected);
  }
}

// Over the carried texts the tokens come in text order, none overlapping,
// none empty, and every record keyword and value has one.
TEST(SemanticTokens, TheCarriedTextsInOrder) {
  for (TextKind kind : {TextKind::kLine, TextKind::kTrain}) {
    const std::vector<TextEntry> entries =
        read_entries(crlf(kind == TextKind::kLine ? line_text() : train_text()), kind);
    // Items are counted apart from semantic_tokens: an entry or value with a positive length is
    // one item, as add drops the rest; equal counts then also show no item was dropped as
    // overlapping.
    size_t items = 0;
    for (const TextEntry& e : entries) {
      items += e.at.length > 0 ? 1 : 0;
      for (const FieldValue& v : e.values) items += v.at.length > 0 ? 1 : 0;
    }
    const std::vector<SemanticToken> tokens = semantic_tokens(entries);
    EXPECT_EQ(tokens.size(), items);
    // From the second token on, each is compared with the one before: it lies on a later line or
    // starts at or past the byte after the previous token's end, the same test add applies.
    for (size_t i = 1; i < tokens.size(); ++i) {
      const SourceSpot& a = tokens[i - 1].at;
      const SourceSpot& b = tokens[i].at;
      SCOPED_TRACE(std::to_string(b.line) + ":" + std::to_string(b.column));
      EXPECT_GT(b.length, 0);
      EXPECT_TRUE(b.line > a.line || b.column >= a.column + a.length);
    }
  }
}

}  // namespace
}  // namespace scengen
