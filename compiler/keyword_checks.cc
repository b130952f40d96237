#include "compiler/keyword_checks.h"

#include <bit>
#include <string>

namespace scengen {
namespace {

bool is_header(std::string_view item) { return contains(item, "[") && contains(item, "]"); }

// "pendenza, curva": the records of the tests the mask holds.
std::string records_of(KeywordBlock block, uint32_t mask) {
  std::string names;
  const std::span<const KeywordTest> tests = keyword_tests(block);
  for (size_t i = 0; i < tests.size(); ++i) {
    if (!(mask & (1u << i))) continue;
    names += (names.empty() ? "" : ", ") + std::string(tests[i].record);
  }
  return names;
}

// What the parser acts on: without the plan the curve keyword is no
// keyword at all.
uint32_t acted_on(const ParseContext& ctx, uint32_t mask) {
  if (ctx.block == KeywordBlock::kPositioned && ctx.model.plan_enabled == 0) mask &= ~2u;
  return mask;
}

std::string folded(int values) {
  if (values == 0) return "";
  if (values == 1) return ", e il valore che segue";
  return ", e " + plural_article(values) + " " + std::to_string(values) + " valori che seguono";
}

// The values after a keyword that is not read belong to it.
void absorb_values(ParseContext& ctx) {
  ctx.warned.absorbing = true;
  ctx.warned.unknown_last_line = ctx.record_at.line;
}

void fold_values(ParseContext& ctx, int values) {
  WarningState& w = ctx.warned;
  w.unknown_values += values;
  ctx.model.diagnostics[*w.unknown].detail = w.unknown_item + folded(w.unknown_values);
}

void warn_unknown(ParseContext& ctx, const std::string& item) {
  WarningState& w = ctx.warned;
  const bool number = looks_like_number(item);
  w.unknown_item = number ? "valore " + in_quotes(item) + " fuori da ogni record: ignorato"
                          : in_quotes(item) + " non è una parola chiave: ignorato";
  w.unknown_values = 0;
  w.unknown = ctx.warn(Warning::kUnknownItem, ctx.record_at, w.unknown_item);
  w.unknown_last_line = ctx.record_at.line;
  if (number) return;
  const std::string nearest = nearest_keyword(ctx.block, item);
  if (!nearest.empty()) {
    Diagnostic& d = ctx.model.diagnostics[*w.unknown];
    add_note(d, d.at, "forse " + in_quotes(nearest) + "?");
    d.fix = nearest;
  }
}

// An item that matches no keyword of its block: a keyword of the other part
// of the line text, a general keyword in the wrong case, a value that
// belongs to the unknown item before it, or an unknown item of its own.
void check_unmatched(ParseContext& ctx, const std::string& item) {
  WarningState& w = ctx.warned;
  const KeywordBlock block = ctx.block;
  if (block == KeywordBlock::kGeneral && match_keywords(KeywordBlock::kPositioned, item) != 0) {
    ctx.warn(Warning::kWrongBlock, ctx.record_at,
             in_quotes(item) +
                 " nel blocco generale non è letto: i record di posizione valgono solo dopo il "
                 "blocco");
    absorb_values(ctx);
    return;
  }
  if (block == KeywordBlock::kPositioned &&
      match_keywords_any_case(KeywordBlock::kGeneral, item) != 0) {
    ctx.warn(Warning::kWrongBlock, ctx.record_at,
             in_quotes(item) +
                 " fuori dal blocco generale non è letto: i record generali valgono solo tra "
                 "[generale] e l'intestazione che lo chiude");
    absorb_values(ctx);
    return;
  }
  if (block == KeywordBlock::kGeneral) {
    if (const uint32_t any = match_keywords_any_case(block, item); any != 0) {
      const KeywordTest& t = keyword_tests(block)[static_cast<size_t>(std::countr_zero(any))];
      // The two words in the order the item has them.
      std::string lower = item;
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      const bool swap = lower.find(t.second) < lower.find(t.first);
      const size_t at =
          ctx.warn(Warning::kKeywordCase, ctx.record_at,
                   in_quotes(item) + " non è letto: la parola chiave va scritta in minuscolo (" +
                       in_quotes(swap ? t.second : t.first) + " e " +
                       in_quotes(swap ? t.first : t.second) + ")");
      ctx.model.diagnostics[at].fix = lower;
      absorb_values(ctx);
      return;
    }
  }
  // The rest of a line whose name or caption had a warning belongs to it.
  if (ctx.record_at.line == w.quiet_line) return;
  // Values right after an unknown item are its own: "pendenze, 8650, 8" is
  // one mistake, not three. An empty value counts when it is on the line of
  // the value before it.
  const bool value =
      looks_like_number(item) || (item.empty() && ctx.record_at.line == w.unknown_last_line);
  if ((w.unknown || w.absorbing) && value) {
    if (w.unknown) fold_values(ctx, 1);
    w.unknown_last_line = ctx.record_at.line;
    return;
  }
  w.end_values();
  if (item.empty() || is_header(item)) return;
  warn_unknown(ctx, item);
}

// Negative values after an unknown item were passed over as comments: they
// are its values all the same.
void fold_comments(ParseContext& ctx) {
  WarningState& w = ctx.warned;
  if (!(w.unknown || w.absorbing) || w.comments == 0) return;
  if (w.comments_numbers) {
    if (w.unknown) fold_values(ctx, w.comments);
  } else {
    w.end_values();
  }
}

}  // namespace

void note_comment(ParseContext& ctx) {
  ++ctx.warned.comments;
  if (!looks_like_number(ctx.field_text)) ctx.warned.comments_numbers = false;
}

void check_keyword(ParseContext& ctx) {
  WarningState& w = ctx.warned;
  const std::string& item = ctx.field_text;
  fold_comments(ctx);

  const uint32_t matched = ctx.keyword_mask;
  const uint32_t mask = acted_on(ctx, matched);
  if (w.third_comment) {
    w.end_values();
    const bool general = ctx.block == KeywordBlock::kGeneral;
    ctx.warn(Warning::kThirdComment, ctx.record_at,
             in_quotes(item) + (general ? " è l'undicesimo" : " è il terzo") +
                 " commento di fila ed è letto come parola chiave: se ne saltano al più " +
                 (general ? "10 nel blocco generale" : "2"));
  }
  if (std::popcount(mask) >= 2) {
    ctx.warn(Warning::kTwoKeywords, ctx.record_at,
             in_quotes(item) + " contiene le parole chiave di " +
                 std::to_string(std::popcount(mask)) + " record (" + records_of(ctx.block, mask) +
                 (std::popcount(mask) == 2 ? ") e li legge entrambi" : ") e li legge tutti") +
                 ", uno dopo l'altro");
  }
  if (mask != 0 && is_header(item)) {
    ctx.warn(Warning::kHeaderKeyword, ctx.record_at,
             "l'intestazione " + in_quotes(item) +
                 " contiene una parola chiave e inizia un record (" + records_of(ctx.block, mask) +
                 ")");
  }
  if (matched != mask) {
    // A curve without the plan: one warning for them all, counting.
    w.end_values();
    ++w.curves;
    const std::string first = "il tracciato è spento (--no-plan): ";
    if (ctx.reading_on && ctx.plan_was_on) {
      // Only the reading on after a stop leaves the plan out.
    } else if (!w.curves_ignored) {
      w.curves_ignored = ctx.warn(Warning::kCurvesIgnored, ctx.record_at,
                                  first + "questo record di curva è ignorato");
    } else {
      ctx.model.diagnostics[*w.curves_ignored].detail =
          first + plural_article(w.curves) + " " + std::to_string(w.curves) +
          " record di curva, da questo in poi, sono ignorati";
    }
    absorb_values(ctx);
    return;
  }
  if (mask != 0) {
    w.end_values();
    return;
  }
  if (w.third_comment) return;
  check_unmatched(ctx, item);
}

void warn_last_item(ParseContext& ctx) {
  fold_comments(ctx);
  const std::string& item = ctx.field_text;
  if (contains(item, "-") || acted_on(ctx, match_keywords(ctx.block, item)) == 0) return;
  ctx.warn(Warning::kLastKeyword, ctx.reader.spot(),
           in_quotes(item) +
               " è l'ultimo elemento del testo e non è eseguito: chiudi il testo con "
               "un'intestazione come [fine]");
}

}  // namespace scengen
