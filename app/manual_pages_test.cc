/*
 * Holds the man pages to what manual_pages.cc generates. The committed copies under packaging/
 * must match the generated pages, and groff must render each page with no warning. The files page
 * must name the cell kinds as dump does. The two text pages' examples must compile together
 * without a diagnostic.
 */
#include "app/manual_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "inspect/compiled_files.h"
#include "output/file_layouts.h"
#include "test/run_program.h"
#include "test/temp_dir.h"

namespace scengen {
namespace {

using testing::read_file;
using testing::Result;
using testing::run;
using testing::TempDir;
using testing::write_file;

const std::filesystem::path kPackaging = std::filesystem::path(SCENGEN_SOURCE_DIR) / "packaging";

// The committed pages are what the table makes of them. To write them anew
// after a change to the table: SCENGEN_WRITE_PAGES=1 scengen_tests
// --gtest_filter='ManualPages.*'.
TEST(ManualPages, TheCommittedPagesAreTheTables) {
  const std::pair<const char*, std::string> pages[] = {{"scengen-linea.5", text_manual_page(true)},
                                                       {"scengen-treno.5", text_manual_page(false)},
                                                       {"scengen-files.5", files_manual_page()}};
  for (const auto& [name, made] : pages) {
    SCOPED_TRACE(name);
    // Writing first makes the comparison below pass at once, so in this mode the test only
    // refreshes the files.
    if (std::getenv("SCENGEN_WRITE_PAGES") != nullptr) write_file(kPackaging / name, made);
    EXPECT_EQ(read_file(kPackaging / name), made);
  }
}

TEST(ManualPages, TheFilesPageRendersCleanlyAndNamesTheKindsAsDumpDoes) {
  TempDir tmp;
  write_file(tmp / "page.5", files_manual_page());
  // -ww turns on all warnings and -z discards the output, so an empty stderr means the page
  // renders without any warning.
  const Result r = run("/bin/sh", "-c \"groff -man -ww -z page.5\"", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const CellKindSpec& k : cell_kind_specs()) {
    EXPECT_STREQ(k.name, cell_kind_name(k.kind));
  }
}

// groff renders each page without a warning, and its example compiles with
// no diagnostic at all.
TEST(ManualPages, RenderCleanlyAndTheirExampleCompiles) {
  TempDir tmp;
  std::string texts[2];
  for (const bool line : {true, false}) {
    const std::string page = text_manual_page(line);
    SCOPED_TRACE(line);
    write_file(tmp / "page.5", page);
    const Result r = run("/bin/sh", "-c \"groff -man -ww -z page.5\"", tmp.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const size_t start = page.find(".SH EXAMPLE\n.nf\n");
    ASSERT_NE(start, std::string::npos);
    // 16 is the length of ".SH EXAMPLE\n.nf\n"; the example runs up to the next .fi.
    std::string example = page.substr(start + 16, page.find(".fi\n", start) - start - 16);
    // Removing the backslash of each \- gives back the plain minus the compiler reads, such as the
    // -8 of the pendenza record.
    for (size_t at; (at = example.find("\\-")) != std::string::npos;) example.erase(at, 1);
    texts[line ? 0 : 1] = example;
  }
  write_file(tmp / "Pagina_linea.txt", texts[0]);
  write_file(tmp / "Pagina_R1-.txt", texts[1]);
  // Both texts must compile as one scenario with exit status 0 and nothing on stderr, not even a
  // warning.
  const Result r = run(SCENGEN_EXE, "compile Pagina_linea.txt Pagina_R1-.txt", tmp.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace scengen
