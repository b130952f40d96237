/*
 * Checks hover_at on texts written as lines, with "|" placed before the byte the pointer rests on.
 * marked takes the mark out and gives its place. train_hover reads a train text and passes
 * whatever line entries the case chooses, while line_hover passes a line text its own entries.
 * paragraphs splits the Markdown at blank lines, so a case can check one part: 0 is the heading, 1
 * the fields line and 2 the note. The cases cover the carried texts, km by the chainage, a
 * signal's words and marks, a station's span, the metres a curve bends, other records, keywords,
 * and places with no hover.
 */
#include "lsp/hover.h"

#include <gtest/gtest.h>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// A text with the pointer marked by "|" before the byte it rests on: the
// text without the mark, and the mark's place.
struct Marked {
  std::string text;
  TextPosition at;
};

// The lines come by value so the mark can be erased. If several lines were marked the last would
// win, and with no mark the place keeps its default.
Marked marked(std::vector<std::string> lines) {
  Marked m;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t column = lines[i].find('|');
    if (column == std::string::npos) continue;
    lines[i].erase(column, 1);
    // Lines count from 1, and so does the column of the byte after the mark: "oro|logio" rests on
    // column 4.
    m.at = {static_cast<int>(i) + 1, static_cast<int>(column) + 1};
  }
  m.text = crlf(lines);
  return m;
}

std::vector<std::string> paragraphs(const std::string& markdown) {
  std::vector<std::string> out;
  size_t from = 0;
  // A Markdown with k blank-line breaks gives k + 1 paragraphs, since the tail after the last
  // break is always pushed.
  for (size_t to; (to = markdown.find("\n\n", from)) != std::string::npos; from = to + 2) {
    out.push_back(markdown.substr(from, to - from));
  }
  out.push_back(markdown.substr(from));
  return out;
}

// The hover over a train text, the line text's entries given.
std::optional<HoverText> train_hover(const std::vector<std::string>& lines,
                                     const std::vector<TextEntry>* line_entries) {
  const Marked m = marked(lines);
  return hover_at(read_entries(m.text, TextKind::kTrain), line_entries, m.at);
}

std::optional<HoverText> line_hover(const std::vector<std::string>& lines) {
  const Marked m = marked(lines);
  const std::vector<TextEntry> entries = read_entries(m.text, TextKind::kLine);
  // A line text serves as its own line text, so its km read by its own chainage.
  return hover_at(entries, &entries, m.at);
}

const std::vector<TextEntry>& carried_line_entries() {
  // Read once for all tests; the static keeps the pointers handed to hover_at valid.
  static const std::vector<TextEntry> entries = read_entries(crlf(line_text()), TextKind::kLine);
  return entries;
}

TEST(Hover, TheFirstCarriedSignalOnItsS1) {
  std::vector<std::string> lines = train_text();
  size_t row = 0;
  while (lines[row].rfind("segnale,    6650,", 0) != 0) ++row;
  // The mark goes after the space of the first " 5,", onto the s1 value.
  lines[row].insert(lines[row].find(" 5,") + 1, "|");
  const std::optional<HoverText> h = train_hover(lines, &carried_line_entries());
  ASSERT_TRUE(h);
  // value_a 50 is s1 × 10 + d1 = 5 × 10 + 0, and value_d 3 is rapp × 10 + sx × 3 + dx = 0 + 3 + 0;
  // cell 134 puts the marks in cells 132 down to 126.
  EXPECT_EQ(h->markdown,
            "**segnale**: a signal and its approach marks\n\n"
            "posizione 6650 m (km 6.650 by the chainage, cell 134), sx 1, s1 5, s2 1, s3 0, "
            "rapp 0, dx 0, d1 0, d2 0, d3 0, tempo 0 s\n\n"
            "Stored as value_a 50, value_b 10, value_d 3, with marks 31 to 34 in cells 132, "
            "130, 128 and 126.\n\n"
            "**s1** 5: value_a = s1 × 10 + d1");
  // Rows count from 0 and hover lines from 1; the range is the single byte of the hovered "5".
  EXPECT_EQ(h->range.line, static_cast<int>(row) + 1);
  EXPECT_EQ(h->range.column, 24);
  EXPECT_EQ(h->range.length, 1);
}

// The km of a position: the position itself before the first chainage
// change, else counted up or down from the latest change at or before it.
TEST(Hover, KmByTheChainage) {
  const std::vector<TextEntry> out_of_order =
      read_entries(crlf({"[generale]", "progressiva chilometrica uno, 2000, 50000, 1",
                         "progressiva chilometrica tre, 5000, 1000, 0"}),
                   TextKind::kLine);
  // Counting down from 500 at position 1000, position 2000 reads 500 − 1000 = −500, a negative km.
  const std::vector<TextEntry> down_past_zero = read_entries(
      crlf({"[generale]", "progressiva chilometrica due, 1000, 500, 1"}), TextKind::kLine);
  // A change at position 0 leaves no position before it: position 500 reads 1000 + 500 = 1500.
  const std::vector<TextEntry> from_the_start = read_entries(
      crlf({"[generale]", "progressiva chilometrica uno, 0, 1000, 0"}), TextKind::kLine);
  // The cell follows the position, not the chainage: 8450 is cell 169 whatever km it reads.
  // Without line entries, the km is the position itself, and in the carried text 9000 reads 3600 +
  // 550 = 4150.
  const struct {
    const std::vector<TextEntry>* line;
    const char* position;
    const char* expected;
  } cases[] = {
      {&carried_line_entries(), "6650", "posizione 6650 m (km 6.650 by the chainage, cell 133)"},
      {&carried_line_entries(), "8450", "posizione 8450 m (km 3.600 by the chainage, cell 169)"},
      {&carried_line_entries(), "9000", "posizione 9000 m (km 4.150 by the chainage, cell 180)"},
      {&carried_line_entries(), "83900",
       "posizione 83900 m (km 93.200 by the chainage, cell 1678)"},
      {nullptr, "83900", "posizione 83900 m (km 83.900, cell 1678)"},
      {&out_of_order, "1000", "posizione 1000 m (km 1.000 by the chainage, cell 20)"},
      {&out_of_order, "3000", "posizione 3000 m (km 49.000 by the chainage, cell 60)"},
      {&out_of_order, "6000", "posizione 6000 m (km 2.000 by the chainage, cell 120)"},
      {&down_past_zero, "2000", "posizione 2000 m (km -0.500 by the chainage, cell 40)"},
      {&from_the_start, "500", "posizione 500 m (km 1.500 by the chainage, cell 10)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const std::optional<HoverText> h =
        train_hover({"[generale]", std::string("abbattimento, |") + c.position + ", 0"}, c.line);
    ASSERT_TRUE(h);
    EXPECT_EQ(paragraphs(h->markdown).at(1), std::string(c.expected) + ", valore 0");
  }
}

TEST(Hover, WhatASignalsCellKeeps) {
  // value_a is s1 × 10 + d1, so s1 4000 gives 40000, whose low 16 bits read 40000 − 65536 =
  // −25536. sx 17 gives value_d 17 × 3 = 51. Position 0 is cell 0, so every mark's cell would be
  // negative, and position −100 gives a cell below 0.
  const struct {
    const char* values;
    const char* expected;
  } cases[] = {
      {"12100, 2, 3, 1, 0, 0, 0, 0, 0, 0, 50",
       "Stored as value_a 30, value_b 10, value_d 6, signal_time 101, with marks 61 to 64 in "
       "cells 241, 239, 237 and 235."},
      {"5000, 1, 2, 3, 4, 1, 2, 5, 6, 7, 0",
       "Stored as value_a 25, value_b 36, value_c 47, value_d 15, with marks 51 to 54 in cells "
       "99, 97, 95 and 93."},
      // Words keep their low 16 bits, marks their low 8.
      {"5000, 0, 4000, 0, 0, 0, 0, 0, 0, 0, 0",
       "Stored as value_a -25536, with marks 1 to 4 in cells 99, 97, 95 and 93."},
      {"5000, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0",
       "Stored as value_d 51, with marks 255, 0, 1 and 2 in cells 99, 97, 95 and 93."},
      // Cell 3: only the first mark's cell is not below cell 0.
      {"100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0",
       "Stored with every value word 0, with mark 1 in cell 1."},
      {"0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0",
       "Stored as value_d 3, without approach marks: their cells would lie below cell 0."},
      {"-100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0", "Its cell lies below cell 0: error 200."},
  };
  // Paragraph 2 is the note, after the heading and the fields line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    const std::optional<HoverText> h =
        train_hover({"[generale]", std::string("segnale, |") + c.values}, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(paragraphs(h->markdown).at(2), c.expected);
  }
}

TEST(Hover, AStationsStopSpanStopCellAndMarks) {
  // Kind 2 at position 0 with length 600 stops on −300 to 300 m at cell 5 and loses its fourth
  // mark. Kind 5 has no marks, kind 28 does not stop, and a span ending at 100 draws error 24. 17,
  // 26, 0 is kept as (17 × 60 + 26) × 60 = 62760.
  const struct {
    const char* row;
    const char* expected;
  } cases[] = {
      {"stazione, |0, 2, 600, 1,1,0, 4,1,0, 2,1,1, 1, 17,17,0, TOLVO",
       "Stop span -300 to 300 m, stop cell 5, marks 81 to 83 in cells 4, 3 and 2. Its time is "
       "kept as number_4 62220."},
      {"stazione, |8450, 12, 300, 0,0,1, 1,1,0, 4,1,1, 60, 17,26,0, BORGO SAN VITALE",
       "Stop span 8300 to 8650 m, stop cell 172, marks 81 to 84 in cells 171, 170, 169 and 168. "
       "Its time is kept as number_4 62760."},
      {"stazione, |1000, 5, 200, 0,0,1, 0,0,0, 0,0,0, 30, 0,0,0, CORNO",
       "Stop span 800 to 1150 m, stop cell 22, without approach marks (kinds 5 and 6 have none). "
       "Its time is kept as number_4 0."},
      {"stazione, |2000, 7, 300, 0,0,0, 0,0,0, 0,0,0, 30, 0,0,0, CORNO",
       "Stop span 1700 to 2300 m, stop cell 45, marks 81 to 84 in cells 44, 43, 42 and 41. Its "
       "time is kept as number_4 0."},
      {"stazione, |10050, 28, 200, 0,0,0, 0,0,0, 0,0,0, 30, 17,29,0, ROCCABELLA",
       "Span 9950 to 10150 m, no stop: kinds 25 and above pass without stopping. Its time is "
       "kept as number_4 62940."},
      {"stazione, |0, 2, 200, 0,0,0, 0,0,0, 0,0,0, 1, 0,0,0, TOLVO",
       "Stop span -100 to 100 m, stop cell 1: the span must end past 100 m for a stop (error "
       "24). Its time is kept as number_4 0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::optional<HoverText> h = train_hover({"[generale]", c.row}, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(paragraphs(h->markdown).at(2), c.expected);
  }
}

// A curve bends from the metre after its start, but never the metres the
// curves before it have drawn already.
TEST(Hover, TheMetresACurveBends) {
  const std::vector<std::string> head = {"[generale]", "lunghezza percorso, 20000", "[curve]"};
  // curvad6 at 1000, 300 would bend metres 1001 to 1300, but curvas4 at 800, 400 has drawn up to
  // 1200, so it bends 1201 to 1300. Curvature 0.0001 gives a radius of 1 / 0.0001 = 10000 m.
  const struct {
    std::vector<std::string> curves;  // the last one hovered
    const char* expected;
  } cases[] = {
      {{"curvas4, |800, 400"},
       "Curvature -0.001 per metre, radius 1000 m, turning counter-clockwise on the plan: it "
       "bends metres 801 to 1200."},
      {{"curvas4, 800, 400", "curvad6, |1000, 300"},
       "Curvature 0.003 per metre, radius 333 m, turning clockwise on the plan: it bends metres "
       "1201 to 1300; metres 1001 to 1200 are drawn already."},
      {{"curvas4, 800, 400", "curvad1, |1100, 50"},
       "Curvature 0.0001 per metre, radius 10000 m, turning clockwise on the plan: it bends no "
       "metre; metres 1101 to 1150 are drawn already."},
      {{"curvas4, 800, 400", "curvaS2, |1199, 1"},
       "Curvature -0.0002 per metre, radius 5000 m, turning counter-clockwise on the plan: it "
       "bends no metre; metre 1200 is drawn already."},
      // The plan's own first metres: drawing starts at metre 2.
      {{"curvad3, |0, 10"},
       "Curvature 0.0004 per metre, radius 2500 m, turning clockwise on the plan: it bends "
       "metres 2 to 10; metre 1 is drawn already."},
      {{"curvad5, |1400, 0"},
       "Curvature 0.002 per metre, radius 500 m, turning clockwise on the plan: it bends no "
       "metre."},
      {{"curvad, |1400, 100"}, "The keyword holds no class digit 1 to 6: error 103."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curves.back());
    // The head comes first, then the curves; only the last curve carries the mark, and the curves
    // before it decide what it finds drawn.
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), c.curves.begin(), c.curves.end());
    const std::optional<HoverText> h = line_hover(lines);
    ASSERT_TRUE(h);
    EXPECT_EQ(paragraphs(h->markdown).at(2), c.expected);
  }
}

TEST(Hover, OtherRecordsGiveTheirFieldsAndTheHoveredOnesPurpose) {
  // The gradient shows a unit and a kept range, and sabbia a value that is no number. The segnale
  // being typed shows its missing fields, with a km not taken by the chainage since no line
  // entries are given. The caption is wrapped in double backquotes.
  const struct {
    const char* name;
    TextKind kind;
    std::vector<std::string> lines;
    const char* expected;
  } cases[] = {
      {"a gradient, its field's kept range",
       TextKind::kLine,
       {"[generale]", "lunghezza percorso, 20000", "[pendenze]", "pendenza,  700 , |13"},
       "**pendenza**: a gradient, in force up to the next one\n\n"
       "posizione 700 m (km 0.700 by the chainage, cell 14), pendenza 13 per mille\n\n"
       "**pendenza** 13 per mille (kept -100..155): the cells keep the low 8 bits of pendenza + "
       "100"},
      {"a value that is no number",
       TextKind::kTrain,
       {"[generale]", "sabbia, |x3"},
       "**sabbia**: the sand\n\nvalore `x3` (not a number)\n\n**valore** `x3` (not a number): "
       "stored for the simulator (carried: 300)"},
      {"a record being typed: no cell words yet",
       TextKind::kTrain,
       {"[generale]", "segnale, 6650, |1"},
       "**segnale**: a signal and its approach marks\n\n"
       "posizione 6650 m (km 6.650, cell 134), sx 1; missing: s1, s2, s3, rapp, dx, d1, d2, d3, "
       "tempo\n\n"
       "**sx** 1: value_d = rapp × 10 + sx × 3 + dx; with sx 2 the cell keeps tempo"},
      {"a caption's text, back quotes and all",
       TextKind::kLine,
       {"[generale]", "[indicatori]", "cartello_indicatore, 750, |(Galleria `ORSANERA`)"},
       "**cartello_indicatore**: a caption by the line\n\n"
       "posizione 750 m (km 0.750 by the chainage, cell 16), testo `` (Galleria `ORSANERA`) "
       "``\n\n"
       "**testo** `` (Galleria `ORSANERA`) ``: the caption, to the line end (a comma ends it "
       "unless it is quoted); at most 65535 bytes. The carried captions are parenthesised "
       "groups: the kind of structure, its name, its length, as (Galleria )(ORSANERA)( 1200 m. "
       ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<HoverText> h =
        c.kind == TextKind::kLine ? line_hover(c.lines) : train_hover(c.lines, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->markdown, c.expected);
  }
}

TEST(Hover, OnAKeywordTheFieldsInOrder) {
  const struct {
    TextKind kind;
    std::vector<std::string> lines;
    const char* expected;
  } cases[] = {
      {TextKind::kTrain,
       {"[generale]", "oro|logio,    17 16  30"},
       "**orologio**: the clock at the start\n\nFields, in order:\n\n1. ore (h)\n2. minuti "
       "(min)\n3. secondi (s)\n\nExample: `orologio, 8 15 0`"},
      {TextKind::kLine,
       {"[generale]", "[indicatori]", "|cartello_indicatore, 750, (Galleria )"},
       "**cartello_indicatore**: a caption by the line\n\nFields, in order:\n\n1. posizione "
       "(m)\n2. testo (text)\n\nExample: `cartello_indicatore, 8200, (Galleria )(ORSANERA)( "
       "1200 m. )`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::optional<HoverText> h =
        c.kind == TextKind::kLine ? line_hover(c.lines) : train_hover(c.lines, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->markdown, c.expected);
    // The range is the keyword, from the line's first column.
    EXPECT_EQ(h->range.column, 1);
    // The mark still stands in c.lines before the comma, so the comma's index less one is the
    // keyword's length: "oro|logio," gives 9 − 1 = 8.
    EXPECT_EQ(h->range.length, static_cast<int>(c.lines.back().find(',')) - 1);
  }
}

TEST(Hover, NothingOffTheRecordsItems) {
  // Each case marks a place outside any keyword or value.
  const std::vector<std::string> cases[] = {
      {"[generale]", "[pendenze]", "pendenza,|  700 , 13"},  // the blanks between
      {"[generale]", "[pendenze]", "pendenza,  700 , 13|"},  // past the line's end
      {"[pen|denze]", "[generale]"},                         // before "[generale]"
      {"[generale]", "[pen|denze]"},                         // a header
      {"[generale]", "[curve]", "- cur|ve -"},               // a comment
      {"[generale]", "[curve]", "curvone|, 5"},              // no keyword
      {"[generale]", "[curve]", "curvone, |5"},              // nor its values
  };
  for (const auto& lines : cases) {
    SCOPED_TRACE(lines.back());
    // No hover at all: nullopt, not an empty text.
    EXPECT_FALSE(line_hover(lines));
  }
}

}  // namespace
}  // namespace scengen
