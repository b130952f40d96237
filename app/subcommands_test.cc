#include "app/subcommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace scengen {
namespace {

// Each subcommand is one row: --help shows its synopsis and help text, the
// parser knows its name, and main has its function to call.
TEST(Subcommands, EachRowIsHelpedParsedAndRun) {
  const std::string help = help_text();
  std::set<Action> actions;
  for (const Subcommand& s : subcommands()) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(actions.insert(s.action).second) << "two rows for one action";
    EXPECT_NE(s.run, nullptr);
    EXPECT_EQ(subcommand_of(s.action), &s);
    const std::string synopsis = std::string("scengen ") + s.name + (*s.name ? " " : "");
    EXPECT_NE(help.find(synopsis), std::string::npos);
    // The first words of the help text, which --help may wrap later on.
    EXPECT_NE(help.find(std::string(s.summary).substr(0, 30)), std::string::npos);
    if (*s.name) {
      CommandLine cl;
      std::string err;
      std::vector<std::string> args = {s.name, "x", "y"};
      args.resize(s.action == Action::kCompile || s.action == Action::kWatch ? 3
                  : s.action == Action::kDump || s.action == Action::kReport ||
                          s.action == Action::kDecompile || s.action == Action::kImport
                      ? 2
                      : 1);
      ASSERT_TRUE(parse_command_line(args, &cl, &err)) << err;
      EXPECT_EQ(cl.action, s.action);
    }
  }
  EXPECT_EQ(actions,
            (std::set<Action>{Action::kRun, Action::kTexts, Action::kCompile, Action::kDump,
                              Action::kReport, Action::kDecompile, Action::kImport, Action::kLsp,
                              Action::kWatch, Action::kReference}));
  EXPECT_EQ(subcommand_of(Action::kHelp), nullptr);
  EXPECT_EQ(subcommand_of(Action::kVersion), nullptr);
}

}  // namespace
}  // namespace scengen
