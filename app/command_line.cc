/*
 * Turns the arguments after the program name into a CommandLine, and builds the --help text from
 * the same option table. parse_command_line walks the arguments once. Options are looked up in
 * kOptions: flags go to set_flag and valued options to take_value. The first plain word picks the
 * subcommand and later words become inputs. Only after the walk, once the subcommand is known
 * wherever it stood, do check_options and check_inputs test the options and the input count
 * against it, so a bad value is reported before a misplaced option.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/subcommands.h"
#include "app/word_wrap.h"
#include "compiler/path_text.h"
#include "compiler/warnings.h"

namespace scengen {
namespace {

// One bit per Action, by its place in the enum: kCompile, third, gives 1 << 2 = 4. The actions
// masks in kOptions are ORs of these and are tested with & in check_options.
constexpr unsigned bit(Action a) { return 1u << static_cast<unsigned>(a); }

enum class OptionId {
  kOut,
  kScenario,
  kTrain,
  kNoPlan,
  kJson,
  kWerror,
  kNoWarn,
  kNoWarnings,
  kMaxErrors,
  kAll,
  kEvery,
  kOutput,
  kStdio,
  kPort,
  kNoServe,
  kFrom,
  kTo
};

// One entry of the option table. value is the placeholder shown in help and in "needs VALUE"
// errors; actions is a mask of bit() values.
struct Option {
  const char* name;
  OptionId id;
  const char* value;  // nullptr for a flag
  unsigned actions;   // the subcommands it goes with
  const char* help;
};

// Read by parse_command_line, which matches an argument to a name exactly or as name=value, and by
// help_text, which lists the entries in this order. --help, -h, --version and -- are handled apart
// and are not in this table.
constexpr Option kOptions[] = {
    {"--out", OptionId::kOut, "DIR",
     bit(Action::kRun) | bit(Action::kTexts) | bit(Action::kCompile) | bit(Action::kWatch) |
         bit(Action::kDecompile) | bit(Action::kImport),
     "write into DIR (created if missing); the run and texts default to the folder that holds "
     "the program, compile, decompile, import and watch to the working folder"},
    {"--scenario", OptionId::kScenario, "NAME",
     bit(Action::kCompile) | bit(Action::kReport) | bit(Action::kWatch) | bit(Action::kDecompile) |
         bit(Action::kImport),
     "scenario name for the file names; compile, watch: default NAME of LINE_TEXT named "
     "NAME_linea.txt; report, decompile: the scenario to read when DIR holds more than one; "
     "import: default NAME of TRACK.gpx named NAME.gpx"},
    {"--train", OptionId::kTrain, "CODE",
     bit(Action::kCompile) | bit(Action::kReport) | bit(Action::kWatch) | bit(Action::kDecompile),
     "train code for the file names; compile, watch: default CODE of TRAIN_TEXT named "
     "NAME_CODE-.txt; report, decompile: as --scenario"},
    {"--no-plan", OptionId::kNoPlan, nullptr, bit(Action::kCompile) | bit(Action::kWatch),
     "compile without the line plan: curves are not read, no _linea.dat is written"},
    {"--json", OptionId::kJson, nullptr, bit(Action::kCompile) | bit(Action::kDump),
     "print JSON lines on stdout: the diagnostics and a summary, or the decoded records"},
    {"--werror", OptionId::kWerror, nullptr, bit(Action::kCompile),
     "exit with status 1 when a warning is reported, as when an error is"},
    {"--no-warn", OptionId::kNoWarn, "NAME", bit(Action::kCompile),
     "do not report the warnings named NAME (listed below); may be given more than once"},
    {"--no-warnings", OptionId::kNoWarnings, nullptr, bit(Action::kCompile),
     "look for no warnings at all; the compiled files are the same"},
    {"--max-errors", OptionId::kMaxErrors, "N", bit(Action::kCompile),
     "after an error that stops the compile, report at most N further errors a text "
     "(default 20; 0: all of them)"},
    {"--all", OptionId::kAll, nullptr, bit(Action::kDump),
     "cell file: every cell, the plain ones too"},
    {"--every", OptionId::kEvery, "N", bit(Action::kDump),
     "line plan: the coordinates every N metres (default 100)"},
    {"-o", OptionId::kOutput, "FILE", bit(Action::kReport) | bit(Action::kWatch),
     "the HTML file to write; default NAME_CODE.html in DIR (watch: in the --out folder)"},
    {"--port", OptionId::kPort, "N", bit(Action::kWatch),
     "watch: serve the page on 127.0.0.1 port N (default: a free port, printed at the start)"},
    {"--no-serve", OptionId::kNoServe, nullptr, bit(Action::kWatch),
     "watch: only write the page file; open no port"},
    {"--stdio", OptionId::kStdio, nullptr, bit(Action::kLsp),
     "speak over stdin and stdout, the server's only way; taken for the editors that pass it"},
    {"--from", OptionId::kFrom, "KM", bit(Action::kImport),
     "import: start the line KM kilometres along the track, on the ground (default: its start)"},
    {"--to", OptionId::kTo, "KM", bit(Action::kImport),
     "import: end the line KM kilometres along the track (default: its end)"},
};

// The subcommand with an empty name is the run, shown as "the run"; "?" comes back when no entry
// of subcommands() has the action.
const char* subcommand_name(Action a) {
  for (const Subcommand& s : subcommands()) {
    if (s.action == a) return *s.name ? s.name : "the run";
  }
  return "?";
}

// `value` as a whole decimal number from min to max; nullopt otherwise.
std::optional<int64_t> whole_number(const std::string& value, int64_t min, int64_t max) {
  int64_t n = 0;
  const char* end = value.data() + value.size();
  // from_chars accepts a leading minus but no plus, no blank and no exponent. A value too large
  // for int64_t fails with result_out_of_range, and ptr != end rejects trailing text, so "1e3"
  // stops after the 1 and is refused, as is "99999999999999999999".
  auto [ptr, ec] = std::from_chars(value.data(), end, n);
  if (value.empty() || ec != std::errc() || ptr != end || n < min || n > max) return std::nullopt;
  return n;
}

// `value` as decimal kilometres, 0 or more: "12", "12.5", ".5"; nullopt
// for anything else, a sign, an exponent or a comma included.
std::optional<double> kilometres(const std::string& value) {
  double km = 0;
  const char* end = value.data() + value.size();
  // In fixed format no exponent is read, so "1e3" stops at the e. from_chars still reads "inf",
  // "nan" and a leading minus, so the digits-and-point test refuses those, and !(km >= 0) also
  // refuses NaN. "." and "" fail inside from_chars, and "1.2.3" stops at its second point.
  auto [ptr, ec] = std::from_chars(value.data(), end, km, std::chars_format::fixed);
  if (value.empty() || ec != std::errc() || ptr != end || !(km >= 0) ||
      value.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  return km;
}

bool take_value(const Option& o, const std::string& value, CommandLine* cl, std::string* err) {
  // Sets an optional field only the first time. A second occurrence is an error even with the same
  // value, so "--out a --out=b" gives "--out given twice".
  auto once = [&](auto& field, auto v) {
    if (field) {
      *err = std::string(o.name) + " given twice";
      return false;
    }
    field = v;
    return true;
  };
  switch (o.id) {
    case OptionId::kOut:
      if (value.empty()) {
        *err = "--out needs a folder name";
        return false;
      }
      return once(cl->out_dir, path_of(value));
    case OptionId::kScenario:
    case OptionId::kTrain: {
      const bool scenario = o.id == OptionId::kScenario;
      if (value.empty()) {
        *err = scenario ? "--scenario needs a name" : "--train needs a code";
        return false;
      }
      // The names become parts of file names in the output folder.
      if (value.find('/') != std::string::npos) {
        *err = std::string(o.name) + " may not contain '/': '" + value + "'";
        return false;
      }
      return once(scenario ? cl->scenario_name : cl->train_code, value);
    }
    case OptionId::kOutput:
      if (value.empty()) {
        *err = "-o needs a file name";
        return false;
      }
      return once(cl->output, path_of(value));
    case OptionId::kEvery: {
      // Range 1 to 1000000000: "0", "1e3" and an overflowing value are all refused, with the value
      // quoted in the message.
      const std::optional<int64_t> n = whole_number(value, 1, 1000000000);
      if (!n) {
        *err = "--every needs a whole number of metres from 1 to 1000000000, not '" + value + "'";
        return false;
      }
      return once(cl->every, *n);
    }
    case OptionId::kMaxErrors: {
      const std::optional<int64_t> n = whole_number(value, 0, 1000000);
      if (!n) {
        *err = "--max-errors needs a whole number from 0 to 1000000, not '" + value + "'";
        return false;
      }
      // The range 0 to 1000000 fits an int, so the cast keeps the value; 0 is accepted, which help
      // describes as reporting all errors.
      return once(cl->max_errors, static_cast<int>(*n));
    }
    case OptionId::kPort: {
      const std::optional<int64_t> n = whole_number(value, 1, 65535);
      if (!n) {
        *err = "--port needs a whole number from 1 to 65535, not '" + value + "'";
        return false;
      }
      return once(cl->port, static_cast<int>(*n));
    }
    case OptionId::kFrom:
    case OptionId::kTo: {
      const std::optional<double> km = kilometres(value);
      if (!km) {
        *err = std::string(o.name) +
               " needs kilometres along the track, a decimal number such as 12.5, not '" + value +
               "'";
        return false;
      }
      // --from and --to share the check and the message, which names the option that failed.
      return once(o.id == OptionId::kFrom ? cl->from_km : cl->to_km, *km);
    }
    case OptionId::kNoWarn:
      // Given as often as there are kinds to silence: no "given twice".
      if (value.empty()) {
        *err = "--no-warn needs a warning name";
        return false;
      }
      // The name must be one that warning_named knows. On failure the message lists every name
      // from warning_kinds(), joined by ", ", in that order.
      if (!warning_named(value)) {
        std::string names;
        for (const WarningKind& k : warning_kinds()) {
          names += (names.empty() ? "" : ", ") + std::string(k.name);
        }
        *err = "--no-warn: no warning is named '" + value + "'; the names are " + names;
        return false;
      }
      // Duplicates are kept, in the order given.
      cl->no_warn.push_back(value);
      return true;
    // Flags never reach take_value, because parse_command_line hands them to set_flag and
    // continues first.
    case OptionId::kNoPlan:
    case OptionId::kJson:
    case OptionId::kWerror:
    case OptionId::kNoWarnings:
    case OptionId::kAll:
    case OptionId::kStdio:
    case OptionId::kNoServe:
      break;
  }
  return true;
}

// Flags may repeat without error. --stdio has no field: it only goes into the list that
// check_options tests, so it is refused with any subcommand but the language server.
void set_flag(OptionId id, CommandLine* cl) {
  if (id == OptionId::kNoPlan) cl->no_plan = true;
  if (id == OptionId::kJson) cl->json = true;
  if (id == OptionId::kWerror) cl->werror = true;
  if (id == OptionId::kNoWarnings) cl->no_warnings = true;
  if (id == OptionId::kAll) cl->all = true;
  if (id == OptionId::kNoServe) cl->no_serve = true;
}

// Each option given must go with the subcommand: "--json" with the run is an
// error, not something to ignore.
bool check_options(const std::vector<const Option*>& given, Action action, std::string* err) {
  // The first option, in command-line order, that the subcommand does not take ends the check. The
  // message lists the subcommands that do take it, in subcommands() order; for example, "--json"
  // with the run gives "(it is for: compile, dump)".
  for (const Option* o : given) {
    if (o->actions & bit(action)) continue;
    std::string with;
    for (const Subcommand& s : subcommands()) {
      if (!(o->actions & bit(s.action))) continue;
      with += (with.empty() ? "" : ", ") + std::string(subcommand_name(s.action));
    }
    *err = "option '" + std::string(o->name) + "' does not go with " + subcommand_name(action) +
           " (it is for: " + with + ")";
    return false;
  }
  return true;
}

bool check_inputs(const CommandLine& cl, std::string* err) {
  // help takes a topic or none; the others exactly their inputs.
  const bool pair = cl.action == Action::kCompile || cl.action == Action::kWatch;
  const std::size_t most = pair ? 2
                           : cl.action == Action::kDump || cl.action == Action::kReport ||
                                   cl.action == Action::kDecompile ||
                                   cl.action == Action::kImport || cl.action == Action::kReference
                               ? 1
                               : 0;
  const std::size_t wanted = cl.action == Action::kReference ? 0 : most;
  // The first argument past the bound is named: "dump a b" gives "unexpected argument 'b'".
  if (cl.inputs.size() > most) {
    *err = "unexpected argument '" + cl.inputs[most] + "'";
    return false;
  }
  if (cl.inputs.size() < wanted) {
    *err = cl.action == Action::kCompile ? "compile needs LINE_TEXT and TRAIN_TEXT"
           : cl.action == Action::kWatch ? "watch needs LINE_TEXT and TRAIN_TEXT"
           : cl.action == Action::kDump  ? "dump needs the FILE to decode"
           : cl.action == Action::kDecompile
               ? "decompile needs the DIR that holds the compiled files"
           : cl.action == Action::kImport ? "import needs the TRACK.gpx to read"
                                          : "report needs the DIR that holds the compiled files";
    return false;
  }
  return true;
}

}  // namespace

// Parses into a local and copies it to *out only on success, so *out is unchanged on failure.
bool parse_command_line(const std::vector<std::string>& args, CommandLine* out, std::string* err) {
  CommandLine result;
  bool have_subcommand = false;
  bool help = false;
  bool version = false;
  bool options_end = false;  // after "--" every argument is a file name
  std::vector<const Option*> given;
  // One pass, left to right. A valued option consumes the next argument whatever it is, so "--out
  // --help" sets the folder to "--help" and asks for no help.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    if (!options_end && (arg == "--help" || arg == "-h")) {
      help = true;
      continue;
    }
    if (!options_end && arg == "--version") {
      version = true;
      continue;
    }
    // "-" alone starts with '-' and matches no option, so it is an unknown option unless it
    // follows "--".
    if (!options_end && !arg.empty() && arg[0] == '-') {
      const Option* option = nullptr;
      std::optional<std::string> inline_value;
      // Every entry is tried with no break, so the last match wins. The '=' test keeps
      // "--no-warnings" from matching "--no-warn", and the size test keeps "--no-warn=x" from
      // matching "--no-warnings".
      for (const Option& o : kOptions) {
        const std::string_view name = o.name;
        if (arg == name) {
          option = &o;
        } else if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                   arg[name.size()] == '=') {
          option = &o;
          inline_value = arg.substr(name.size() + 1);
        }
      }
      if (!option) {
        *err = "unknown option '" + arg + "'";
        return false;
      }
      // Each occurrence is recorded, repeats included, for check_options after the loop.
      given.push_back(option);
      if (!option->value) {
        if (inline_value) {
          *err = std::string(option->name) + " takes no value";
          return false;
        }
        set_flag(option->id, &result);
        continue;
      }
      // With no =value, the next argument is the value. At the end of the list the error names the
      // placeholder, as in "--scenario needs NAME", while an empty value such as "--scenario="
      // reaches take_value and gets its own message.
      if (!inline_value) {
        if (i + 1 == args.size()) {
          std::string value_name = option->value;
          *err = option->id == OptionId::kOut ? "--out needs a folder name"
                                              : std::string(option->name) + " needs " + value_name;
          return false;
        }
        inline_value = args[++i];
      }
      if (!take_value(*option, *inline_value, &result, err)) return false;
      continue;
    }
    // The first plain word before "--" must be a subcommand, so the run, which takes no inputs,
    // never receives stray words. Later words, subcommand names included, are inputs. No word
    // matches the empty-named run.
    if (!have_subcommand && !options_end) {
      bool known = false;
      for (const Subcommand& s : subcommands()) {
        if (*s.name != '\0' && arg == s.name) {
          result.action = s.action;
          have_subcommand = known = true;
        }
      }
      if (!known) {
        *err = "unknown subcommand '" + arg + "'";
        return false;
      }
      continue;
    }
    result.inputs.push_back(arg);
  }
  // Help wins over version, and both skip the subcommand checks, so "compile --help" needs no
  // inputs. Errors met during the loop, such as an unknown option, still fail.
  if (help) {
    result.action = Action::kHelp;
  } else if (version) {
    result.action = Action::kVersion;
  } else if (!check_options(given, result.action, err) || !check_inputs(result, err)) {
    return false;
  } else if (result.no_serve && result.port) {
    *err = "--port does not go with --no-serve, which opens no port";
    return false;
  }
  *out = result;
  return true;
}

// Built from the same tables the parser reads, subcommands() and kOptions, so a new entry shows in
// help with no further change.
std::string help_text() {
  std::string text =
      "usage: scengen [SUBCOMMAND] [ARGUMENTS] [OPTIONS]\n"
      "\n"
      "Scenario compiler for the line Tolvo - Sarmaleonte and train 31474, and for\n"
      "scenarios of your own.\n"
      "\n"
      "subcommands:\n";
  for (const Subcommand& s : subcommands()) {
    // "scengen " already ends in a blank, so the run, whose name is empty, gets no second one
    // before its arguments.
    const std::string usage = "scengen " + std::string(s.name) + (*s.name ? " " : "") + s.arguments;
    text += "  " + wrapped(usage, 2, 10) + "      " + wrapped(s.summary, 6, 6);
  }
  text += "\noptions:\n";
  for (const Option& o : kOptions) {
    std::string name = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
    // Names are padded to 16 columns, so after the two-blank indent the help text starts at column
    // 18, the value passed to wrapped.
    name.resize(16, ' ');
    text += "  " + name + wrapped(o.help, 18, 18);
  }
  // --help and --version are not in kOptions, so their lines are written here by hand.
  text +=
      "  --help          show this help\n"
      "  --version       show the version\n"
      "\n"
      "warnings, by the names --no-warn takes:\n";
  // The summaries in one column, two blanks after the longest name.
  size_t width = 0;
  // For example, a longest name of 14 letters gives a width of 16, and every summary then starts
  // at column 18.
  for (const WarningKind& k : warning_kinds()) width = std::max(width, std::strlen(k.name) + 2);
  for (const WarningKind& k : warning_kinds()) {
    std::string name = k.name;
    name.resize(width, ' ');
    text += "  " + name + wrapped(k.summary, 2 + width, 2 + width);
  }
  text +=
      "\n"
      "exit status:\n"
      "  0  the run completed with no error (warnings may have been reported);\n"
      "     watch: ended by Ctrl-C or SIGTERM\n"
      "  1  the compile recorded errors, or warnings with --werror (reported on\n"
      "     stderr; files written as far as the model allows)\n"
      "  2  the run stopped: usage error, a file that cannot be read or written, a\n"
      "     line without cells, or a fatal check; watch: a folder that cannot be\n"
      "     watched or a port that cannot be had; import: a GPX file that it\n"
      "     refuses, or a line text of the name already there\n";
  return text;
}

}  // namespace scengen
