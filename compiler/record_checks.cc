/*
 * Warning checks run while records are read. Each looks at one value or record, and when it finds
 * something accepted but stored or drawn otherwise than written, it calls ctx.warn at the record's
 * or value's spot with a message that works out the stored result. None changes the record's
 * values. check_curve and check_name also keep state in ctx.warned between calls: the farthest
 * curve end seen, and the quiet_line set after a warning about a name.
 */
#include "compiler/record_checks.h"

#include <string>

#include "compiler/cell_holders.h"

namespace scengen {
namespace {

std::string with_unit(const RunKind& kind, int64_t v) { return std::to_string(v) + kind.unit; }

std::string cell_word(int64_t c) { return "cella " + std::to_string(c); }

}  // namespace

// Silent when the record's cell lies past the cursor, or when the first record of the kind falls
// on no cell. Otherwise there are three cases: no cell, the same cell as the previous record, or a
// cell already written. Example: cursor 10, previous 60, value 80, and a record in cell 10 gives
// the same-cell warning ending "la cella 10 prende comunque 60… e 80 vale dalla cella 11", with
// the kind's unit after each number.
void check_run_order(ParseContext& ctx, const RunKind& kind, int32_t p, int64_t cursor,
                     int32_t previous, int32_t value, bool* seen) {
  // seen is set on every call, so only the very first record of a kind is excused a cell of 0 or
  // less.
  const bool first = !*seen;
  *seen = true;
  const int64_t n = run_cell(p);
  if (n > cursor || (n <= 0 && first)) return;
  const std::string record = std::string(kind.what) + " a " + std::to_string(p) + " m";
  if (n <= 0) {
    ctx.warn(Warning::kFillOrder, ctx.record_at,
             record + " non scrive nessuna cella: " + with_unit(kind, value) +
                 " prende il posto di " + with_unit(kind, previous) + " dalla " +
                 cell_word(cursor));
    return;
  }
  const std::string rest = ", così la " + cell_word(cursor) + " prende comunque " +
                           with_unit(kind, previous) + " e " + with_unit(kind, value) +
                           " vale dalla " + cell_word(cursor + 1);
  if (n == cursor) {
    ctx.warn(Warning::kFillOrder, ctx.record_at,
             record + " cade nella stessa cella (" + std::to_string(n) + ") del record precedente" +
                 rest);
  } else {
    ctx.warn(Warning::kFillOrder, ctx.record_at,
             record + " fuori ordine: le celle fino alla " + std::to_string(cursor - 1) +
                 " sono già scritte" + rest);
  }
}

void check_gradient_value(ParseContext& ctx, int32_t g) {
  if (g >= -100 && g <= 155) return;
  // The stored value wraps as a byte offset by 100: 160 becomes 260, stored as 4, read as -96;
  // -101 becomes -1, stored as 255, read as 155.
  const int stored = static_cast<uint8_t>(int64_t{g} + 100) - 100;
  ctx.warn(Warning::kValueChanged, ctx.value_at[1],
           "la pendenza " + std::to_string(g) +
               " per mille non sta nel byte della cella (da -100 a 155): è registrata come " +
               std::to_string(stored));
}

void check_speed_value(ParseContext& ctx, int32_t v) {
  // Rounds to the nearest unit of 5 km/h: 63 gives 12.6, so 13 units and a warning for 65; 60
  // gives exactly 12 units and no warning.
  const int64_t units = round_even(static_cast<double>(v) / 5);
  // Outside 0..255 units the speed does not fit at all: a failure of its own.
  if (units < 0 || units > 255 || units * 5 == v) return;
  ctx.warn(Warning::kValueChanged, ctx.value_at[1],
           "la velocità " + std::to_string(v) + " km/h è registrata come " +
               std::to_string(units * 5) + " km/h: le celle la tengono in unità di 5 km/h");
}

void check_adhesion_value(ParseContext& ctx, int32_t a) {
  // The byte cast wraps out-of-range values modulo 256: 300 is stored as 44, and -1 as 255.
  if (a >= 0 && a <= 255) return;
  ctx.warn(Warning::kValueChanged, ctx.value_at[1],
           "l'aderenza " + std::to_string(a) +
               " non sta nel byte della cella (da 0 a 255): è registrata come " +
               std::to_string(static_cast<uint8_t>(a)));
}

void check_signal_digits(ParseContext& ctx, const SignalRecord& s) {
  // Each d goes into the units of its word, behind an s worth ten; dx into
  // the aspects, behind an sx worth three.
  struct Digit {
    const char* name;
    int32_t value;
    int32_t limit;
    const char* partner;
    int32_t partner_value;
    int32_t base;
    size_t index;  // among the record's values
  };
  // index is the value's place in the record, so the warning points at the digit itself; limit is
  // the largest digit below the base.
  const Digit digits[] = {
      {"dx", s.dx, 2, "sx", s.sx, 3, 6},
      {"d1", s.d1, 9, "s1", s.s1, 10, 7},
      {"d2", s.d2, 9, "s2", s.s2, 10, 8},
      {"d3", s.d3, 9, "s3", s.s3, 10, 9},
  };
  for (const Digit& d : digits) {
    if (d.value >= 0 && d.value <= d.limit) continue;
    // Example: s1 3 and d1 12 pack to 3 × 10 + 12 = 42, read back as s1 4 and d1 2.
    const int64_t packed = int64_t{d.partner_value} * d.base + d.value;
    // Read back: the partner is the packed value's quotient, the digit its
    // remainder.
    int64_t partner = packed / d.base;
    int64_t digit = packed % d.base;
    // C++ truncates the quotient toward zero, so a negative remainder is moved up by one base and
    // the partner down by one: sx 0 and dx -1 pack to -1, read back as sx -1 and dx 2.
    if (digit < 0) {
      digit += d.base;
      --partner;
    }
    ctx.warn(Warning::kValueChanged, ctx.value_at[d.index],
             std::string(d.name) + " vale " + std::to_string(d.value) + ", oltre " +
                 std::to_string(d.limit) + ": con " + d.partner + " (" +
                 std::to_string(d.partner_value) + " × " + std::to_string(d.base) + " + " +
                 std::to_string(d.value) + " = " + std::to_string(packed) + ") si legge come " +
                 d.partner + " " + std::to_string(partner) + " e " + d.name + " " +
                 std::to_string(digit));
  }
}

void check_past_route_end(ParseContext& ctx, int32_t p) {
  // The route length is the general item's number_2; a record exactly at that length passes.
  const int32_t length = ctx.model.items[kGeneralItem].number_2;
  if (p <= length) return;
  ctx.warn(Warning::kPastRouteEnd, ctx.record_at,
           "il record a " + std::to_string(p) + " m è oltre la fine del percorso (" +
               std::to_string(length) + " m): è accettato, ma nessun treno ci arriva");
}

void check_curve(ParseContext& ctx, int64_t s, int64_t d, int64_t cursor) {
  WarningState& w = ctx.warned;
  // curve_end keeps the farthest s + d over all curves so far and grows before the test, which
  // uses the value from before this curve; a negative previous end gives no warning.
  const int64_t previous_end = w.curve_end;
  if (s + d > w.curve_end) w.curve_end = s + d;
  // Metres s + 1 to s + d curve; those up to cursor - 1 are drawn already.
  if (previous_end < 0 || s + 1 >= cursor) return;
  const std::string curve = "la curva da " + std::to_string(s) + " a " + std::to_string(s + d) +
                            " m comincia prima della fine della curva precedente, al metro " +
                            std::to_string(cursor - 1);
  // Example: cursor 101, so metres up to 100 are drawn. A curve with s 90 and d 30 covers 91 to
  // 120 and loses its first 100 - 90 = 10 m, while s 90 with d 8 ends at 98, below 101, and is
  // lost whole.
  if (s + d < cursor) {
    ctx.warn(Warning::kCurveOverlap, ctx.record_at,
             curve + ": non è disegnata affatto (" + std::to_string(d) + " m persi)");
  } else {
    ctx.warn(Warning::kCurveOverlap, ctx.record_at,
             curve + ": i suoi primi " + std::to_string(cursor - 1 - s) + " m non sono disegnati");
  }
}

void check_name(ParseContext& ctx, const char* what) {
  const std::string& name = ctx.field_text;
  const SourceSpot at = ctx.reader.spot();
  // A name that is the next record's keyword, followed by that record's
  // values, or a header: a field before it is missing.
  bool keyword = contains(name, "[") && contains(name, "]");
  if (!keyword && match_keywords(ctx.block, name) != 0) {
    // The lookahead reads from a copy of the reader, so the record's own reading does not move; a
    // keyword counts only when a number follows it, as the next record's first value would.
    ItemReader ahead = ctx.reader;
    std::string next;
    keyword = ahead.read_text(&next) && looks_like_number(next);
  }
  if (keyword) {
    ctx.warn(Warning::kNameIsKeyword, at,
             std::string(what) + " è " + in_quotes(name) +
                 ": forse al record manca un campo, e ciò che segue è letto al suo posto");
    // The rest of the record read as the name belongs to this warning.
    ctx.warned.quiet_line = at.line;
    return;
  }
  const std::string_view rest = ctx.reader.rest_of_line();
  // Only when the item ended at a comma with more than blanks after it on the line; whole puts the
  // comma back between the name and that rest and drops trailing blanks.
  if (ctx.reader.text_ended_at_comma() && rest.find_first_not_of(" \t") != std::string::npos) {
    std::string whole = name + "," + std::string(rest);
    whole.erase(whole.find_last_not_of(" \t") + 1);
    const size_t index = ctx.warn(Warning::kCutAtComma, at,
                                  std::string(what) + " " + in_quotes(name) +
                                      " finisce alla virgola: il resto della riga è letto come "
                                      "altri elementi");
    ctx.warned.quiet_line = at.line;
    // The quoting hint is given only when the joined text holds no double quote.
    if (whole.find('"') == std::string::npos) {
      Diagnostic& d = ctx.model.diagnostics[index];
      add_note(d, at, "tra virgolette il testo resta intero: \"" + whole + "\"");
    }
  }
  // A quoted item starts one byte after its spot.
  const int skip = at.length > static_cast<int>(name.size()) ? 1 : 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b != '\t' && b < 0x80) continue;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string byte = b == '\t' ? std::string("una tabulazione")
                                       : std::string("il byte 0x") + kHex[b >> 4] + kHex[b & 15] +
                                             ", fuori dall'ASCII a 7 bit,";
    ctx.warn(Warning::kNonAscii, {at.line, at.column + skip + static_cast<int>(i), 1},
             std::string(what) + " contiene " + byte + " ed è scritto così com'è");
    // Only the first tab or byte at or above 0x80 is reported; a byte 0xE8, for example, is
    // written as "il byte 0xE8".
    break;
  }
}

void check_stop_cell(ParseContext& ctx, int64_t cell, int32_t station, const std::string& name) {
  // cell must be a valid index into ctx.model.cells; a free cell needs no warning.
  if (is_free(ctx.model.cells[static_cast<size_t>(cell)])) return;
  const size_t index =
      ctx.warn(Warning::kStopOverObject, ctx.record_at,
               "la fermata della stazione " + std::to_string(station) + " " + in_quotes(name) +
                   " va nella " + cell_word(cell) + " e cancella " +
                   describe_cell(ctx.model, cell) + " che vi stava");
  const CellHolder holder = holder_of(ctx.model, cell);
  // When a record put the old content there, a note points at that record, and its file is set
  // from the holder's text, which may be the other text than the one being read.
  if (holder.by == CellHolder::kRecord) {
    Diagnostic& d = ctx.model.diagnostics[index];
    add_note(d, holder.at, "questo record ve l'ha messo");
    d.notes.back().file = ctx.model.text_names[holder.text];
  }
}

}  // namespace scengen
