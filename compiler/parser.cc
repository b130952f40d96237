#include "compiler/parser.h"

#include "compiler/error_codes.h"
#include "compiler/line_text_reader.h"
#include "compiler/parse_context.h"
#include "compiler/read_on.h"
#include "compiler/train_text_reader.h"

namespace scengen {
namespace {

// The compile reads the train text only when the line text was read to its
// end, or to a record past the cells. Reading on after a stop, it reads it
// whatever became of the line text, as long as there are cells to read it
// into.
ParseOutcome read_texts(ParseContext& ctx) {
  ParseOutcome outcome = read_line_text(ctx);
  if (!ctx.reading_on) {
    if (outcome == ParseOutcome::kRead) outcome = read_train_text(ctx);
    return outcome;
  }
  if (outcome == ParseOutcome::kFailed) ctx.pass_over(outcome);
  if (!ctx.model.cells.empty() && ctx.texts.exists(SourceKind::kTrainText)) {
    if (read_train_text(ctx) == ParseOutcome::kFailed) ctx.pass_over(ParseOutcome::kFailed);
  }
  return ParseOutcome::kRead;
}

}  // namespace

void memorizza_dati(TrackModel& model, SourceTexts& texts) {
  ParseContext ctx(model, texts);
  model.text_names = {texts.name(SourceKind::kLineText), texts.name(SourceKind::kTrainText)};
  model.items[kBackgroundItem].text = model.scenario_name;
  model.items[kRepetitionItem].text = model.train_code;

  const ParseOutcome outcome = read_texts(ctx);
  // Taken before the failure handler deletes the texts.
  std::optional<ReadOnStart> start;
  if (model.explain_enabled) start = read_on_start(ctx, outcome);
  if (outcome == ParseOutcome::kFailed) {
    // The failure handler: both texts go, wherever the parse stood, and the
    // position of an earlier error stays as it was.
    texts.remove(SourceKind::kLineText);
    texts.remove(SourceKind::kTrainText);
    ctx.note_unread(ctx.record_failure(), /*text_only=*/false);
  }
  if (start) read_on(model, std::move(*start), read_texts);
}

}  // namespace scengen
