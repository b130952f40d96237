#include "compiler/line_text_reader.h"

#include <string>
#include <tuple>

#include "compiler/chainage_order.h"
#include "compiler/error_codes.h"
#include "compiler/keyword_checks.h"
#include "compiler/mountains.h"
#include "compiler/record_checks.h"
#include "compiler/speed_indicators.h"
#include "compiler/track_plan.h"

namespace scengen {
namespace {

// One record of the general block, which runs from the item after
// "[generale]" to the first item in square brackets that does not begin with
// a hyphen (consumed): *end is set at that item, or at the text's end. Only
// here are the route length, the chainage changes, the backgrounds and the
// signal repetition recognised. The route length is tested in any case, the
// others on exact lower-case letters.
ParseOutcome read_general_record(ParseContext& ctx, bool* end) {
  TrackModel& m = ctx.model;
  std::string& field = ctx.field_text;
  *end = true;
  if (ctx.reader.eof()) return ParseOutcome::kRead;
  if (!ctx.read_field()) return ctx.fail_read();
  if (ctx.reader.eof()) {
    if (ctx.warnings()) warn_last_item(ctx);
    return ParseOutcome::kRead;
  }
  *end = false;
  ctx.record = nullptr;
  // Up to ten comment items in a row, with no end-of-file test between.
  ctx.warned.comments = 0;
  ctx.warned.comments_numbers = true;
  for (int n = 0; n < 10; ++n) {
    if (!contains(field, "-")) continue;
    if (ctx.warnings()) note_comment(ctx);
    if (!ctx.read_field()) return ctx.fail_read();
  }
  ctx.record_at = ctx.reader.spot();
  ctx.warned.third_comment = contains(field, "-");
  ctx.keyword_mask = match_keywords(KeywordBlock::kGeneral, field);
  if (ctx.warnings()) check_keyword(ctx);
  const uint32_t mask = ctx.keyword_mask;

  if (mask & keyword::kRouteLength) {
    ctx.begin_record(records::kRouteLength);
    Item& general = m.items[kGeneralItem];
    if (!ctx.reader.read_long(&general.number_2)) return ctx.fail_read();
    if (general.number_2 > kMaxRouteLength) return ctx.stop(errors::kRouteTooLong, {});
    if (general.number_2 < 0) return ctx.stop(errors::kNegativeRouteLength, {});
    size_model(m, general.number_2);
  }
  // "tre" goes to item 81 and "uno" to 83: the order the simulator keeps.
  for (int n = 0; n < 3; ++n) {
    if (mask & (keyword::kChainageThree << n)) {
      ctx.begin_record(n == 0   ? records::kChainageThree
                       : n == 1 ? records::kChainageTwo
                                : records::kChainageOne);
      Item& change = m.items[kChainageItemFirst + n];
      if (!ctx.read_longs({&change.number_1, &change.number_2, &change.number_3})) {
        return ctx.fail_read();
      }
      ctx.chainage_records.push_back(
          {change.number_1, change.number_2, change.number_3, ctx.record_at});
    }
  }
  // Background "due" goes to number_3 and "tre" to number_2.
  Item& background = m.items[kBackgroundItem];
  for (auto [bit, record, target] :
       {std::tuple{keyword::kBackgroundOne, &records::kBackgroundOne, &background.number_1},
        std::tuple{keyword::kBackgroundTwo, &records::kBackgroundTwo, &background.number_3},
        std::tuple{keyword::kBackgroundThree, &records::kBackgroundThree, &background.number_2}}) {
    if (!(mask & bit)) continue;
    ctx.begin_record(*record);
    if (!ctx.reader.read_long(target)) return ctx.fail_read();
  }
  if (mask & keyword::kRepetition) {
    ctx.begin_record(records::kRepetition);
    Item& repetition = m.items[kRepetitionItem];
    if (!ctx.read_longs({&repetition.number_1, &repetition.number_2})) return ctx.fail_read();
    if (repetition.number_1 % 50 != 0) return ctx.stop(errors::kRepetitionFirstNotOn50, {});
    if (repetition.number_2 % 50 != 0) return ctx.stop(errors::kRepetitionSecondNotOn50, {});
    if (contains(field, "4")) {
      repetition.number_3 = 4;
    } else if (contains(field, "9")) {
      repetition.number_3 = 9;
    } else {
      return ctx.stop(errors::kRepetitionWithout4Or9, {});
    }
    if (repetition.number_2 == 0) repetition.number_3 = 0;  // repetition switched off
  }

  const size_t first = field.find_first_not_of(" \t");
  const bool hyphen_first = first != std::string::npos && field[first] == '-';
  *end = !hyphen_first && contains(field, "[") && contains(field, "]");
  return ParseOutcome::kRead;
}

// The general block, record by record; reading on after a stop, a record in
// error is passed over.
ParseOutcome read_general_block(ParseContext& ctx) {
  ctx.block = KeywordBlock::kGeneral;
  while (true) {
    bool end = false;
    if (ParseOutcome o = read_general_record(ctx, &end); o != ParseOutcome::kRead) {
      if (!ctx.reading_on) return o;
      ctx.pass_over(o);
      continue;
    }
    if (end) return ParseOutcome::kRead;
  }
}

// Per mille into the cell's byte: + 100, the low 8 bits.
uint8_t gradient_byte(int32_t g) { return static_cast<uint8_t>(int64_t{g} + 100); }

// Gradient record at p: the cells from the cursor up to the one before
// round(p / 50) get the previous record's gradient. The cell at the cursor is
// written even when the cursor is there already, so two records in one cell
// move the cursor by one.
ParseOutcome fill_gradient(ParseContext& ctx, int32_t p, int32_t g) {
  if (ctx.warnings()) {
    check_gradient_value(ctx, g);
    check_run_order(ctx, kGradientRun, p, ctx.gradient_cursor, ctx.previous_gradient, g,
                    &ctx.warned.gradient_seen);
  }
  const int64_t n = run_cell(p);
  if (n > 0 && !fill_run(ctx.model, &Cell::gradient, gradient_byte(ctx.previous_gradient),
                         &ctx.gradient_cursor, n)) {
    return ctx.stop(errors::kFillPastLastCell, p);
  }
  ctx.previous_gradient = g;
  ctx.last_gradient_position = p;
  ctx.last_gradient_at = ctx.record_at;
  return ParseOutcome::kRead;
}

ParseOutcome place_caption(ParseContext& ctx, int32_t p) {
  TrackModel& m = ctx.model;
  const int64_t c = point_cell(p);
  if (c < 0) return ctx.stop(errors::kBeforeFirstCell, p);
  if (!has_cell(m, c)) return ctx.stop(errors::kBeyondLastCell, p);
  Cell& cell = m.cells[static_cast<size_t>(c)];
  if (!is_free(cell)) return ctx.stop(errors::kCaptionCellTaken, p, {}, c);
  // Slots 80 down to 0: the 81st caption takes item 0, an 82nd has none.
  if (ctx.caption_slot < 0) return ctx.stop(errors::kTooManyCaptions, p);
  if (!ctx.store_text(&m.items[static_cast<size_t>(ctx.caption_slot)].text)) {
    return ParseOutcome::kFailed;
  }
  cell.kind = kCaption;
  cell.value_a = static_cast<int16_t>(ctx.caption_slot);
  ctx.hold(c);
  --ctx.caption_slot;
  return ParseOutcome::kRead;
}

// One positioned record: every test is made on the same keyword item, in
// this order, any case. Returns kRead to go on; `leave` is set when a record
// lies beyond the cells (code 15), which ends the line text.
ParseOutcome read_positioned_record(ParseContext& ctx, bool* leave) {
  TrackModel& m = ctx.model;
  const std::string keyword = ctx.field_text;
  const uint32_t mask = ctx.keyword_mask;
  ParseOutcome o = ParseOutcome::kRead;

  if (mask & keyword::kGradient) {
    ctx.begin_record(records::kGradient);
    int32_t p = 0, g = 0;
    if (!ctx.read_record({&p, &g}, leave, &o)) return o;
    if (o = fill_gradient(ctx, p, g); o != ParseOutcome::kRead) return o;
  }
  if ((mask & keyword::kCurve) && m.plan_enabled != 0) {
    ctx.begin_record(records::kCurve);
    int32_t s = 0, d = 0;
    if (!ctx.read_record({&s, &d}, leave, &o)) return o;
    const std::optional<double> k = curvature(keyword);
    if (!k) return ctx.stop(errors::kBadCurve, {});
    if (ctx.warnings()) check_curve(ctx, s, d, ctx.plan_cursor);
    const int32_t code = plan_curve(m, &ctx.plan_cursor, s, d, *k);
    if (code == errors::kBadCurve) return ctx.stop(code, {});
    if (code != 0) return ctx.stop(code, s);
  }
  if (mask & keyword::kMountain) {
    ctx.begin_record(records::kMountain);
    int32_t inizio = 0, fine = 0, tipo = 0;
    if (!ctx.read_record({&inizio, &fine, &tipo}, leave, &o)) return o;
    memo_montagna(m, inizio, fine, tipo);
    if (m.error_code > 0) return ctx.stop(m.error_code, inizio);
  }
  if (mask & keyword::kIndicators) {
    ctx.begin_record(records::kIndicators);
    SpeedIndicatorRecord b;
    if (!ctx.read_record({&b.posizione, &b.vas, &b.vbs, &b.vcs, &b.strisces, &b.vad, &b.vbd, &b.vcd,
                          &b.strisced},
                         leave, &o)) {
      return o;
    }
    std::string failure;
    if (!memo_indicatori_v_max(m, b, &failure)) return ctx.fail(failure);
    if (m.error_code == errors::kIndicatorCellTaken) {
      return ctx.stop(m.error_code, b.posizione, {}, point_cell(b.posizione));
    }
    if (m.error_code > 0) return ctx.stop(m.error_code, b.posizione);
    ctx.hold(point_cell(b.posizione));
  }
  if (mask & keyword::kCaption) {
    // The caption's text item comes before the position check.
    ctx.begin_record(records::kCaption);
    int32_t p = 0;
    if (!ctx.reader.read_long(&p) || !ctx.read_field()) return ctx.fail_read();
    if (ctx.warnings()) check_name(ctx, "il cartello");
    if (!ctx.check_position(p, 100, leave, &o)) return o;
    return place_caption(ctx, p);
  }
  return ParseOutcome::kRead;
}

}  // namespace

ParseOutcome read_line_text(ParseContext& ctx) {
  TrackModel& m = ctx.model;
  if (!ctx.texts.exists(SourceKind::kLineText)) {
    record_error(m, errors::kNoLineText, {}, ctx.texts.name(SourceKind::kLineText));
    return ParseOutcome::kStopped;
  }
  if (!ctx.open(SourceKind::kLineText)) return ParseOutcome::kFailed;

  // Everything before "[generale]" is passed over; the item itself must not
  // be the last one of the text.
  do {
    if (!ctx.read_field()) return ctx.fail_read();
    if (ctx.reader.eof()) {
      ctx.record_at = {};
      return ctx.stop(errors::kNoGeneralSection, {});
    }
  } while (!contains_any_case(ctx.field_text, "[generale]"));

  if (ParseOutcome o = read_general_block(ctx); o != ParseOutcome::kRead) return o;
  // Reading on after a stop, a line without cells has nothing to read the
  // records into: each would only fail for the want of them.
  if (ctx.reading_on && m.cells.empty()) return ParseOutcome::kStopped;

  progressive_ordina(m);
  m.mountain_count = 0;
  ctx.caption_slot = kFirstCaptionSlot;
  ctx.gradient_cursor = 0;
  ctx.plan_cursor = kFirstCurveMetre;
  if (m.plan_enabled != 0) {
    if (m.track_plan.empty()) {
      return ctx.fail("il tracciato non esiste: manca il record \"lunghezza percorso\"");
    }
    plan_start(m);
  }

  // The positioned records, up to the end of the text; a keyword item that
  // is the last item of the text is not acted on.
  ctx.block = KeywordBlock::kPositioned;
  ctx.warned.end_values();
  if (ParseOutcome o = ctx.read_records(read_positioned_record); o != ParseOutcome::kRead) return o;

  ctx.texts.remove(SourceKind::kLineText);

  // The last gradient runs on to last_cell - 3; the last three cells keep 0.
  ctx.record_at = ctx.reader.spot();
  if (!ctx.require_cells()) return ParseOutcome::kFailed;
  if (!fill_run(m, &Cell::gradient, gradient_byte(ctx.previous_gradient), &ctx.gradient_cursor,
                int64_t{m.last_cell} - 2)) {
    Diagnostic& d = record_error(m, errors::kFillPastLastCell, ctx.last_gradient_position, ctx.file,
                                 ctx.last_gradient_at);
    ctx.note_unread(d, /*text_only=*/false);
    return ParseOutcome::kStopped;
  }

  if (m.plan_enabled != 0) plan_end(m, &ctx.plan_cursor);
  return ParseOutcome::kRead;
}

}  // namespace scengen
