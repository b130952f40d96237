#include "app/helper.h"

#include <gtest/gtest.h>

#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::TempDir;
using testing::write_file;

#ifdef _WIN32

// The Windows program has no helper programs: not even one beside it is
// taken, and the one line says so.
TEST(Helper, NoneOnWindows) {
  const TempDir root;
  std::filesystem::create_directories(root / "bin");
  const std::filesystem::path bin = root / "bin";
  write_file(bin / "scengen-watch", "");
  write_file(bin / "scengen-watch.exe", "");
  std::string err;
  EXPECT_EQ(find_helper(bin, "scengen-watch", &err), std::nullopt);
  EXPECT_EQ(err, "scengen-watch is not built for Windows");
}

#else

// A helper beside the program (a build folder) comes first; else the one
// in ../libexec/scengen (an install); else one line naming both places.
TEST(Helper, FoundBesideTheProgramOrWhereItIsInstalled) {
  const TempDir root;
  std::filesystem::create_directories(root / "bin");
  std::filesystem::create_directories(root / "libexec" / "scengen");
  const std::filesystem::path bin = root / "bin";
  std::string err;

  EXPECT_EQ(find_helper(bin, "scengen-watch", &err), std::nullopt);
  EXPECT_EQ(err, "scengen-watch is neither in " + bin.string() + " nor in " +
                     (root / "libexec" / "scengen").string() + "; reinstall scengen");

  write_file(root / "libexec" / "scengen" / "scengen-watch", "");
  EXPECT_EQ(find_helper(bin, "scengen-watch", &err), bin / "../libexec/scengen" / "scengen-watch");

  write_file(bin / "scengen-watch", "");
  EXPECT_EQ(find_helper(bin, "scengen-watch", &err), bin / "scengen-watch");
}

#endif

}  // namespace
}  // namespace scengen
