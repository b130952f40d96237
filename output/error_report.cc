#include "output/error_report.h"

#include <algorithm>
#include <optional>

namespace scengen {

namespace {

struct Description {
  int32_t code;
  const char* text;
};

constexpr Description kDescriptions[] = {
    {1, "lunghezza del percorso oltre 1000000 m"},
    {2, "cambio di progressiva non su un multiplo di 50"},
    {3, "ripetizione segnali: il primo valore non è un multiplo di 50"},
    {4, "ripetizione segnali: il secondo valore non è un multiplo di 50"},
    {5, "ripetizione segnali: la parola chiave non contiene né 4 né 9"},
    {6, "cartello indicatore su una cella già occupata"},
    {7, "riduzione di velocità su una cella già occupata"},
    {8, "posizione della stazione non multipla di 50"},
    {9, "lunghezza della tratta di stazione non multipla di 100"},
    {10, "più stazioni che elementi liberi"},
    {11, "nessuna cella libera per un segnale di riduzione prima del segnale"},
    {12, "nessuna cella libera per un segnale di riduzione prima del rallentamento"},
    {13, "nessuna cella libera per un segnale di riduzione nel rallentamento o dopo"},
    {15, "record oltre la fine delle celle"},
    {16, "segnale su una cella già occupata"},
    {17, "avviso di rallentamento su una cella già occupata"},
    {18, "inizio del rallentamento su una cella già occupata"},
    {19, "fine del rallentamento su una cella già occupata"},
    {20, "celle di avvicinamento del rallentamento già occupate"},
    {21, "indicatori di velocità su una cella già occupata"},
    {22, "tratta di stazione a meno di 350 m dalla precedente"},
    {24, "cella di fermata della stazione alla cella 1 o prima"},
    {25, "lettura non riuscita"},
    {101, "il testo della linea non esiste"},
    {102, "fine del testo della linea prima di \"[generale]\""},
    {103, "curva senza classe da 1 a 6, o tracciato oltre il metro 1000000"},
    {200, "record prima della cella 0"},
    {201, "record oltre l'ultima cella"},
    {202, "più di 80 montagne"},
    {203, "curva oltre la fine del tracciato"},
    {204, "più di 81 cartelli indicatori: nessun elemento libero"},
    {205, "record così fitti che il riempimento supera l'ultima cella"},
    {206, "lunghezza del percorso negativa"},
    {207, "la ricerca oltre un rallentamento supera l'ultima cella"},
};

}  // namespace

std::string errore_message(std::string_view a) { return " Errore n. " + std::string(a); }

std::string error_description(int32_t code) {
  for (const Description& d : kDescriptions) {
    if (d.code == code) return d.text;
  }
  return "errore sconosciuto";
}

const char* severity_word(Severity s) {
  switch (s) {
    case Severity::kError:
      return "errore";
    case Severity::kWarning:
      return "avviso";
    case Severity::kNote:
      return "nota";
  }
  return "?";
}

namespace {

// "errore 16", "avviso" or "nota"; and the words after it, without the
// warning's name.
std::string kind_of(const Diagnostic& d) {
  std::string kind = severity_word(d.severity);
  if (d.severity == Severity::kError) kind += " " + std::to_string(d.code);
  return kind;
}

}  // namespace

std::string diagnostic_words(const Diagnostic& d) {
  if (d.severity != Severity::kError) return d.detail;
  std::string words = error_description(d.code);
  if (d.position) words += ", a " + std::to_string(*d.position) + " m";
  if (!d.detail.empty()) words += ": " + d.detail;
  return words;
}

std::string diagnostic_message(const Diagnostic& d) {
  std::string s = kind_of(d) + ": " + diagnostic_words(d);
  if (!d.name.empty()) s += " [" + d.name + "]";
  return s;
}

namespace {

std::string place(const Diagnostic& d) {
  if (d.file.empty()) return "scengen";
  std::string s = d.file;
  if (d.at.line > 0) s += ":" + std::to_string(d.at.line);
  if (d.at.line > 0 && d.at.column > 0) s += ":" + std::to_string(d.at.column);
  return s;
}

// gcc's default colours: every start is followed by "erase to the end of
// the line", as gcc does, so that a line that wraps keeps no colour.
constexpr const char* kBold = "\033[01m\033[K";
constexpr const char* kReset = "\033[m\033[K";

const char* colour_of(Severity s) {
  switch (s) {
    case Severity::kError:
      return "\033[01;31m\033[K";
    case Severity::kWarning:
      return "\033[01;35m\033[K";
    case Severity::kNote:
      return "\033[01;36m\033[K";
  }
  return "";
}

// Line `line` (from 1) of `text`, without its line end; nullopt past the end.
// Lines end as the item reader ends them: at CR LF, a lone CR or a lone LF.
std::optional<std::string_view> line_of(std::string_view text, int line) {
  size_t start = 0;
  for (int n = 1; n < line; ++n) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return std::nullopt;
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  if (start == text.size() && line > 1) return std::nullopt;
  const size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A byte of the text as the excerpt shows it: control bytes, which a
// terminal would act on or show as nothing, become blanks; a tab stays.
char shown_byte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t') || b == 0x7F ? ' ' : c;
}

// "   12 | pendenze,  8650 , 8" and under it "      | ^~~~~~~~": the caret at
// the item's first byte and a tilde under each byte after it. Tabs before
// the item are kept, so the caret lines up however the terminal sets them;
// other bytes become blanks, except the continuation bytes of UTF-8, which
// take no column. In colour the item and its mark take the diagnostic's
// colour.
std::string source_excerpt(const Diagnostic& d, const RenderOptions& o, std::string_view line) {
  // The line number right-aligned in at least five columns, and the bar
  // under its bar.
  const std::string number = std::to_string(d.at.line);
  const size_t width = std::max<size_t>(number.size(), 4) + 1;
  const size_t first = std::min(static_cast<size_t>(d.at.column - 1), line.size());
  const size_t last = std::min(first + static_cast<size_t>(std::max(d.at.length, 1)), line.size());
  std::string shown;
  std::string under;
  for (size_t i = 0; i < line.size(); ++i) {
    if (o.colour && i == first) shown += colour_of(d.severity);
    shown += shown_byte(line[i]);
    if (o.colour && i >= first && i + 1 == last) shown += kReset;
    if (i < first && !is_continuation(line[i])) under += line[i] == '\t' ? '\t' : ' ';
  }
  std::string mark = "^";
  for (size_t i = first + 1; i < last; ++i) {
    if (!is_continuation(line[i])) mark += '~';
  }
  if (o.colour) mark = colour_of(d.severity) + mark + kReset;
  return std::string(width - number.size(), ' ') + number + " | " + shown + "\n" +
         std::string(width, ' ') + " | " + under + mark + "\n";
}

// The first line of a diagnostic. In colour, as gcc has it: the place in
// bold, the severity with its code in the severity's colour, the message
// plain and the warning's name in its brackets in the colour again.
std::string headline(const Diagnostic& d, const RenderOptions& o) {
  if (!o.colour) return format_diagnostic(d) + "\n";
  const char* colour = colour_of(d.severity);
  std::string s = kBold + place(d) + ":" + kReset + " " + colour + kind_of(d) + ": " + kReset +
                  diagnostic_words(d);
  if (!d.name.empty()) s += std::string(" [") + colour + d.name + kReset + "]";
  return s + "\n";
}

// `parent`: the diagnostic that holds `d`, when `d` is a note. A note at its
// parent's very spot does not show the line again.
std::string render_one(const Diagnostic& d, const RenderOptions& o,
                       const SourceTextsByName& sources, const Diagnostic* parent) {
  std::string s = headline(d, o);
  if (!o.source_lines || d.at.line <= 0 || d.at.column <= 0) return s;
  if (parent && parent->file == d.file && parent->at == d.at) return s;
  const auto text = sources.find(d.file);
  if (text == sources.end()) return s;
  const std::optional<std::string_view> line = line_of(text->second, d.at.line);
  return line ? s + source_excerpt(d, o, *line) : s;
}

}  // namespace

std::string format_diagnostic(const Diagnostic& d) {
  return place(d) + ": " + diagnostic_message(d);
}

std::string render_diagnostic(const Diagnostic& d, const RenderOptions& options,
                              const SourceTextsByName& sources) {
  std::string s = render_one(d, options, sources, nullptr);
  for (const Diagnostic& note : d.notes) s += render_one(note, options, sources, &d);
  return s;
}

}  // namespace scengen
