/*
 * Tests read_entries by turning each entry into one line of text (its position, kind, keyword or
 * item, and each value with its position) and comparing those lines with the expected ones. A
 * second test reads the carried line and train texts and checks that every record has one value
 * per field, and that a value is a number exactly where its field has bits.
 */
#include "lsp/text_entries.h"

#include <gtest/gtest.h>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// One line a entry: its kind, the record's keyword or the item, and the
// values as written.
std::string describe(const TextEntry& e) {
  // Indexed by the EntryKind's value, so this order must follow the enum: record, header, comment,
  // ignored.
  static const char* const kKinds[] = {"record", "header", "comment", "ignored"};
  std::string s = std::to_string(e.at.line) + ":" + std::to_string(e.at.column) + " " +
                  kKinds[static_cast<int>(e.kind)] + " " +
                  (e.record != nullptr ? e.record->keyword : e.item);
  for (size_t i = 0; i < e.values.size(); ++i) {
    const FieldValue& v = e.values[i];
    // Only records get values, so e.record is set whenever this loop runs. A field with non-zero
    // bits expects a number, and text read there is marked "?", as "3:9=x3?" for "sabbia, x3".
    const bool bad = e.record->fields[i].bits != 0 && !v.is_number;
    s += " " + std::to_string(v.at.line) + ":" + std::to_string(v.at.column) + "=" + v.text +
         (bad ? "?" : "");
  }
  return s;
}

std::vector<std::string> describe_all(std::string_view text, TextKind kind) {
  std::vector<std::string> lines;
  for (const TextEntry& e : read_entries(text, kind)) lines.push_back(describe(e));
  return lines;
}

TEST(TextEntries, ReadsRecordsAcrossLinesAndBlocks) {
  const struct {
    const char* name;
    TextKind kind;
    std::vector<std::string> text;
    std::vector<std::string> expected;
  } cases[] = {
      {"the general block ends at the first header after it",
       TextKind::kLine,
       {"prima", "[generale]", "lunghezza percorso, 9000", "[curve]", "curvad4,  800, 400"},
       {"1:1 ignored prima", "2:1 header [generale]", "3:1 record lunghezza percorso 3:21=9000",
        "4:1 header [curve]", "5:1 record curva 5:11=800 5:16=400"}},
      {"a general keyword after the block matches nothing",
       TextKind::kLine,
       {"[generale]", "[curve]", "sfondo uno, 5", "pendenze, 1"},
       {"1:1 header [generale]", "2:1 header [curve]", "3:1 ignored sfondo uno", "3:13 ignored 5",
        "4:1 ignored pendenze", "4:11 ignored 1"}},
      {"values read on the next line; a comment item",
       TextKind::kLine,
       {"[generale]", "[pendenze]", "- Altitudine iniziale = 538 m.", "pendenza,  700", " 13"},
       {"1:1 header [generale]", "2:1 header [pendenze]",
        "3:1 comment - Altitudine iniziale = 538 m.", "4:1 record pendenza 4:12=700 5:2=13"}},
      {"a record cut short by the next keyword; a value that is no number",
       TextKind::kTrain,
       {"[generale]", "segnale, 6650, 1", "sabbia, x3"},
       {"1:1 header [generale]", "2:1 record segnale 2:10=6650 2:16=1",
        "3:1 record sabbia 3:9=x3?"}},
      {"a station's name runs to the line end; orologio's numbers are blank-separated",
       TextKind::kTrain,
       {"[generale]", "orologio,    17 16  30",
        "stazione, 0, 2, 600, 1,1,0, 4,1,0, 2,1,1, 1, 17,17,0, TOLVO"},
       {"1:1 header [generale]", "2:1 record orologio 2:14=17 2:17=16 2:21=30",
        "3:1 record stazione 3:11=0 3:14=2 3:17=600 3:22=1 3:24=1 3:26=0 3:29=4 3:31=1 3:33=0 "
        "3:36=2 3:38=1 3:40=1 3:43=1 3:46=17 3:49=17 3:52=0 3:55=TOLVO"}},
  };
  // SCOPED_TRACE names the failing case, since all cases share one EXPECT_EQ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe_all(crlf(c.text), c.kind), c.expected);
  }
}

// Every record of the carried texts is read whole.
TEST(TextEntries, ReadsTheCarriedTextsWhole) {
  for (TextKind kind : {TextKind::kLine, TextKind::kTrain}) {
    const std::string text = crlf(kind == TextKind::kLine ? line_text() : train_text());
    int records = 0;
    for (const TextEntry& e : read_entries(text, kind)) {
      if (e.kind != EntryKind::kRecord) continue;
      ++records;
      SCOPED_TRACE(describe(e));
      // A record cut short by the next keyword or by the text's end would have fewer values than
      // fields.
      EXPECT_EQ(e.values.size(), e.record->fields.size());
      for (size_t i = 0; i < e.values.size(); ++i) {
        EXPECT_EQ(e.values[i].is_number, e.record->fields[i].bits != 0) << i;
      }
    }
    // The counts are lower bounds, not exact totals, so the test fails when reading stops early.
    EXPECT_GT(records, kind == TextKind::kLine ? 200 : 40);
  }
}

}  // namespace
}  // namespace scengen
