/*
 * Runs `scengen import`: it reads the GPX file up to kMaxGpxFile, builds the import options from
 * the command line, refuses a line text that already exists, fits the line with import_line, then
 * creates the output folder and writes the text. Each failure returns false with *err set before
 * any file is written. Warnings and the summary are printed only after the write has succeeded.
 */
#include "app/import_command.h"

#include <filesystem>
#include <system_error>

#include "import/line_import.h"
#include "inspect/input_file.h"
#include "output/replace_file.h"

namespace scengen {

bool import_command(const CommandLine& cl, std::ostream& out, std::ostream& warnings,
                    std::string* err) {
  const std::filesystem::path gpx = cl.inputs.at(0);
  std::string bytes;
  uint64_t size = 0;
  std::string reason;
  switch (read_input_file(gpx, kMaxGpxFile, &bytes, &size, &reason)) {
    case InputRead::kFailed:
      *err = "cannot read " + gpx.string() + ": " + reason;
      return false;
    case InputRead::kTooLarge:
      *err = gpx.string() + ": too large for a GPX file: " + std::to_string(size) +
             " bytes, at most " + std::to_string(kMaxGpxFile);
      return false;
    case InputRead::kOk:
      break;
  }

  ImportOptions options;
  options.file_name = gpx.string();
  // Without --scenario the name is the GPX file's stem: Valdrena.gpx gives Valdrena and the text
  // Valdrena_linea.txt.
  options.scenario_name = cl.scenario_name.value_or(gpx.stem().string());
  options.from_km = cl.from_km;
  options.to_km = cl.to_km;
  const std::filesystem::path dir = cl.out_dir.value_or(std::filesystem::path("."));
  const std::string text_name = options.scenario_name + "_linea.txt";
  const std::filesystem::path text = dir / text_name;
  // An author's own line text is never replaced, and this is known before
  // the fit, which takes a while on a long track.
  std::error_code ec;
  if (std::filesystem::exists(text, ec)) {
    *err = "the text " + text.string() +
           " is there already, and import replaces no text: remove it or give another --out or "
           "--scenario";
    return false;
  }

  const std::optional<ImportedLine> line = import_line(bytes, options, err);
  if (!line) return false;
  // The folder is made only after a successful fit, so a refused track leaves no new folder
  // behind.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *err = "cannot create the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!replace_file(text, line->line_text, err)) return false;
  for (const std::string& w : line->warnings) warnings << w << "\n";
  out << import_summary(text_name, *line) << "\n";
  return true;
}

}  // namespace scengen
