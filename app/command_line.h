#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scengen {

// Exit statuses of the program.
enum class ExitStatus : int {
  kOk = 0,             // the run completed with no error
  kCompileErrors = 1,  // the compile recorded errors, or warnings under --werror; files
                       // written as far as the model allows
  kStopped = 2,        // usage error, a file that cannot be read or written, or a fatal check
};

enum class Action {
  kRun,        // the whole run: texts, compile, driver documents
  kTexts,      // the five carried texts only
  kCompile,    // an author's line and train texts into the three data files
  kDump,       // one compiled file, decoded
  kReport,     // one compiled scenario drawn as an HTML page
  kDecompile,  // one compiled scenario back to its two texts
  kImport,     // a GPX track into a line text
  kLsp,        // the language server on stdin and stdout
  kWatch,      // compile, report and serve an author's texts again at each save
  kReference,  // `help [TOPIC]`: the reference of the texts
  kHelp,
  kVersion,
};

struct CommandLine {
  Action action = Action::kRun;
  std::optional<std::filesystem::path> out_dir;  // unset: the program's own folder
  // compile, watch: the line text and the train text; dump: the file; report: the
  // folder; decompile: the folder; import: the GPX file; help: the topic, if any.
  std::vector<std::string> inputs;
  std::optional<std::string> scenario_name;     // compile, report, decompile, watch, import
  std::optional<std::string> train_code;        // compile, report, decompile, watch --train
  std::optional<std::filesystem::path> output;  // report, watch -o
  bool no_plan = false;                         // compile, watch --no-plan
  bool json = false;                            // compile, dump --json
  bool werror = false;                          // compile --werror: warnings end in status 1
  std::vector<std::string> no_warn;             // compile --no-warn: warning names, as given
  bool no_warnings = false;                     // compile --no-warnings: none looked for
  std::optional<int> max_errors;                // compile --max-errors: errors after a stop
  bool all = false;                             // dump --all
  std::optional<int64_t> every;                 // dump --every: metres between plan rows
  std::optional<int> port;                      // watch --port: the page's port
  bool no_serve = false;                        // watch --no-serve: the file only
  std::optional<double> from_km;                // import --from: where the line starts
  std::optional<double> to_km;                  // import --to: where it ends
};

// Parses the arguments after the program name. On a usage error returns false
// and sets *err to a one-line message.
bool parse_command_line(const std::vector<std::string>& args, CommandLine* out, std::string* err);

// The text printed by --help: usage, the subcommand table, exit statuses.
std::string help_text();

}  // namespace scengen
