#include "compiler/record_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test/parse_texts.h"

namespace scengen {
namespace {

// A compile of `row` where its record belongs; the code 25 message, or ""
// when nothing failed to read.
std::string failure_of(const RecordSpec& r, const std::string& row) {
  std::string general, positioned, train;
  (r.place == RecordPlace::kGeneral      ? general
   : r.place == RecordPlace::kPositioned ? positioned
                                         : train) = row + "\r\n";
  const std::string route = &r == &records::kRouteLength ? "" : "lunghezza percorso, 10000\r\n";
  const testing::Parsed p = testing::parse_texts(
      "[generale]\r\n" + route + general + "[curve]\r\n" + positioned + "[fine]\r\n",
      "[generale]\r\n" + train + "[fine]\r\n");
  for (const Diagnostic& d : p.model.diagnostics) {
    if (d.code == 25) return d.detail;
  }
  return "";
}

// The record's keyword item as its example writes it, and a row of it with
// every field 0 ("N" for a text) but field `at`, which is `value`.
std::string row_of(const RecordSpec& r, size_t at, const std::string& value) {
  const std::string example = r.example;
  std::string row = example.substr(0, example.find(','));
  for (size_t i = 0; i < r.fields.size(); ++i) {
    row += ", " + (i == at ? value : r.fields[i].bits == 0 ? std::string("N") : "0");
  }
  return row;
}

int64_t low_end(const FieldSpec& f) { return f.is_unsigned ? 0 : -(int64_t{1} << (f.bits - 1)); }
int64_t high_end(const FieldSpec& f) {
  return f.is_unsigned ? (int64_t{1} << f.bits) - 1 : (int64_t{1} << (f.bits - 1)) - 1;
}

// Every field of every record, read by the parser at both ends of its
// width and one past each: the reader takes the ends and names the field,
// its width and its range past them. So the table and the readers agree on
// the fields' count, order and widths.
TEST(RecordTable, TheReadersTakeEachFieldAtItsWidth) {
  for (const RecordSpec& r : record_table()) {
    for (size_t i = 0; i < r.fields.size(); ++i) {
      const FieldSpec& f = r.fields[i];
      SCOPED_TRACE(std::string(r.keyword) + " " + f.name);
      if (f.bits == 0) continue;  // a text: any item will do
      const std::string field = std::string("`") + f.name + "` di `" + r.keyword + "`";
      for (const int64_t v : {low_end(f), high_end(f)}) {
        EXPECT_EQ(failure_of(r, row_of(r, i, std::to_string(v))).find(field), std::string::npos)
            << v;
      }
      for (const int64_t v : {low_end(f) - 1, high_end(f) + 1}) {
        EXPECT_EQ(failure_of(r, row_of(r, i, std::to_string(v))),
                  std::to_string(v) + " non sta nel campo " + field + " da " +
                      std::to_string(f.bits) + " bit: " + std::to_string(low_end(f)) + ".." +
                      std::to_string(high_end(f)));
      }
    }
  }
}

// A row one field short, followed by the text's closing header: the
// reader misses the table's last field, after as many as the table has
// before it. Where the last field is a text (a name, a caption), the row
// lacks the last number instead, and the text is read in its place.
TEST(RecordTable, TheReadersMissTheLastFieldOfARowOneShort) {
  for (const RecordSpec& r : record_table()) {
    SCOPED_TRACE(r.keyword);
    const size_t n = r.fields.size();
    if (r.fields[n - 1].bits == 0) {
      ASSERT_GE(n, 2u);
      std::string row = row_of(r, n, "");
      const size_t last_number = row.rfind(", 0");
      row.erase(last_number, 3);
      EXPECT_EQ(failure_of(r, row), std::string("atteso un numero intero per `") +
                                        r.fields[n - 2].name + "` di `" + r.keyword +
                                        "`, trovato «N»");
      continue;
    }
    std::string row = row_of(r, r.fields.size(), "");
    row = row.substr(0, row.rfind(','));
    const std::string missing = std::string("`") + r.fields[n - 1].name + "`";
    const std::string expected = std::string("`") + r.keyword + "` " +
                                 (n == 1 ? "ha 0 de" : "ha " + std::to_string(n - 1) + " de");
    const std::string failure = failure_of(r, row);
    EXPECT_EQ(failure.rfind(expected, 0), 0u) << failure;
    EXPECT_NE(failure.find("valori: manca " + missing), std::string::npos) << failure;
  }
}

// Each record once, keywords and examples that are their own.
TEST(RecordTable, EveryRecordOnceAndItsExampleReadsWithoutFailure) {
  std::set<std::string> keywords;
  for (const RecordSpec& r : record_table()) {
    SCOPED_TRACE(r.keyword);
    EXPECT_TRUE(keywords.insert(r.keyword).second);
    EXPECT_EQ(record_named(r.keyword), &r);
    EXPECT_EQ(failure_of(r, r.example), "");
    EXPECT_FALSE(r.fields.empty());
  }
  EXPECT_EQ(record_named("segnal"), nullptr);
}

}  // namespace
}  // namespace scengen
