#pragma once

// The warnings: what a text says that the compiler passes over, or reads
// otherwise than it looks. Each kind has a short stable name, which the
// diagnostic shows in brackets and --no-warn takes to silence it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "compiler/diagnostic.h"
#include "compiler/track_model.h"

namespace scengen {

enum class Warning {
  kUnknownItem,     // an item that matches no keyword
  kWrongBlock,      // a keyword of the other part of the line text
  kKeywordCase,     // a general keyword in other letters than lower case
  kThirdComment,    // a third comment item in a row, read as a keyword
  kLastKeyword,     // the text ends on a keyword, which is not acted on
  kCurveOverlap,    // a curve drawn in part or not at all
  kCurvesIgnored,   // curve records without the plan
  kFillOrder,       // gradient, line speed or adhesion out of order
  kCutAtComma,      // a caption or station name cut at a comma
  kTwoKeywords,     // a keyword item that reads two records
  kHeaderKeyword,   // a header that starts a record
  kNoGeneral,       // a train text without "[generale]"
  kValueChanged,    // a value kept in its low bits or rounded
  kNonAscii,        // a byte outside 7-bit ASCII, or a tab, in a name or caption
  kNameIsKeyword,   // a name or caption that is a keyword: a field is missing
  kStopOverObject,  // a station's stop cell over another object
  kPastRouteEnd,    // a record past the route's end, where no train goes
};

struct WarningKind {
  Warning warning;
  const char* name;     // "parola-sconosciuta"
  const char* summary;  // what it warns of, for the help
};

// Every kind, in the order above.
std::span<const WarningKind> warning_kinds();

const char* warning_name(Warning warning);

// The kind of a name; nullopt for a name that is none.
std::optional<Warning> warning_named(std::string_view name);

// Adds a warning to the model's diagnostics and returns its index there.
size_t add_warning(TrackModel& model, Warning warning, std::string file, SourceSpot at,
                   std::string message);

// A note on a diagnostic, at the same text.
void add_note(Diagnostic& to, SourceSpot at, std::string message);

}  // namespace scengen
