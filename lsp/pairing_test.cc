/*
 * Tests pair_of on folders built in a TempDir, and tests the URI and served-kind helpers of the
 * documents code. Each pairing test writes files to disk and opens some of them as editor buffers
 * with Documents::open. It then checks which bytes, version, URI and names end up in the Pair.
 */
#include "lsp/pairing.h"

#include <gtest/gtest.h>

#include "compiler/path_text.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(Pairing, ALineTextTakesTheOpenTrainTextElseTheFirstByName) {
  TempDir dir;
  write_file(dir / "Valdo_linea.txt", "line on disk");
  write_file(dir / "Valdo_R9-.txt", "R9 on disk");
  write_file(dir / "Valdo_R1-.txt", "R1 on disk");
  // This is another scenario's train text, skipped because it lacks the 'Valdo_' prefix.
  write_file(dir / "Altro_R0-.txt", "another scenario's");
  Documents docs;
  const std::string line = uri_of_path(dir / "Valdo_linea.txt");
  ASSERT_TRUE(docs.open(line, "", 3, "line in the editor"));
  Pair pair = pair_of(docs, *docs.find(line));
  EXPECT_EQ(*pair.line.bytes, "line in the editor");
  EXPECT_EQ(pair.line.version, 3);
  // Both train files exist only on disk, so the first by sorted name is taken, with version -1.
  EXPECT_EQ(*pair.train.bytes, "R1 on disk");
  EXPECT_EQ(pair.train.version, -1);
  EXPECT_EQ(pair.train.uri, uri_of_path(dir / "Valdo_R1-.txt"));
  EXPECT_EQ(pair.scenario_name, "Valdo");
  EXPECT_EQ(pair.train_code, "R1");

  // Once R9 is open, its buffer is preferred over R1 on disk even though R1 sorts first.
  ASSERT_TRUE(docs.open(uri_of_path(dir / "Valdo_R9-.txt"), "", 1, "R9 in the editor"));
  pair = pair_of(docs, *docs.find(line));
  EXPECT_EQ(*pair.train.bytes, "R9 in the editor");
  EXPECT_EQ(pair.train_code, "R9");
}

TEST(Pairing, ATrainTextTakesTheLineTextOfTheLongestName) {
  TempDir dir;
  // Both 'Valdo_' and 'Valdo_Nord_' begin the train name, and the longer NAME has to win.
  write_file(dir / "Valdo_linea.txt", "Valdo");
  write_file(dir / "Valdo_Nord_linea.txt", "Valdo_Nord");
  write_file(dir / "Valdo_Nord_R2-.txt", "train");
  Documents docs;
  const std::string train = uri_of_path(dir / "Valdo_Nord_R2-.txt");
  ASSERT_TRUE(docs.open(train, "", 1, "train"));
  const Pair pair = pair_of(docs, *docs.find(train));
  EXPECT_EQ(*pair.line.bytes, "Valdo_Nord");
  EXPECT_EQ(pair.scenario_name, "Valdo_Nord");
  EXPECT_EQ(pair.train_code, "R2");
  EXPECT_FALSE(pair.line_stand_in);
}

TEST(Pairing, TextsWithoutAPartner) {
  // The folder holds no files, so only the open buffers can pair.
  TempDir dir;
  Documents docs;
  const std::string line = uri_of_path(dir / "Solo_linea.txt");
  const std::string train = uri_of_path(dir / "Solo_R1-.txt");
  ASSERT_TRUE(docs.open(line, "", 1, "line"));
  // A line text alone still gets a Pair, whose train side has no bytes.
  EXPECT_FALSE(pair_of(docs, *docs.find(line)).train.bytes);
  docs.close(line);
  ASSERT_TRUE(docs.open(train, "", 1, "train"));
  const Pair alone = pair_of(docs, *docs.find(train));
  EXPECT_TRUE(alone.line_stand_in);
  EXPECT_EQ(*alone.line.bytes, stand_in_line_text());
  // The line side of a lone train text has no URI, so nothing is published for it.
  EXPECT_EQ(alone.line.uri, "");
}

TEST(Documents, UrisPathsAndWhatIsServed) {
  EXPECT_EQ(path_of_uri("file:///tmp/a%20b/Citt%C3%A0_linea.txt"),
            path_of("/tmp/a b/Citt\xC3\xA0_linea.txt"));
  // A 'localhost' host means the local machine; any other host, a cut-off or NUL escape, or a
  // non-file scheme gives no path.
  EXPECT_EQ(path_of_uri("file://localhost/x"), std::filesystem::path("/x"));
  EXPECT_EQ(path_of_uri("file://server/x"), std::nullopt);
  EXPECT_EQ(path_of_uri("file:///a%2"), std::nullopt);
  EXPECT_EQ(path_of_uri("file:///a%00b"), std::nullopt);
  EXPECT_EQ(path_of_uri("untitled:1"), std::nullopt);
  EXPECT_EQ(uri_of_path(path_of("/tmp/a b/Citt\xC3\xA0_linea.txt")),
            "file:///tmp/a%20b/Citt%C3%A0_linea.txt");

  EXPECT_EQ(served_kind("file:///t/A_linea.txt", "plaintext"), TextKind::kLine);
  EXPECT_EQ(served_kind("file:///t/A_R1-.txt", "plaintext"), TextKind::kTrain);
  // An untitled buffer is served by its language id alone.
  EXPECT_EQ(served_kind("untitled:1", "scengen-treno"), TextKind::kTrain);
  EXPECT_EQ(served_kind("file:///t/notes.txt", "plaintext"), std::nullopt);
  // A name that is only the suffix, with no NAME before it, is not served.
  EXPECT_EQ(served_kind("file:///t/_linea.txt", "plaintext"), std::nullopt);
}

// The buffer of a file that holds Latin-1 is compiled as its bytes.
TEST(Documents, ABufferIsHeldAsItsFileWouldHoldIt) {
  TempDir dir;
  write_file(dir / "Latin_linea.txt", "Citt\xE0");
  write_file(dir / "Utf_linea.txt", "Citt\xC3\xA0");
  Documents docs;
  ASSERT_TRUE(docs.open(uri_of_path(dir / "Latin_linea.txt"), "", 1, "Citt\xC3\xA0!"));
  ASSERT_TRUE(docs.open(uri_of_path(dir / "Utf_linea.txt"), "", 1, "Citt\xC3\xA0!"));
  // Because the file on disk holds Latin-1, the buffer's UTF-8 'à' is held as the single byte E0;
  // the UTF-8 file keeps the buffer as sent.
  EXPECT_EQ(docs.find(uri_of_path(dir / "Latin_linea.txt"))->bytes, "Citt\xE0!");
  EXPECT_EQ(docs.find(uri_of_path(dir / "Utf_linea.txt"))->bytes, "Citt\xC3\xA0!");
}

}  // namespace
}  // namespace scengen
