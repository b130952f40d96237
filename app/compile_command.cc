#include "app/compile_command.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/compile_report.h"
#include "app/file_names.h"
#include "compiler/path_text.h"
#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "inspect/input_file.h"
#include "inspect/json_line.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/error_report.h"

namespace scengen {
namespace {

// The author's texts are never written: refuse an output that is one of them.
// Nor may one output replace another: the train code "linea" would give the
// cell file the line plan's name, and the plan would be lost.
bool check_outputs_spare_inputs(const OutputFiles& files, const CommandLine& cl, std::string* err) {
  if (files.cell_array == files.line_plan) {
    *err = "the train code 'linea' would give the cell file the line plan's name " +
           utf8_of(files.line_plan) + ": choose another with --train";
    return false;
  }
  for (const auto* output : {&files.line_plan, &files.item_table, &files.cell_array}) {
    for (const std::string& input : cl.inputs) {
      std::error_code ec;
      if (std::filesystem::equivalent(*output, path_of(input), ec)) {
        *err = "the output " + utf8_of(*output) + " would replace the input " + input;
        return false;
      }
    }
  }
  return true;
}

// One JSON line for the diagnostic and one for each of its notes, which
// are found after the stop when it is.
std::string json_diagnostic(const Diagnostic& d, bool after_stop) {
  std::string message = d.detail;
  if (d.severity == Severity::kError) {
    message = error_description(d.code);
    if (!d.detail.empty()) message += ": " + d.detail;
  }
  const auto positive = [](int n) {
    return n > 0 ? std::optional<int64_t>(n) : std::optional<int64_t>();
  };
  JsonLine line;
  line.text("severity", severity_word(d.severity));
  line.number("code", d.severity == Severity::kError ? std::optional<int64_t>(d.code)
                                                     : std::optional<int64_t>());
  if (d.name.empty()) {
    line.null("name");
  } else {
    line.text("name", d.name);
  }
  line.number("position",
              d.position ? std::optional<int64_t>(*d.position) : std::optional<int64_t>());
  if (d.file.empty()) {
    line.null("file");
  } else {
    line.text("file", d.file);
  }
  line.number("line", positive(d.at.line));
  line.number("column", positive(d.at.line > 0 ? d.at.column : 0));
  line.text("message", message);
  // Found by the reading on after the stop: not compiled.
  line.boolean("after_stop", after_stop);
  std::string lines = line.line();
  for (const Diagnostic& note : d.notes) lines += json_diagnostic(note, after_stop);
  return lines;
}

// 1250 or 1251 when a final check stopped the compile.
std::optional<int64_t> fatal_check(const CompileResult& result) {
  int64_t number = 0;
  const std::string& f = result.fatal;
  if (result.end != CompileEnd::kFatal ||
      std::from_chars(f.data(), f.data() + f.size(), number).ec != std::errc()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

bool resolve_names(const CommandLine& cl, ScenarioNames* names, std::string* err) {
  const std::filesystem::path line_text = path_of(cl.inputs[0]);
  const std::filesystem::path train_text = path_of(cl.inputs[1]);
  if (cl.scenario_name) {
    names->scenario_name = *cl.scenario_name;
  } else if (auto name = scenario_name_of(line_text)) {
    names->scenario_name = *name;
  } else {
    *err = "missing --scenario: the line text '" + utf8_of(line_text) +
           "' is not named NAME_linea.txt (see scengen --help)";
    return false;
  }
  if (cl.train_code) {
    names->train_code = *cl.train_code;
  } else if (auto code = train_code_of(train_text, names->scenario_name)) {
    names->train_code = *code;
  } else {
    *err = "missing --train: the train text '" + utf8_of(train_text) + "' is not named " +
           names->scenario_name + "_CODE-.txt (see scengen --help)";
    return false;
  }
  return true;
}

bool compile_texts(const CommandLine& cl, bool keep_sources, CompiledTexts* c, std::string* err) {
  if (!resolve_names(cl, &c->names, err)) return false;

  // Both texts are read whole before anything is written.
  std::string line_text, train_text;
  if (!read_source_text(path_of(cl.inputs[0]), &line_text, err) ||
      !read_source_text(path_of(cl.inputs[1]), &train_text, err)) {
    return false;
  }

  const std::filesystem::path dir = cl.out_dir.value_or(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *err = "cannot create folder " + utf8_of(dir) + ": " + ec.message();
    return false;
  }
  c->files = output_files(dir, c->names);
  if (!check_outputs_spare_inputs(c->files, cl, err)) return false;

  TrackModel& model = c->model;
  model.scenario_name = c->names.scenario_name;
  model.train_code = c->names.train_code;
  model.warnings_enabled = !cl.no_warnings;
  model.max_errors = cl.max_errors.value_or(20);
  // Copies of the texts under the names the diagnostics give them, for the
  // lines a diagnostic points at.
  if (keep_sources) {
    c->sources.emplace(cl.inputs[0], line_text);
    c->sources.emplace(cl.inputs[1], train_text);
  }
  // Held in memory: where the compiler deletes a text it has read, only the
  // copy goes.
  MemorySourceTexts texts(std::move(line_text), std::move(train_text), cl.inputs[0], cl.inputs[1]);
  FileOutputs outputs(c->files.line_plan, c->files.item_table, c->files.cell_array);
  const int32_t j = cl.no_plan ? 0 : 1;
  c->result = memorizza_percorso(j, model, texts, outputs);
  drop_silenced_warnings(model.diagnostics, cl.no_warnings, cl.no_warn);
  c->written = outputs.written();
  return true;
}

ExitStatus compile_command(const CommandLine& cl, Console& console, std::ostream& out,
                           std::string* err) {
  ReportOptions report;
  report.rendering = console_rendering(console.terminal(), std::getenv("NO_COLOR"));
  report.warnings_are_errors = cl.werror;
  // The console shows the lines the diagnostics point at.
  CompiledTexts c;
  if (!compile_texts(cl, !cl.json && report.rendering.source_lines, &c, err)) {
    return ExitStatus::kStopped;
  }
  report.sources = std::move(c.sources);
  const TrackModel& model = c.model;
  const CompileResult& result = c.result;

  if (!cl.json) return report_compile(result, model, report, console, err);

  for (const Diagnostic& d : model.diagnostics) out << json_diagnostic(d, d.after_stop);
  for (const Diagnostic& note : result.fatal_notes) out << json_diagnostic(note, false);
  std::vector<std::string> written;
  for (const auto& path : c.written) written.push_back(utf8_of(path));
  out << JsonLine()
             .number("error_code", model.error_code)
             .number("error_position", model.error_position)
             .number("fatal", fatal_check(result))
             .texts("files_written", written)
             .line();
  return compile_end(result, model, cl.werror, console, err);
}

}  // namespace scengen
