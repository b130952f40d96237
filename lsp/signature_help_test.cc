/*
 * Checks signature_help_at against train texts written with a "|" marking the cursor. help_at_mark
 * strips the mark, turns its place into a 1-based line and column, and parses the lines as a train
 * text. The tests check the label and its byte offsets, each field's doc line, and which field is
 * active or whether no help is given at all.
 */
#include "lsp/signature_help.h"

#include <gtest/gtest.h>

#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// The help with the cursor at the "|" in a train text's lines.
std::optional<SignatureHelp> help_at_mark(std::vector<std::string> lines) {
  // Stays at its default when no line holds a mark; when several lines hold one, the last of them
  // sets the cursor.
  TextPosition at;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t column = lines[i].find('|');
    if (column == std::string::npos) continue;
    lines[i].erase(column, 1);
    at = {static_cast<int>(i) + 1, static_cast<int>(column) + 1};
  }
  return signature_help_at(read_entries(crlf(lines), TextKind::kTrain), at);
}

std::vector<std::string> parameter_labels(const SignatureHelp& h) {
  std::vector<std::string> labels;
  for (const auto& [first, end] : h.parameters) {
    // Each pair is [first, end), so the slice is end - first bytes long.
    labels.push_back(h.label.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)));
  }
  return labels;
}

TEST(SignatureHelp, TheSignalsFieldsWithTheirUnitsAndPurposes) {
  const std::optional<SignatureHelp> h = help_at_mark({"[generale]", "segnale, |"});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->label, "segnale, posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo");
  // "segnale, " takes 9 bytes, so "posizione" spans 9 to 18.
  EXPECT_EQ(h->parameters.front(), std::make_pair(9, 18));
  EXPECT_EQ(parameter_labels(*h),
            (std::vector<std::string>{"posizione", "sx", "s1", "s2", "s3", "rapp", "dx", "d1", "d2",
                                      "d3", "tempo"}));
  ASSERT_EQ(h->parameter_docs.size(), 11u);
  EXPECT_EQ(h->parameter_docs[0], "m: the signal goes into the cell after the one that holds it");
  // A field with neither unit nor kept range shows its purpose alone.
  EXPECT_EQ(h->parameter_docs[2], "value_a = s1 × 10 + d1");
  // No unit but a kept range: the doc opens with "kept".
  EXPECT_EQ(h->parameter_docs[6], "kept 0..2: into value_d and the approach marks");
  EXPECT_EQ(h->parameter_docs[10],
            "s, kept 0..255: kept only when sx is 2; 1 to 100 becomes 101; the cell keeps its "
            "low 8 bits");
  EXPECT_EQ(h->documentation, "a signal and its approach marks");
}

// The offsets count bytes: "velocità" takes nine.
TEST(SignatureHelp, OffsetsInBytesAndTheTextField) {
  const std::optional<SignatureHelp> speed = help_at_mark({"[generale]", "velocita, 0|"});
  ASSERT_TRUE(speed);
  EXPECT_EQ(speed->label, "velocita, posizione, velocità");
  // The second field starts at 21, after "velocita, posizione, ", and its nine bytes end it at 30.
  EXPECT_EQ(speed->parameters, (std::vector<std::pair<int, int>>{{10, 19}, {21, 30}}));

  const std::optional<SignatureHelp> station =
      help_at_mark({"[generale]", "stazione, 0, 2, 600, 1,1,0, 4,1,0, 2,1,1, 1, 17,17,0, TOL|VO"});
  ASSERT_TRUE(station);
  // Sixteen values stand wholly before the cursor, so the text field after them, at index 16, is
  // active.
  EXPECT_EQ(station->active, 16);
  EXPECT_EQ(station->parameter_docs.back(),
            "text: the station's name, to the line end (a comma ends it unless it is quoted); at "
            "most 65535 bytes");
}

// The field at the cursor: as many as the values wholly before it, with a
// separator between.
TEST(SignatureHelp, TheActiveField) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::optional<int> active;
  } cases[] = {
      {"right after the keyword", {"[generale]", "segnale|"}, 0},
      {"after the keyword's comma", {"[generale]", "segnale, |"}, 0},
      {"touching a value's end", {"[generale]", "segnale, 6650|"}, 0},
      {"after its comma", {"[generale]", "segnale, 6650,|"}, 1},
      {"after a blank, which parts numbers too", {"[generale]", "segnale, 6650 |"}, 1},
      {"an empty field counts", {"[generale]", "segnale, 6650, 1, , |3"}, 3},
      // "1," at a line's end leaves s1 empty: 5 is s2.
      {"on the next line", {"[generale]", "segnale, 6650, 1,", "  |5"}, 3},
      {"past the last field", {"[generale]", "segnale, 6650, 1, 5, 1, 0, 0, 0, 0,0,0, 0, |"}, 10},
      {"the second record", {"[generale]", "sabbia, 300", "aderenza, 0, |100"}, 1},
      {"inside the keyword", {"[generale]", "segn|ale, 6650"}, std::nullopt},
      {"below a whole record",
       {"[generale]", "segnale, 6650, 1, 5, 1, 0, 0, 0, 0,0,0, 0", "|"},
       std::nullopt},
      {"on a header", {"[generale]", "[segnali|]"}, std::nullopt},
      {"before \"[generale]\"", {"segnale, |6650", "[generale]"}, std::nullopt},
      {"on an item that matches no keyword", {"[generale]", "segnal, |6650"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<SignatureHelp> h = help_at_mark(c.lines);
    // The ASSERT ends the whole test at the first case that gives help when none is expected, or
    // the reverse; SCOPED_TRACE names that case in the failure.
    ASSERT_EQ(h.has_value(), c.active.has_value());
    if (h) {
      EXPECT_EQ(h->active, *c.active);
    }
  }
}

}  // namespace
}  // namespace scengen
