/*
 * Tests parse_command_line and help_text: the accepted argument lists with the fields they set,
 * the exact message for each usage error, the kilometre format, the warning options, and the shape
 * of the help text. Most tests are tables of cases run in a loop, each traced by its joined
 * arguments so that a failure names its case.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "compiler/warnings.h"

namespace scengen {
namespace {

// Joins the arguments with a blank after each, for SCOPED_TRACE; the trailing blank does no harm
// in a trace.
std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += a + " ";
  return s;
}

TEST(CommandLine, AcceptedForms) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string out_dir;  // empty: not given
  };
  // Options may stand before or after the subcommand, as the "--out x texts" case shows, because
  // the subcommand is taken from the first plain word wherever it falls.
  const Case cases[] = {
      {{}, Action::kRun, ""},
      {{"--out", "dir"}, Action::kRun, "dir"},
      {{"--out=a/b"}, Action::kRun, "a/b"},
      {{"texts"}, Action::kTexts, ""},
      {{"texts", "--out", "x"}, Action::kTexts, "x"},
      {{"--out", "x", "texts"}, Action::kTexts, "x"},
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"texts", "--help"}, Action::kHelp, ""},
      {{"compile", "--help"}, Action::kHelp, ""},  // help wins over a missing input
      {{"--version"}, Action::kVersion, ""},
      {{"--out", "--help"}, Action::kRun, "--help"},  // the value of --out is taken as it stands
      {{"compile", "a_linea.txt", "a_R1-.txt"}, Action::kCompile, ""},
      {{"compile", "l", "t", "--out", "o"}, Action::kCompile, "o"},
      {{"dump", "x.dat"}, Action::kDump, ""},
      {{"report", "out"}, Action::kReport, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(parse_command_line(c.args, &cl, &err)) << err;
    EXPECT_EQ(cl.action, c.action);
    // An out_dir that was not given reads as the empty path, whose string is the expected "".
    EXPECT_EQ(cl.out_dir.value_or("").string(), c.out_dir);
  }
}

TEST(CommandLine, CompileAndDumpTakeTheirInputsAndOptions) {
  CommandLine cl;
  std::string err;
  // Mixes the forms: --scenario=S inline, --train T as two arguments, and "--" so that
  // "-treno-.txt", which starts with a minus, becomes the second input and not an unknown option.
  ASSERT_TRUE(parse_command_line({"compile", "--json", "linea.txt", "--scenario=S", "--no-plan",
                                  "--train", "T", "--", "-treno-.txt"},
                                 &cl, &err))
      << err;
  EXPECT_EQ(cl.action, Action::kCompile);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"linea.txt", "-treno-.txt"}));
  EXPECT_EQ(cl.scenario_name, "S");
  EXPECT_EQ(cl.train_code, "T");
  EXPECT_TRUE(cl.no_plan);
  EXPECT_TRUE(cl.json);
  EXPECT_FALSE(cl.all);

  // A subcommand's name after the subcommand is a file name.
  ASSERT_TRUE(parse_command_line({"dump", "--all", "compile", "--every=250"}, &cl, &err)) << err;
  EXPECT_EQ(cl.action, Action::kDump);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"compile"}));
  EXPECT_TRUE(cl.all);
  EXPECT_FALSE(cl.json);
  EXPECT_EQ(cl.every, 250);
  EXPECT_FALSE(cl.scenario_name.has_value());

  ASSERT_TRUE(parse_command_line({"report", "dir", "-o", "a.html", "--train=R1"}, &cl, &err))
      << err;
  EXPECT_EQ(cl.action, Action::kReport);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"dir"}));
  EXPECT_EQ(cl.output, "a.html");
  EXPECT_EQ(cl.train_code, "R1");
  EXPECT_FALSE(cl.scenario_name.has_value());

  ASSERT_TRUE(parse_command_line(
      {"watch", "l.txt", "t.txt", "--out", "o", "-o", "p.html", "--no-plan", "--port=8123"}, &cl,
      &err))
      << err;
  EXPECT_EQ(cl.action, Action::kWatch);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"l.txt", "t.txt"}));
  EXPECT_EQ(cl.out_dir, "o");
  EXPECT_EQ(cl.output, "p.html");
  EXPECT_TRUE(cl.no_plan);
  EXPECT_EQ(cl.port, 8123);
  EXPECT_FALSE(cl.no_serve);
  // This parse starts afresh too, so the port set by the call above is gone.
  ASSERT_TRUE(parse_command_line({"watch", "l.txt", "t.txt", "--no-serve"}, &cl, &err)) << err;
  EXPECT_TRUE(cl.no_serve);
  EXPECT_FALSE(cl.port.has_value());

  ASSERT_TRUE(parse_command_line(
      {"import", "Valdrena.gpx", "--scenario", "V", "--out", "o", "--from", "12.5", "--to=40"}, &cl,
      &err))
      << err;
  EXPECT_EQ(cl.action, Action::kImport);
  EXPECT_EQ(cl.inputs, (std::vector<std::string>{"Valdrena.gpx"}));
  EXPECT_EQ(cl.scenario_name, "V");
  EXPECT_EQ(cl.out_dir, "o");
  // EXPECT_EQ compares the optional<double> with a plain number; 12.5 and the 40 from "--to=40"
  // are exact as doubles.
  EXPECT_EQ(cl.from_km, 12.5);
  EXPECT_EQ(cl.to_km, 40);
}

// Kilometres are decimal numbers, 0 or more, with a point if any: a
// comma, a sign or an exponent is a mistake to say, not a number to guess.
TEST(CommandLine, FromAndToTakeDecimalKilometres) {
  // Each value goes through --from on an import with one input, so a refusal can only come from
  // the kilometre check, and its message is compared in full. Traced through: "7." and ".5" are
  // read whole; "1,5" and "1.2.3" stop early; "+1" and " 1" fail in from_chars; "inf" is read but
  // refused by the digit-and-point test; "-1" is refused by that test and by its sign.
  const struct {
    std::string value;
    std::optional<double> km;  // nullopt: refused
  } cases[] = {
      {"0", 0},   {"12", 12},    {"12.5", 12.5}, {".5", 0.5},  {"7.", 7},   {"1,5", {}},
      {"-1", {}}, {"+1", {}},    {"1e3", {}},    {"inf", {}},  {"nan", {}}, {"", {}},
      {".", {}},  {"1.2.3", {}}, {" 1", {}},     {"0x10", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CommandLine cl;
    std::string err;
    const bool parsed = parse_command_line({"import", "a.gpx", "--from", c.value}, &cl, &err);
    EXPECT_EQ(parsed, c.km.has_value());
    if (parsed) {
      EXPECT_EQ(cl.from_km, c.km);
    } else {
      EXPECT_EQ(err,
                "--from needs kilometres along the track, a decimal number such as 12.5, not '" +
                    c.value + "'");
    }
  }
}

// Flags repeat freely, so "--werror" twice is accepted, and --no-warn keeps every name in order, a
// repeated one too. --no-warnings and --no-warn are accepted together, since the parser sets each
// field on its own.
TEST(CommandLine, CompileTakesTheWarningOptions) {
  const struct {
    std::vector<std::string> args;
    bool werror;
    std::vector<std::string> no_warn;
    bool no_warnings;
  } cases[] = {
      {{"compile", "l", "t"}, false, {}, false},
      {{"compile", "l", "t", "--werror"}, true, {}, false},
      {{"compile", "l", "t", "--no-warnings"}, false, {}, true},
      {{"compile", "--no-warn", "virgola", "l", "t"}, false, {"virgola"}, false},
      // --no-warn may repeat, a name too; each is kept as given.
      {{"compile", "l", "t", "--no-warn=virgola", "--no-warn", "manca-generale", "--no-warn",
        "virgola"},
       false,
       {"virgola", "manca-generale", "virgola"},
       false},
      {{"compile", "l", "t", "--werror", "--no-warnings", "--no-warn", "non-ascii", "--werror"},
       true,
       {"non-ascii"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    CommandLine cl;
    std::string err;
    ASSERT_TRUE(parse_command_line(c.args, &cl, &err)) << err;
    EXPECT_EQ(cl.inputs, (std::vector<std::string>{"l", "t"}));
    EXPECT_EQ(cl.werror, c.werror);
    EXPECT_EQ(cl.no_warn, c.no_warn);
    EXPECT_EQ(cl.no_warnings, c.no_warnings);
  }
}

TEST(CommandLine, UsageErrors) {
  // The name list is built as take_value builds it, joined by ", " in warning_kinds() order, so
  // the unknown-name messages can be compared exactly.
  std::string names;
  for (const WarningKind& k : warning_kinds()) {
    names += (names.empty() ? "" : ", ") + std::string(k.name);
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Several pairs show which step reports the error. "--scenario" at the end fails in the loop and
  // names the placeholder NAME, while "--scenario=" reaches take_value and asks for "a name". The
  // "does not go with" errors come only after the whole list is read, and their lists follow
  // subcommands() order.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"build"}, "unknown subcommand 'build'"},
      {{"texts", "texts"}, "unexpected argument 'texts'"},
      {{"texts", "extra"}, "unexpected argument 'extra'"},
      {{"--out"}, "--out needs a folder name"},
      {{"--out="}, "--out needs a folder name"},
      {{"--out", ""}, "--out needs a folder name"},
      {{"--out", "a", "--out=b"}, "--out given twice"},
      {{"compile"}, "compile needs LINE_TEXT and TRAIN_TEXT"},
      {{"compile", "l"}, "compile needs LINE_TEXT and TRAIN_TEXT"},
      {{"compile", "l", "t", "x"}, "unexpected argument 'x'"},
      {{"dump"}, "dump needs the FILE to decode"},
      {{"dump", "a", "b"}, "unexpected argument 'b'"},
      {{"compile", "l", "t", "--scenario"}, "--scenario needs NAME"},
      {{"compile", "l", "t", "--scenario="}, "--scenario needs a name"},
      {{"compile", "l", "t", "--train", ""}, "--train needs a code"},
      {{"compile", "l", "t", "--train", "a/b"}, "--train may not contain '/': 'a/b'"},
      {{"compile", "l", "t", "--scenario", "A", "--scenario", "B"}, "--scenario given twice"},
      {{"compile", "l", "t", "--json=yes"}, "--json takes no value"},
      {{"dump", "f", "--every", "0"},
       "--every needs a whole number of metres from 1 to 1000000000, not '0'"},
      {{"dump", "f", "--every=1e3"},
       "--every needs a whole number of metres from 1 to 1000000000, not '1e3'"},
      {{"dump", "f", "--every", "99999999999999999999"},
       "--every needs a whole number of metres from 1 to 1000000000, not "
       "'99999999999999999999'"},
      // Each option goes with its subcommands only.
      {{"--json"}, "option '--json' does not go with the run (it is for: compile, dump)"},
      {{"texts", "--no-plan"},
       "option '--no-plan' does not go with texts (it is for: compile, watch)"},
      {{"dump", "f", "--out", "o"},
       "option '--out' does not go with dump (it is for: the run, texts, compile, decompile, "
       "import, watch)"},
      {{"import"}, "import needs the TRACK.gpx to read"},
      {{"import", "a.gpx", "b.gpx"}, "unexpected argument 'b.gpx'"},
      {{"import", "a.gpx", "--from"}, "--from needs KM"},
      {{"import", "a.gpx", "--from", "1", "--from", "2"}, "--from given twice"},
      {{"compile", "l", "t", "--to", "5"},
       "option '--to' does not go with compile (it is for: import)"},
      {{"compile", "l", "t", "--all"}, "option '--all' does not go with compile (it is for: dump)"},
      {{"report"}, "report needs the DIR that holds the compiled files"},
      {{"report", "a", "b"}, "unexpected argument 'b'"},
      {{"help", "linea", "treno"}, "unexpected argument 'treno'"},
      {{"report", "a", "-o"}, "-o needs FILE"},
      {{"report", "a", "-o="}, "-o needs a file name"},
      {{"report", "a", "-o", "x", "-o", "y"}, "-o given twice"},
      {{"report", "a", "--json"},
       "option '--json' does not go with report (it is for: compile, dump)"},
      {{"compile", "l", "t", "-o", "x"},
       "option '-o' does not go with compile (it is for: report, watch)"},
      {{"watch", "l"}, "watch needs LINE_TEXT and TRAIN_TEXT"},
      {{"watch", "l", "t", "--port", "0"}, "--port needs a whole number from 1 to 65535, not '0'"},
      {{"watch", "l", "t", "--port=65536"},
       "--port needs a whole number from 1 to 65535, not '65536'"},
      {{"watch", "l", "t", "--port", "1", "--port", "2"}, "--port given twice"},
      {{"watch", "l", "t", "--no-serve", "--port", "8000"},
       "--port does not go with --no-serve, which opens no port"},
      {{"compile", "l", "t", "--no-serve"},
       "option '--no-serve' does not go with compile (it is for: watch)"},
      {{"watch", "l", "t", "--json"},
       "option '--json' does not go with watch (it is for: compile, dump)"},
      {{"compile", "l", "t", "--no-warn", "virgole"},
       "--no-warn: no warning is named 'virgole'; the names are " + names},
      {{"compile", "l", "t", "--no-warn=VIRGOLA"},
       "--no-warn: no warning is named 'VIRGOLA'; the names are " + names},
      {{"compile", "l", "t", "--no-warn"}, "--no-warn needs NAME"},
      {{"compile", "l", "t", "--no-warn="}, "--no-warn needs a warning name"},
      {{"compile", "l", "t", "--werror=yes"}, "--werror takes no value"},
      {{"compile", "l", "t", "--no-warnings=virgola"}, "--no-warnings takes no value"},
      {{"--werror"}, "option '--werror' does not go with the run (it is for: compile)"},
      {{"texts", "--no-warn", "virgola"},
       "option '--no-warn' does not go with texts (it is for: compile)"},
      {{"dump", "f", "--no-warnings"},
       "option '--no-warnings' does not go with dump (it is for: compile)"},
  };
  // Each case must fail with exactly this message; cl is fresh for each case, and its contents
  // after a failure are not tested.
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    CommandLine cl;
    std::string err;
    EXPECT_FALSE(parse_command_line(c.args, &cl, &err));
    EXPECT_EQ(err, c.error);
  }
}

TEST(CommandLine, HelpListsSubcommandsAndExitStatuses) {
  const std::string help = help_text();
  // rfind from position 0 finds the usage line only at the very start, so this checks that the
  // text begins with it.
  EXPECT_EQ(help.rfind("usage: scengen [SUBCOMMAND] [ARGUMENTS] [OPTIONS]\n", 0), 0u);
  // The leading "\n  " checks that an entry starts a line after the two-blank indent, and a
  // trailing blank after an option checks that its name is padded before the help text.
  for (const char* needle :
       {"\n  scengen texts [--out DIR]\n",
        "\n  scengen compile LINE_TEXT TRAIN_TEXT [--out DIR]",
        "\n  scengen dump FILE [--json] [--all] [--every N]\n",
        "\n  scengen report DIR [--scenario NAME] [--train CODE] [-o FILE]\n",
        "\n  scengen watch LINE_TEXT TRAIN_TEXT [--out DIR]",
        "\n  scengen import TRACK.gpx [--scenario NAME] [--out DIR] [--from KM]",
        "\n  --from KM ",
        "\n  --to KM ",
        "\n  --port N ",
        "\n  --no-serve ",
        "\n  -o FILE ",
        "\n  --out DIR ",
        "\n  --no-plan ",
        "\n  --every N ",
        "\n  --werror ",
        "\n  --no-warn NAME ",
        "\n  --no-warnings ",
        "\n  0  the run completed",
        "\n  1  the compile recorded errors",
        "\n  2  the run stopped"}) {
    EXPECT_NE(help.find(needle), std::string::npos) << needle;
  }
  // Every name --no-warn takes, each on a line of its own with what it warns of.
  for (const WarningKind& k : warning_kinds()) {
    // The name must begin a line and be followed by a blank. The first 20 characters of its
    // summary, or the whole summary if it is shorter, must appear after that point.
    const size_t at = help.find("\n  " + std::string(k.name) + " ");
    EXPECT_NE(at, std::string::npos) << k.name;
    EXPECT_NE(help.find(std::string(k.summary).substr(0, 20), at), std::string::npos) << k.name;
  }
  // Every line fits a terminal of 80 columns.
  size_t start = 0;
  // Each line, without its newline, must be at most 79 characters. Text after the last newline is
  // not checked; help_text ends with a newline, so none is left.
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace scengen
