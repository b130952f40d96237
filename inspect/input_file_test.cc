#include "inspect/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;
using testing::write_file;

// A file read at offsets of the caller's choosing, refused as any input is,
// and a read that the file no longer has bytes for is false, not short.
TEST(InputFile, ReadsAtOffsetsWhileTheBytesAreThere) {
  TempDir dir;
  write_file(dir / "plan", "0123456789");
  InputFile file;
  uint64_t size = 0;
  std::string err;
  ASSERT_EQ(file.open(dir / "plan", 10, &size, &err), InputRead::kOk) << err;
  EXPECT_EQ(size, 10u);
  char bytes[4] = {};
  ASSERT_TRUE(file.read_at(6, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "6789");
  ASSERT_TRUE(file.read_at(0, bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "01");
  EXPECT_FALSE(file.read_at(8, bytes, 4));
  // Cut short by another program after it was opened.
  std::filesystem::resize_file(dir / "plan", 5);
  EXPECT_FALSE(file.read_at(3, bytes, 4));
  EXPECT_TRUE(file.read_at(1, bytes, 4));

  EXPECT_EQ(file.open(dir / "plan", 4, &size, &err), InputRead::kTooLarge);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(file.open(dir.path(), 4, &size, &err), InputRead::kFailed);
  EXPECT_EQ(err, "Is a directory");
  EXPECT_EQ(file.open(dir / "missing", 4, &size, &err), InputRead::kFailed);
  EXPECT_EQ(err, "No such file or directory");
}

}  // namespace
}  // namespace scengen
