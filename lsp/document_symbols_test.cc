/*
 * Checks document_symbols by writing each symbol as one row and comparing those rows with the
 * expected ones. Each text is joined with CRLF, read by read_entries, and turned into symbols for
 * the same kind. Rows count lines and columns from 1, so a record on the second line starts at
 * 2:1. The cases cover curves, captions, stations and signals under their sections, records left
 * without a header, and the two carried texts summed up section by section.
 */
#include "lsp/document_symbols.h"

#include <gtest/gtest.h>

#include "scenario/line_text.h"
#include "scenario/train_text.h"
#include "test/parse_texts.h"

namespace scengen {
namespace {

using testing::crlf;

// One line a symbol, its children indented under it: kind, name, detail,
// range (first line:column to last line:column after) and selection.
void describe(const DocumentSymbol& s, const std::string& indent, std::vector<std::string>& out) {
  // Indexed by the kind's underlying value, so its order must stay that of SymbolKind.
  static const char* const kKinds[] = {"section", "station", "signal", "caption", "curve"};
  const auto place = [](int line, int column) {
    return std::to_string(line) + ":" + std::to_string(column);
  };
  // A row reads like "curve km 0.800 | curvad4 | 5:1-5:19 | 5:11+3". Here 5:19 is the byte after
  // the record's last byte, and 5:11+3 selects its "800".
  out.push_back(
      indent + kKinds[static_cast<int>(s.kind)] + " " + s.name + " | " + s.detail + " | " +
      place(s.range.line, s.range.column) + "-" + place(s.last_line, s.last_column) + " | " +
      place(s.selection.line, s.selection.column) + "+" + std::to_string(s.selection.length));
  // Children follow their parent depth first, two spaces deeper at each level.
  for (const DocumentSymbol& c : s.children) describe(c, indent + "  ", out);
}

std::vector<std::string> describe_all(const std::vector<DocumentSymbol>& symbols) {
  std::vector<std::string> out;
  for (const DocumentSymbol& s : symbols) describe(s, "", out);
  return out;
}

// The same kind both reads the text and builds its outline.
std::vector<std::string> outline(const std::vector<std::string>& lines, TextKind kind) {
  return describe_all(document_symbols(read_entries(crlf(lines), kind), kind));
}

TEST(DocumentSymbols, SectionsAndTheirRecords) {
  const struct {
    const char* name;
    TextKind kind;
    std::vector<std::string> text;
    std::vector<std::string> expected;
  } cases[] = {
      {"curves by km, a record on two lines, a negative position; captions by text",
       TextKind::kLine,
       {"prima", "[generale]", "lunghezza percorso, 9000", "[curve]", "curvad4,  800, 400",
        "curvas1,  1250", " 50", "curvas2, -500, 50", "[indicazioni]",
        "cartello_indicatore, 10050, (Galleria )(ROCCAVERA)( 1276 m. )",
        "cartello_indicatore, 20450"},
       {"section [generale] |  | 2:1-3:25 | 2:1+10", "section [curve] |  | 4:1-8:18 | 4:1+7",
        "  curve km 0.800 | curvad4 | 5:1-5:19 | 5:11+3",
        "  curve km 1.250 | curvas1 | 6:1-7:4 | 6:11+4",
        "  curve km -0.500 | curvas2 | 8:1-8:18 | 8:10+4",
        "section [indicazioni] |  | 9:1-11:27 | 9:1+13",
        "  caption (Galleria )(ROCCAVERA)( 1276 m. ) | km 10.050 | 10:1-10:62 | 10:29+33",
        "  caption cartello_indicatore | km 20.450 | 11:1-11:27 | 11:1+19"}},
      {"stations by name, signals by km; a signal without a position by its keyword",
       TextKind::kTrain,
       {"[generale]", "sabbia, 300", "[stazioni]",
        "stazione, 10050, 28, 200, 0,0,0, 0,0,0, 0,0,0, 30, 17,29,0, ROCCABELLA", "[segnali]",
        "segnale, 6650, 1, 5, 1, 0, 0, 0, 0,0,0, 0", "segnale, x, 1"},
       {"section [generale] |  | 1:1-2:12 | 1:1+10", "section [stazioni] |  | 3:1-4:71 | 3:1+10",
        "  station ROCCABELLA | km 10.050 | 4:1-4:71 | 4:61+10",
        "section [segnali] |  | 5:1-7:14 | 5:1+9",
        "  signal km 6.650 | segnale | 6:1-6:42 | 6:10+4",
        "  signal segnale |  | 7:1-7:14 | 7:1+7"}},
  };
  // SCOPED_TRACE names the case in any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outline(c.text, c.kind), c.expected);
  }
}

// Records with no header before them stand at the top level.
TEST(DocumentSymbols, RecordsBeforeAnyHeaderAreTopLevel) {
  std::vector<TextEntry> entries =
      read_entries(crlf({"[generale]", "segnale, 7850, 2, 3, 1, 0, 0, 0, 0,0,0, 0", "[stazioni]",
                         "stazione, 0, 2, 600, 1,1,0, 4,1,0, 2,1,1, 1, 17,17,0, TOLVO"}),
                   TextKind::kTrain);
  // Without headers the signal and the station belong to no section, so both come out at the top
  // level in text order.
  std::erase_if(entries, [](const TextEntry& e) { return e.kind == EntryKind::kHeader; });
  EXPECT_EQ(describe_all(document_symbols(entries, TextKind::kTrain)),
            (std::vector<std::string>{"signal km 7.850 | segnale | 2:1-2:42 | 2:10+4",
                                      "station TOLVO | km 0.000 | 4:1-4:60 | 4:55+5"}));
}

// The carried texts: every section, and under each how many symbols, the
// first and the last.
TEST(DocumentSymbols, TheCarriedTexts) {
  // One row for each top-level symbol: its name and its number of children, then, when it has any,
  // the first and last child with their details.
  const auto summary = [](const std::vector<std::string>& text, TextKind kind) {
    std::vector<std::string> out;
    for (const DocumentSymbol& s : document_symbols(read_entries(crlf(text), kind), kind)) {
      std::string row = s.name + " " + std::to_string(s.children.size());
      if (!s.children.empty()) {
        row += " " + s.children.front().name + " (" + s.children.front().detail + ") … " +
               s.children.back().name + " (" + s.children.back().detail + ")";
      }
      out.push_back(row);
    }
    return out;
  };
  // Sections with no symbols under them still appear, with a count of 0.
  EXPECT_EQ(summary(line_text(), TextKind::kLine),
            (std::vector<std::string>{
                "[generale] 0",
                "[curve] 162 km 0.800 (curvas4) … km 95.250 (curvad4)",
                "[pendenze] 0",
                "[montagne] 0",
                "[cartelli] 0",
                "[indicazioni] 16 (Galleria )(ROCCAVERA)( 1276 m. ) (km 0.750) … (ALVENA) (km "
                "81.100)",
                "[fine] 0",
            }));
  EXPECT_EQ(summary(train_text(), TextKind::kTrain),
            (std::vector<std::string>{
                "[generale] 0",
                "[aderenze] 0",
                "[vel_limite] 0",
                "[stazioni] 18 TOLVO (km 0.000) … SARMALEONTE (km 95.900)",
                "[rallentamenti] 0",
                "[segnali] 23 km 6.650 (segnale) … km 95.000 (segnale)",
                "[codici] 0",
                "[fine] 0",
            }));
}

}  // namespace
}  // namespace scengen
