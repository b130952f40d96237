/*
 * Checks that replace_file leaves the target holding exactly the new bytes or exactly the old
 * ones, never a temporary file, and reports "cannot write <target>: <reason>". The cases cover a
 * new, replaced or empty file, a path through a file, a target that is a folder, bytes streamed
 * across writer blocks, a producer that fails midway, and a folder without write permission. On
 * POSIX the last case runs replace_file in a child process without root rights when the test runs
 * as root.
 */
#include "output/replace_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <optional>
#include <string>

#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::list_dir;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(ReplaceFile, TheFileHoldsExactlyTheNewBytesAndNoTemporaryIsLeft) {
  const struct {
    const char* name;
    std::optional<std::string> old_bytes;
    std::string bytes;
  } cases[] = {
      {"a new file, NUL and CR LF as they stand", std::nullopt, std::string("a\0b\r\n", 5)},
      {"a longer file replaced whole", std::string(5000, 'x'), "new"},
      {"empty content gives an empty file", "old", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so list_dir sees only that case's files.
    TempDir dir;
    if (c.old_bytes) write_file(dir / "out.dat", *c.old_bytes);
    std::string err;
    ASSERT_TRUE(replace_file(dir / "out.dat", c.bytes, &err)) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out.dat"));
    EXPECT_EQ(read_file(dir / "out.dat"), c.bytes);
    EXPECT_EQ(std::filesystem::file_size(dir / "out.dat"), c.bytes.size());
    // A listing of just "out.dat" shows the temporary was renamed and nothing else was left.
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"out.dat"});
  }
}

TEST(ReplaceFile, FolderThatIsAFileFailsWithTheReason) {
  TempDir dir;
  write_file(dir / "plain", "not a folder");
  std::string err;
  // Creating the temporary inside "plain" fails with an error other than a clash, so no retry
  // happens and that error's text becomes the reason.
  EXPECT_FALSE(replace_file(dir / "plain" / "out.dat", "data", &err));
#ifdef _WIN32
  // Windows says of a path through a file that it is not found.
  const std::string reason = "No such file or directory";
#else
  const std::string reason = "Not a directory";
#endif
  EXPECT_EQ(err, "cannot write " + (dir / "plain" / "out.dat").string() + ": " + reason);
  EXPECT_EQ(read_file(dir / "plain"), "not a folder");
}

TEST(ReplaceFile, TargetThatIsAFolderIsLeftAndNoTemporaryRemains) {
  TempDir dir;
  std::filesystem::create_directory(dir / "out.dat");
  write_file(dir / "out.dat" / "inside", "kept");
  std::string err;
  // The temporary is written, but renaming a file over a folder fails, so the temporary is removed
  // and the folder's contents stay.
  EXPECT_FALSE(replace_file(dir / "out.dat", "data", &err));
  // Only the prefix is checked (rfind at 0), since the reason's wording depends on the platform.
  EXPECT_EQ(err.rfind("cannot write " + (dir / "out.dat").string() + ": ", 0), 0u) << err;
  EXPECT_EQ(read_file(dir / "out.dat" / "inside"), "kept");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"out.dat"});
}

TEST(ReplaceFile, StreamedBytesArriveWholeAcrossBlocks) {
  TempDir dir;
  std::string expected;
  // The 700,000 bytes go in once byte by byte and once as a single view, so the file of 1,400,000
  // bytes shows that block boundaries join without loss.
  for (int i = 0; i < 700000; ++i) expected += static_cast<char>(i % 251);  // not a block multiple
  std::string err;
  ASSERT_TRUE(replace_file(
      dir / "out.dat",
      [&](ByteWriter& out, std::string*) {
        for (char c : expected) out.u8(static_cast<uint8_t>(c));
        out.bytes(expected);
        return true;
      },
      &err))
      << err;
  EXPECT_EQ(read_file(dir / "out.dat"), expected + expected);
}

TEST(ReplaceFile, AProducerThatFailsLeavesTheOldFile) {
  TempDir dir;
  write_file(dir / "out.dat", "good old data");
  std::string err;
  EXPECT_FALSE(replace_file(
      dir / "out.dat",
      [](ByteWriter& out, std::string* why) {
        // Three MiB (3,145,728 bytes) puts blocks on disk before the failure, so a written
        // temporary must still be removed.
        out.bytes(std::string(3 << 20, 'x'));  // some blocks already on disk
        *why = "the model cannot be written";
        return false;
      },
      &err));
  // The producer's reason is passed on word for word.
  EXPECT_EQ(err, "cannot write " + (dir / "out.dat").string() + ": the model cannot be written");
  EXPECT_EQ(read_file(dir / "out.dat"), "good old data");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"out.dat"});
}

#ifdef _WIN32

TEST(ReplaceFile, UnwritableFolderLeavesTheOldFileInPlace) {
  GTEST_SKIP() << "a folder without write permission: Windows has no such mode (its read-only "
                  "attribute does not stop a file's creation in a folder)";
}

#else

// replace_file's error, or "" when it succeeded. Root ignores folder
// permissions, so as root it runs in a child process that has first given
// up its rights for those of an unprivileged user.
std::string replace_without_privileges(const std::filesystem::path& path,
                                       const std::string& bytes) {
  std::string err;
  // Without root, permissions already apply, so the call is made directly.
  if (geteuid() != 0) return replace_file(path, bytes, &err) ? "" : err;
  // The pipe carries the child's error text back; the parent closes its write end so that read
  // sees end of file when the child exits.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const uid_t nobody = 65534;
    // Groups are dropped and the gid is set before the uid, since after setuid the process may no
    // longer change its groups; exit codes 3 and 4 only make the child's status nonzero.
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    // The child writes only on failure, so an empty pipe means success and "" is returned.
    if (!replace_file(path, bytes, &err) && write(fds[1], err.data(), err.size()) < 0) _exit(4);
    _exit(0);
  }
  close(fds[1]);
  char buffer[512];
  // Reads in 512-byte pieces until end of file, so a longer message still arrives whole.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return err;
}

TEST(ReplaceFile, UnwritableFolderLeavesTheOldFileInPlace) {
  TempDir dir;
  write_file(dir / "out.dat", "good old data");
  using std::filesystem::perms;
  // With read and execute but no write, no file can be created in the folder, so the exclusive
  // create of the temporary fails with EACCES.
  std::filesystem::permissions(dir.path(), perms::owner_read | perms::owner_exec |
                                               perms::group_read | perms::group_exec |
                                               perms::others_read | perms::others_exec);
  const std::string err = replace_without_privileges(dir / "out.dat", "new");
  // Write permission comes back before any expectation runs, so the folder can be removed
  // afterwards.
  std::filesystem::permissions(dir.path(), perms::owner_all);
  EXPECT_EQ(err, "cannot write " + (dir / "out.dat").string() + ": Permission denied");
  EXPECT_EQ(read_file(dir / "out.dat"), "good old data");
  EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"out.dat"});
}

#endif  // _WIN32

}  // namespace
}  // namespace scengen
