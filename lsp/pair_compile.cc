#include "lsp/pair_compile.h"

#include "compiler/source_texts.h"
#include "compiler/track_model.h"
#include "output/compile.h"
#include "output/compiled_outputs.h"
#include "output/error_report.h"

namespace scengen {
namespace {

// Why a text is not compiled, as an error at its start (or at its first
// NUL byte); nullopt when it is.
std::optional<Diagnostic> refusal(const PairText& text) {
  if (!text.bytes) return std::nullopt;
  const std::string& bytes = *text.bytes;
  Diagnostic d;
  d.severity = Severity::kError;
  d.file = text.name;
  d.at = {1, 1, 0};
  if (bytes.size() > kMaxTextBytes) {
    d.detail = "testo di " + std::to_string(bytes.size()) + " byte: l'editor ne controlla al più " +
               std::to_string(kMaxTextBytes) + "; compilalo con scengen compile";
    return d;
  }
  const size_t nul = bytes.find('\0');
  if (nul == std::string::npos) return std::nullopt;
  int line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < nul; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= nul || bytes[i + 1] != '\n'))) {
      ++line;
      line_start = i + 1;
    }
  }
  d.at = {line, static_cast<int>(nul - line_start + 1), 1};
  d.detail = "byte nullo: non è un testo, non è compilato";
  return d;
}

}  // namespace

PairDiagnostics compile_pair(const Pair& pair) {
  PairDiagnostics result;
  const std::optional<Diagnostic> line_refused = refusal(pair.line);
  const std::optional<Diagnostic> train_refused = refusal(pair.train);
  if (line_refused) result.of_text[0].push_back(*line_refused);
  if (train_refused) result.of_text[1].push_back(*train_refused);
  if (line_refused || train_refused) return result;

  TrackModel model;
  model.scenario_name = pair.scenario_name;
  model.train_code = pair.train_code;
  // A line text without its train text is compiled alone: what the
  // compile says of the missing text goes under a name of its own, and
  // nowhere.
  const std::string train_name = pair.train.bytes ? pair.train.name : "(no train text)";
  MemorySourceTexts texts(pair.line.bytes, pair.train.bytes, pair.line.name, train_name);
  NoOutputs outputs;
  const int32_t j = 1;
  const CompileResult compiled = memorizza_percorso(j, model, texts, outputs);

  for (Diagnostic& d : model.diagnostics) {
    if (d.file == pair.train.name && pair.train.bytes) {
      result.of_text[1].push_back(std::move(d));
    } else if (d.file == pair.line.name && !pair.line_stand_in) {
      result.of_text[0].push_back(std::move(d));
    } else if (d.file.empty()) {
      // No place in either text: the compile's own, shown at the start of
      // the line text, or of the train text when the line text is a
      // stand-in.
      const int text = pair.line_stand_in ? 1 : 0;
      d.file = text == 0 ? pair.line.name : pair.train.name;
      result.of_text[text].push_back(std::move(d));
    }
  }
  if (compiled.end == CompileEnd::kFatal) {
    // The final check that stops the run: " Errore n. 1250", with notes on
    // what held the field.
    const int text = pair.line_stand_in ? 1 : 0;
    Diagnostic d;
    d.file = text == 0 ? pair.line.name : pair.train.name;
    d.detail =
        errore_message(compiled.fatal).substr(1) + ": il controllo finale ferma la compilazione";
    d.notes = compiled.fatal_notes;
    result.of_text[text].push_back(std::move(d));
  }
  return result;
}

}  // namespace scengen
