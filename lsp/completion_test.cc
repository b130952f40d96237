/*
 * Checks the keyword completions offered for a cursor in a line or train text, and what each offer
 * carries. The expected label lists fix order as well as content, since whole vectors are
 * compared. Lines and columns count from 1, and a header counts only once the cursor is past its
 * last byte. The last tests write each offer back as a row and read it through the entry reader
 * and the keyword matcher.
 */
#include "lsp/completion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/keywords.h"
#include "scenario/line_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// General records in the table's order; the repetition record gives two labels side by side, since
// completions_at spells it with both code counts.
const std::vector<std::string> kGeneralLabels = {"lunghezza percorso",
                                                 "progressiva chilometrica tre",
                                                 "progressiva chilometrica due",
                                                 "progressiva chilometrica uno",
                                                 "sfondo uno",
                                                 "sfondo due",
                                                 "sfondo tre",
                                                 "ripetizione segnali 4 codici",
                                                 "ripetizione segnali 9 codici"};
// The one curve record expands to twelve labels, every s class before any d class, as the
// side-then-digit loop in completions_at yields them.
const std::vector<std::string> kPositionedLabels = {
    "pendenza", "curvas1",  "curvas2",         "curvas3",
    "curvas4",  "curvas5",  "curvas6",         "curvad1",
    "curvad2",  "curvad3",  "curvad4",         "curvad5",
    "curvad6",  "montagna", "indicatori_vmax", "cartello_indicatore"};
// Train records by their carried spelling: the braked mass appears as "percentuale massa frenata",
// the example row's text before its first comma.
const std::vector<std::string> kTrainLabels = {"percentuale massa frenata",
                                               "numero vetture",
                                               "velocita",
                                               "aderenza",
                                               "orologio",
                                               "sabbia",
                                               "segnale",
                                               "rallentamento",
                                               "abbattimento",
                                               "stazione"};

// Keeps only the labels, so the block tests compare order and content without detail or snippet.
std::vector<std::string> labels(const std::vector<CompletionEntry>& entries) {
  std::vector<std::string> out;
  for (const CompletionEntry& c : entries) out.push_back(c.label);
  return out;
}

TEST(Completion, OffersTheKeywordsOfTheCursorsBlock) {
  const std::vector<std::string> line = {"prima", "[generale]", "lunghezza percorso, 9000",
                                         "[curve]  ", "curvad4,  800, 400"};
  const std::vector<std::string> train = {"[generale]", "sabbia, 300", "[segnali]"};
  const struct {
    const char* name;
    TextKind kind;
    TextPosition at;
    std::vector<std::string> expected;
  } cases[] = {
      {"before [generale]", TextKind::kLine, {1, 3}, {}},
      {"inside the [generale] item", TextKind::kLine, {2, 5}, {}},
      {"right after [generale]", TextKind::kLine, {2, 11}, kGeneralLabels},
      {"in the general block", TextKind::kLine, {3, 1}, kGeneralLabels},
      {"at the start of the header that ends it", TextKind::kLine, {4, 1}, kGeneralLabels},
      {"after that header, on its line", TextKind::kLine, {4, 10}, kPositionedLabels},
      {"after the positioned records, past the text", TextKind::kLine, {9, 1}, kPositionedLabels},
      {"a train text before [generale]", TextKind::kTrain, {1, 1}, {}},
      {"a train text after [generale]", TextKind::kTrain, {2, 3}, kTrainLabels},
      {"a train text's later headers change nothing", TextKind::kTrain, {4, 1}, kTrainLabels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(labels(completions_at(crlf(c.kind == TextKind::kLine ? line : train), c.kind, c.at)),
              c.expected);
  }
}

TEST(Completion, SnippetsListTheFieldsInOrder) {
  const std::string line = crlf({"[generale]", "", "[curve]", ""});
  const std::string train = crlf({"[generale]", ""});
  // A snippet is the label, then one tab stop per field in the record's field order, numbered from
  // 1.
  const struct {
    std::string text;
    TextKind kind;
    TextPosition at;
    std::string label, detail, snippet;
  } cases[] = {
      {train,
       TextKind::kTrain,
       {2, 1},
       "segnale",
       "a signal and its approach marks",
       "segnale, ${1:posizione}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, "
       "${8:d1}, ${9:d2}, ${10:d3}, ${11:tempo}"},
      {train,
       TextKind::kTrain,
       {2, 1},
       "orologio",
       "the clock at the start",
       "orologio, ${1:ore}, ${2:minuti}, ${3:secondi}"},
      {line,
       TextKind::kLine,
       {2, 1},
       "ripetizione segnali 9 codici",
       "the cab signal repetition, of 4 or 9 codes",
       "ripetizione segnali 9 codici, ${1:primo valore}, ${2:secondo valore}"},
      {line,
       TextKind::kLine,
       {4, 1},
       "curvas6",
       "a curve of the track plan",
       "curvas6, ${1:inizio}, ${2:lunghezza}"},
      {line,
       TextKind::kLine,
       {4, 1},
       "cartello_indicatore",
       "a caption by the line",
       "cartello_indicatore, ${1:posizione}, ${2:testo}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<CompletionEntry> entries = completions_at(c.text, c.kind, c.at);
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const CompletionEntry& e) { return e.label == c.label; });
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(it->detail, c.detail);
    EXPECT_EQ(it->snippet, c.snippet);
  }
}

// What is offered is what the compiler reads: each label, written where it
// was offered with as many values as its snippet has tab stops, reads as
// one record whose summary is the detail, with every field filled; and it
// is a spelling the compiler itself suggests for a misspelt keyword.
TEST(Completion, EveryOfferReadsAsItsRecord) {
  const struct {
    TextKind kind;
    KeywordBlock block;
    std::vector<std::string> head;
  } places[] = {
      {TextKind::kLine, KeywordBlock::kGeneral, {"[generale]"}},
      {TextKind::kLine, KeywordBlock::kPositioned, {"[generale]", "[curve]"}},
      {TextKind::kTrain, KeywordBlock::kTrain, {"[generale]"}},
  };
  for (const auto& p : places) {
    const std::string head = crlf(p.head);
    // Column 1 of the line after the last header, a line head does not yet have, so each offer is
    // the one made for that block.
    const TextPosition at{static_cast<int>(p.head.size()) + 1, 1};
    for (const CompletionEntry& c : completions_at(head, p.kind, at)) {
      SCOPED_TRACE(c.label);
      // The misspelling matcher returns the label unchanged, so every offered spelling is a
      // keyword of that block.
      EXPECT_EQ(nearest_keyword(p.block, c.label), c.label);
      std::string row = c.label;
      // Adds one value "7" for each "${" in the snippet, so the row carries as many values as the
      // offer has tab stops.
      for (size_t stop = c.snippet.find("${"); stop != std::string::npos;
           stop = c.snippet.find("${", stop + 1)) {
        row += ", 7";
      }
      const std::vector<TextEntry> entries = read_entries(head + row + "\r\n", p.kind);
      // One entry per head line plus one: the written row must read as a single record, neither
      // split nor dropped.
      ASSERT_EQ(entries.size(), p.head.size() + 1);
      const TextEntry& e = entries.back();
      ASSERT_EQ(e.kind, EntryKind::kRecord);
      EXPECT_EQ(e.block, p.block);
      EXPECT_EQ(e.record->summary, std::string(c.detail));
      // Every field filled: the value count equals the record's field count.
      EXPECT_EQ(e.values.size(), e.record->fields.size());
    }
  }
}

// In the carried line text, the cursor on the first curve is past the
// general block; on the route length, within it.
TEST(Completion, FindsTheBlockInTheCarriedText) {
  const std::string text = crlf(line_text());
  EXPECT_EQ(labels(completions_at(text, TextKind::kLine, {2, 1})), kGeneralLabels);
  EXPECT_EQ(labels(completions_at(text, TextKind::kLine, {11, 1})), kPositionedLabels);
}

}  // namespace
}  // namespace scengen
