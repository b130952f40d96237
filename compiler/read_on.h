#pragma once

// The reading on after an error that stops the compile. The compile itself
// stays as it is: where an error stops the reading, the model keeps what it
// holds. Then, for the diagnostics only, the texts are read again in a
// scratch model without the plan, where every error is recorded, its record
// passed over and the reading goes on at the next line; what that reading
// finds past the place where the compile stopped is added to the model's
// diagnostics, each with a note that it was not compiled.

#include <array>
#include <optional>
#include <string>

#include "compiler/parse_context.h"
#include "compiler/track_model.h"

namespace scengen {

struct ReadOnStart {
  // The texts as the compile found them; nullopt where one did not exist.
  std::optional<std::string> line_text, train_text;
  // For each text (indexed by SourceKind), the last line the compile read:
  // what is found after it is new. 0: the compile read none of the text;
  // -1: it read all of it, and there is nothing to add.
  std::array<int, 2> from{-1, -1};
  // The note each text's new diagnostics get.
  std::array<std::string, 2> note;
};

// After the compile's reading of the texts ended with `outcome`: where to
// read on, and the texts to read, taken before the failure handler deletes
// them; nullopt when the compile read both texts to their end.
std::optional<ReadOnStart> read_on_start(ParseContext& ctx, ParseOutcome outcome);

// Reads on from `start` with `read_texts` and adds what it finds to the
// model's diagnostics: every warning, and at most model.max_errors errors a
// text (0: all of them) with a note saying how many more.
void read_on(TrackModel& model, ReadOnStart start, ParseOutcome (*read_texts)(ParseContext&));

}  // namespace scengen
