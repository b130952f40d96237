#include "watch/folder_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;
using testing::write_file;

// inotify queues an event within the call that causes it, so each step's
// events are there to read when it returns.

// One folder in both roles: it holds the line text and is the parent of
// the train text's folder. Saves in place of either text are seen, and
// other files' passed over; the train text's folder removed while a file
// in it is held open ends the watch, named as it was given.
TEST(FolderWatch, AFolderThatHoldsATextAndAnotherTextsFolder) {
  TempDir tmp;
  std::filesystem::create_directory(tmp / "drafts");
  write_file(tmp / "Prova_linea.txt", "a");
  write_file(tmp / "drafts/Prova_R1-.txt", "a");
  std::string err;
  const auto watch =
      FolderWatch::open({tmp / "Prova_linea.txt", tmp / "drafts/Prova_R1-.txt"}, &err);
  ASSERT_TRUE(watch) << err;
  struct Save {
    const char* file;
    bool touched;
  };
  for (const Save& save : {Save{"notes.txt", false}, Save{"Prova_linea.txt", true},
                           Save{"drafts/notes.txt", false}, Save{"drafts/Prova_R1-.txt", true}}) {
    SCOPED_TRACE(save.file);
    write_file(tmp / save.file, "b");
    bool touched = !save.touched;
    EXPECT_TRUE(watch->read_events(&touched, &err)) << err;
    EXPECT_EQ(touched, save.touched);
  }

  const int held = open((tmp / "drafts/held.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  std::filesystem::remove_all(tmp / "drafts");
  bool touched = false;
  EXPECT_FALSE(watch->read_events(&touched, &err));
  EXPECT_EQ(err, "cannot watch folder " + (tmp / "drafts").string() +
                     " any longer: it was deleted or moved");
  close(held);
}

}  // namespace
}  // namespace scengen
