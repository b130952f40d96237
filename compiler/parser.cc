#include "compiler/parser.h"

#include "compiler/error_codes.h"
#include "compiler/line_text_reader.h"
#include "compiler/parse_context.h"
#include "compiler/train_text_reader.h"

namespace scengen {

void memorizza_dati(TrackModel& model, SourceTexts& texts) {
  ParseContext ctx(model, texts);
  model.text_names = {texts.name(SourceKind::kLineText), texts.name(SourceKind::kTrainText)};
  model.items[kBackgroundItem].text = model.scenario_name;
  model.items[kRepetitionItem].text = model.train_code;

  ParseOutcome outcome = read_line_text(ctx);
  if (outcome == ParseOutcome::kRead) outcome = read_train_text(ctx);
  if (outcome == ParseOutcome::kFailed) {
    // The failure handler: both texts go, wherever the parse stood, and the
    // position of an earlier error stays as it was.
    texts.remove(SourceKind::kLineText);
    texts.remove(SourceKind::kTrainText);
    Diagnostic& d =
        record_error(model, errors::kRunTimeFailure, {}, ctx.file, ctx.failure_at, ctx.failure);
    ctx.note_unread(d, /*text_only=*/false);
  }
}

}  // namespace scengen
