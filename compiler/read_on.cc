/*
 * Feeds the diagnostics-only second reading. read_on_start is called while the compile's
 * ParseContext still holds the texts: it works out, for each text, the last line the compile read,
 * and takes the texts out. read_on then parses those texts into a scratch TrackModel and copies
 * into the real model only the diagnostics found past those lines. The two calls must come in that
 * order, with the ReadOnStart passed from one to the other, and the real model gains nothing but
 * diagnostics.
 */
#include "compiler/read_on.h"

#include <utility>

#include "compiler/warnings.h"

namespace scengen {
namespace {

constexpr size_t kLine = static_cast<size_t>(SourceKind::kLineText);
constexpr size_t kTrain = static_cast<size_t>(SourceKind::kTrainText);

// Example: (5, "linea.txt") gives "non compilato: la lettura si è fermata alla riga 5 di
// linea.txt", while a line of 0 or less gives "alla fine".
std::string stopped_note(int line, const std::string& elsewhere) {
  std::string where = line > 0 ? "alla riga " + std::to_string(line) : "alla fine";
  if (!elsewhere.empty()) where += " di " + elsewhere;
  return "non compilato: la lettura si è fermata " + where;
}

}  // namespace

std::optional<ReadOnStart> read_on_start(ParseContext& ctx, ParseOutcome outcome) {
  if (!ctx.opened[kLine]) return std::nullopt;  // no line text: no cells to read into
  ReadOnStart s;
  // Only a positive stop line counts; otherwise from stays -1 and this text adds nothing.
  if (ctx.stopped_at[kLine] > 0) s.from[kLine] = ctx.stopped_at[kLine];
  if (ctx.opened[kTrain]) {
    if (ctx.stopped_at[kTrain] > 0) s.from[kTrain] = ctx.stopped_at[kTrain];
  } else if (outcome != ParseOutcome::kRead) {
    s.from[kTrain] = 0;  // the line text stopped: none of the train text was read
  }
  // With neither text stopped partway, there is nothing past a stop to report, so no second
  // reading.
  if (s.from[kLine] < 0 && s.from[kTrain] < 0) return std::nullopt;

  if (ctx.opened[kTrain]) {
    // The line text is moved out of line_contents, while contents is copied, as noted.
    s.line_text = std::move(ctx.line_contents);
    s.train_text = ctx.contents;  // a copy: the reader still looks at it
  } else {
    s.line_text = ctx.contents;
    // The train text was never opened, so it is read from the sources here; if it is absent or the
    // read fails, train_text stays nullopt.
    std::string text, err;
    if (ctx.texts.exists(SourceKind::kTrainText) &&
        ctx.texts.read(SourceKind::kTrainText, &text, &err)) {
      s.train_text = std::move(text);
    }
  }
  const std::string& line_name = ctx.model.text_names[kLine];
  s.note[kLine] = stopped_note(s.from[kLine], "");
  // A train text the compile did not stop in gets the line text's stop, named by its file, because
  // that stop kept it from being read: a line stop at 5 gives "alla riga 5 di linea.txt".
  s.note[kTrain] = s.from[kTrain] > 0 ? stopped_note(s.from[kTrain], "")
                                      : stopped_note(ctx.stopped_at[kLine], line_name);
  return s;
}

void read_on(TrackModel& model, ReadOnStart start, ParseOutcome (*read_texts)(ParseContext&)) {
  // Everything the scratch reading builds other than its diagnostics is dropped when this function
  // returns.
  TrackModel scratch;
  scratch.plan_enabled = 0;  // no plan: its 18 MB on the longest line
  scratch.scenario_name = model.scenario_name;
  scratch.train_code = model.train_code;
  scratch.warnings_enabled = model.warnings_enabled;
  scratch.text_names = model.text_names;
  MemorySourceTexts texts(std::move(start.line_text), std::move(start.train_text),
                          model.text_names[kLine], model.text_names[kTrain]);
  ParseContext ctx(scratch, texts);
  ctx.reading_on = true;
  ctx.plan_was_on = model.plan_enabled != 0;
  // The outcome is ignored: only the scratch model's diagnostics are used.
  read_texts(ctx);

  std::array<int, 2> errors{};
  for (Diagnostic& d : scratch.diagnostics) {
    // A diagnostic whose file is neither text name falls to kTrain, and is then dropped by the
    // name test below.
    const size_t text = d.file == model.text_names[kLine] ? kLine : kTrain;
    if (d.file != model.text_names[text] || start.from[text] < 0 || d.at.line <= start.from[text]) {
      continue;  // read by the compile too, or with no place in a text
    }
    if (d.severity == Severity::kError && ++errors[text] > model.max_errors &&
        model.max_errors > 0) {
      continue;
    }
    add_note(d, {}, start.note[text]);
    d.after_stop = true;
    model.diagnostics.push_back(std::move(d));
  }
  for (size_t text : {kLine, kTrain}) {
    // Continuing that example, more = 4 - 2 = 2 gives "altri 2 errori", and exactly one takes the
    // singular wording; max_errors 0 means no limit and no summary.
    const int more = errors[text] - model.max_errors;
    if (model.max_errors <= 0 || more <= 0) continue;
    Diagnostic d;
    d.severity = Severity::kNote;
    d.file = model.text_names[text];
    d.detail = (more == 1 ? std::string("un altro errore non è mostrato")
                          : "altri " + std::to_string(more) + " errori non sono mostrati") +
               ": al più " + std::to_string(model.max_errors) +
               " dopo l'errore che ha fermato la compilazione (--max-errors)";
    d.after_stop = true;
    model.diagnostics.push_back(std::move(d));
  }
}

}  // namespace scengen
