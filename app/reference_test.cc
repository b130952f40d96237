#include "app/reference.h"

#include <gtest/gtest.h>

#include <string>

#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::Result;
using testing::run;
using testing::TempDir;

// One record's reference, as `scengen help abbattimento` prints it.
TEST(Reference, OneRecordAsTheProgramPrintsIt) {
  TempDir tmp;
  const Result r = run(SCENGEN_EXE, "help abbattimento", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "abbattimento: a speed reduction mark\n"
            "  where: train text\n"
            "  recognised by: \"abbattimento\", any case\n"
            "  example: abbattimento, 3000, 60\n"
            "  fields, in order:\n"
            "    1. posizione (32-bit, m): the mark goes into the cell that holds it, which\n"
            "        must be free\n"
            "    2. valore (32-bit): 1 or more: a mark with this value (its low 16 bits);\n"
            "        otherwise a mark without\n");
}

// Each text's topic holds its rules and every record of that text, and no
// other; every record is a topic of its own, and the list names them all.
TEST(Reference, EachTextItsRecordsAndEveryRecordATopic) {
  const std::string line = reference_of("linea").value_or("");
  const std::string train = reference_of("treno").value_or("");
  const std::string topics = reference_topics();
  EXPECT_NE(line.find("The line text (NAME_linea.txt):"), std::string::npos);
  EXPECT_NE(train.find("The train text (NAME_CODE-.txt):"), std::string::npos);
  for (const RecordSpec& r : record_table()) {
    SCOPED_TRACE(r.keyword);
    const std::string heading = "\n" + std::string(r.keyword) + ": ";
    const bool in_train = r.place == RecordPlace::kTrain;
    EXPECT_EQ(line.find(heading) != std::string::npos, !in_train);
    EXPECT_EQ(train.find(heading) != std::string::npos, in_train);
    EXPECT_EQ(reference_of(r.keyword).value_or("").rfind(record_reference(r), 0), 0u);
    EXPECT_NE(topics.find("\n  " + std::string(r.keyword) + " "), std::string::npos);
  }
  // The start of a keyword gives every record it starts.
  const std::string backgrounds = reference_of("sfondo").value_or("");
  EXPECT_NE(backgrounds.find("sfondo uno: "), std::string::npos);
  EXPECT_NE(backgrounds.find("sfondo tre: "), std::string::npos);
  EXPECT_FALSE(reference_of("").has_value());
  EXPECT_FALSE(reference_of("segnal e").has_value());
}

// No line of the reference is wider than a terminal's 79 columns.
TEST(Reference, EveryLineFitsInSeventyNineColumns) {
  for (const char* topic : {"linea", "treno", ""}) {
    const std::string text = *topic ? reference_of(topic).value_or("") : reference_topics();
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      size_t columns = 0;
      for (size_t i = start; i < end; ++i) {
        columns += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      }
      EXPECT_LE(columns, 79u) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(Reference, AnUnknownTopicStops) {
  TempDir tmp;
  Result r = run(SCENGEN_EXE, "help nessuno", tmp.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "scengen: no help topic 'nessuno' (see scengen help)\n");
  r = run(SCENGEN_EXE, "help", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, reference_topics());
}

}  // namespace
}  // namespace scengen
