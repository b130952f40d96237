/*
 * Checks inlay_hints on parsed train and line texts. Each case asks for a line range and expects
 * "line:column label" strings. The cases cover a record begun above the range, empty values, a
 * text field, and lines with no values at all.
 */
#include "lsp/inlay_hints.h"

#include <gtest/gtest.h>

#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// Flattens hints to "line:column label" so that a mismatch prints as readable strings.
std::vector<std::string> describe(const std::vector<InlayHint>& hints) {
  std::vector<std::string> out;
  for (const InlayHint& h : hints) {
    out.push_back(std::to_string(h.at.line) + ":" + std::to_string(h.at.column) + " " + h.label);
  }
  return out;
}

// An empty value still gets a hint where it would start. In "segnale, 6650, 1, , 3," s1 is
// labelled at column 19, on the comma after its blank.
TEST(InlayHints, EveryValueOfTheLinesAsked) {
  const std::string train = crlf({
      "[generale]",
      "sabbia, 300",
      "segnale, 6650, 1, , 3,",  // s1 left empty; the last comma leaves d1 empty
      "  0, 0, 0,0,0, 0",
      "[fine]",
  });
  const std::string line =
      crlf({"[generale]", "[indicatori]", "cartello_indicatore, 750, (Galleria )"});
  const struct {
    const char* name;
    const std::string* text;
    TextKind kind;
    int first, last;
    std::vector<std::string> expected;
  } cases[] = {
      {"a record's first line",
       &train,
       TextKind::kTrain,
       2,
       3,
       {"2:9 valore:", "3:10 posizione:", "3:16 sx:", "3:19 s1:", "3:21 s2:", "3:23 s3:"}},
      {"the rest of a record begun above",
       &train,
       TextKind::kTrain,
       4,
       5,
       {"4:3 rapp:", "4:6 dx:", "4:9 d1:", "4:11 d2:", "4:13 d3:", "4:16 tempo:"}},
      {"a text field too", &line, TextKind::kLine, 1, 3, {"3:22 posizione:", "3:27 testo:"}},
      {"lines without values", &train, TextKind::kTrain, 5, 9, {}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags any failure with the case's name, since the cases share one loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(inlay_hints(read_entries(*c.text, c.kind), c.first, c.last)), c.expected);
  }
}

}  // namespace
}  // namespace scengen
