#pragma once

// The warnings about a record's values and what becomes of them: runs out
// of order, values kept in their low bits or rounded, records past the
// route's end, curves drawn in part, names cut at a comma or holding odd
// bytes or a keyword, and station stops over other objects. The parser
// calls them only with warnings on; they change nothing but the
// diagnostics.

#include <cstdint>

#include "compiler/parse_context.h"
#include "compiler/signals.h"

namespace scengen {

// A run of gradient, line speed or adhesion, as a warning names it.
struct RunKind {
  const char* what;  // "pendenza"
  const char* unit;  // " per mille", or "" for none
};
inline constexpr RunKind kGradientRun{"pendenza", " per mille"};
inline constexpr RunKind kSpeedRun{"velocità", " km/h"};
inline constexpr RunKind kAdhesionRun{"aderenza", ""};

// A run record at p is about to fill from *cursor to the cell of p: out of
// order, or in the cell of the one before, the cursor moves on regardless.
// `previous` is the value the cells being filled get, `value` the record's;
// *seen says whether a record of the kind came before, and is set.
void check_run_order(ParseContext& ctx, const RunKind& kind, int32_t p, int64_t cursor,
                     int32_t previous, int32_t value, bool* seen);

// Values that the cells keep otherwise than written.
void check_gradient_value(ParseContext& ctx, int32_t g);  // the second value read
void check_speed_value(ParseContext& ctx, int32_t v);     // the second value read
void check_adhesion_value(ParseContext& ctx, int32_t a);  // the second value read
void check_signal_digits(ParseContext& ctx, const SignalRecord& s);

// A record accepted at p beyond the route's length.
void check_past_route_end(ParseContext& ctx, int32_t p);

// A curve record (s, d) about to be drawn from metre `cursor` on.
void check_curve(ParseContext& ctx, int64_t s, int64_t d, int64_t cursor);

// The text item just read into field_text is `what` ("il cartello", "il nome
// della stazione"): cut at a comma, holding bytes that are not plain ASCII,
// or being a keyword because a field before it is missing.
void check_name(ParseContext& ctx, const char* what);

// A station's stop is about to be written into cell `cell`, whatever it
// holds.
void check_stop_cell(ParseContext& ctx, int64_t cell, int32_t station, const std::string& name);

}  // namespace scengen
