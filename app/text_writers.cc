/*
 * Writes the scenario's five carried texts, each from its fixed lines to its own path in
 * OutputFiles, through one helper that builds a text list and hands it to write_text_list.
 */
#include "app/text_writers.h"

#include <memory>

#include "app/text_file.h"
#include "compiler/path_text.h"
#include "scenario/line_text.h"
#include "scenario/notes.h"
#include "scenario/slowdown_notice.h"
#include "scenario/timetable_card.h"
#include "scenario/train_text.h"

namespace scengen {
namespace {

bool write_lines(const std::vector<std::string>& lines, const std::filesystem::path& path,
                 std::string* err) {
  // 1001 strings are too many for a comfortable stack frame.
  auto list = std::make_unique<TextList>();
  std::string why;
  if (!fill_text_list(lines, list.get(), &why)) {
    *err = "cannot write " + utf8_of(path) + ": " + why;
    return false;
  }
  return write_text_list(path, *list, err);
}

}  // namespace

bool dati_linea(const OutputFiles& files, std::string* err) {
  return write_lines(line_text(), files.line_text, err);
}

bool dati_treno(const OutputFiles& files, std::string* err) {
  return write_lines(train_text(), files.train_text, err);
}

bool dati_note(const OutputFiles& files, std::string* err) {
  return write_lines(notes(), files.notes, err);
}

bool dati_rallentamenti(const OutputFiles& files, std::string* err) {
  return write_lines(slowdown_notice(), files.slowdown_notice, err);
}

bool dati_scheda(const OutputFiles& files, std::string* err) {
  return write_lines(timetable_card(), files.timetable_card, err);
}

bool write_carried_texts(const OutputFiles& files, std::string* err) {
  // The && chain stops at the first failure: the files before it are already written, the later
  // ones are not tried, and err holds that one reason.
  return dati_linea(files, err) && dati_treno(files, err) && dati_note(files, err) &&
         dati_rallentamenti(files, err) && dati_scheda(files, err);
}

}  // namespace scengen
