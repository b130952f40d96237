/*
 * Writes the train text for a compiled scenario and lists what it cannot give back. Records are
 * rebuilt from the cells and items: stations, slowdowns, signals, speed and adhesion runs, and
 * reduction marks. They are then replayed onto a model whose cells start from the line side, with
 * the train fields cleared. Any cell or item that the replay does not rebuild exactly becomes a
 * refusal. The rows are then written section by section, and this call's refusals are capped at
 * kMostRefusals plus one summary line.
 */
#include "decompile/train_text.h"

#include <optional>

#include "compiler/signals.h"
#include "compiler/slowdowns.h"
#include "decompile/reduction_marks.h"
#include "decompile/run_records.h"
#include "decompile/signal_records.h"
#include "decompile/slowdown_records.h"
#include "decompile/station_records.h"
#include "decompile/text_rows.h"

namespace scengen {
namespace {

// Refusals kept in full before the rest are summed up in one line.
constexpr size_t kMostRefusals = 20;

// Kinds outside these ranges are refused outright, without comparing their fields.
bool known_kind(uint8_t kind) {
  return kind <= kSpeedIndicator || (kind >= kStationStop && kind <= kCaption);
}

// The kinds that the train text's records write, and so the kinds line_side clears.
bool train_kind(uint8_t kind) {
  return (kind >= kSignal && kind <= kSlowdownApproach) || kind == kReductionMark ||
         kind == kReductionMarkWithoutValue;
}

// The cells as the line text leaves them: what the train text writes taken
// out. A station stop keeps the words it found, so only its kind and
// value_a go.
std::vector<Cell> line_side(const std::vector<Cell>& cells) {
  // signal_time, approach_mark, speed_limit and adhesion are cleared on every cell, whatever its
  // kind, since the replay writes them again.
  std::vector<Cell> base = cells;
  for (Cell& c : base) {
    if (train_kind(c.kind)) {
      c.kind = kPlain;
      c.value_a = c.value_b = c.value_c = c.value_d = 0;
    } else if (c.kind == kStationStop) {
      c.kind = kPlain;
      c.value_a = 0;
    }
    c.signal_time = 0;
    c.approach_mark = 0;
    c.speed_limit = 0;
    c.adhesion = 0;
  }
  return base;
}

// The first train-side field in which the cells differ, as "kind 7".
std::optional<std::string> cell_difference(const Cell& want, const Cell& got) {
  // Each pair holds the wanted value, with the field's name, and the value got. Widening both to
  // int64_t compares unsigned bytes and signed words by value. The report gives the wanted value.
  const std::pair<const char*, int64_t> fields[][2] = {
      {{"kind", want.kind}, {"", got.kind}},
      {{"value_a", want.value_a}, {"", got.value_a}},
      {{"value_b", want.value_b}, {"", got.value_b}},
      {{"value_c", want.value_c}, {"", got.value_c}},
      {{"value_d", want.value_d}, {"", got.value_d}},
      {{"signal_time", want.signal_time}, {"", got.signal_time}},
      {{"approach_mark", want.approach_mark}, {"", got.approach_mark}},
      {{"speed_limit", want.speed_limit}, {"", got.speed_limit}},
      {{"adhesion", want.adhesion}, {"", got.adhesion}},
  };
  for (const auto& f : fields) {
    if (f[0].second != f[1].second)
      return std::string(f[0].first) + " " + std::to_string(f[0].second);
  }
  return std::nullopt;
}

std::optional<std::string> item_difference(const Item& want, const Item& got) {
  const std::pair<const char*, int64_t> fields[][2] = {
      {{"kind", want.kind}, {"", got.kind}},
      {{"number_1", want.number_1}, {"", got.number_1}},
      {{"number_2", want.number_2}, {"", got.number_2}},
      {{"number_3", want.number_3}, {"", got.number_3}},
      {{"byte_1", want.byte_1}, {"", got.byte_1}},
      {{"word_1", want.word_1}, {"", got.word_1}},
      {{"word_2", want.word_2}, {"", got.word_2}},
      {{"word_3", want.word_3}, {"", got.word_3}},
      {{"word_4", want.word_4}, {"", got.word_4}},
      {{"word_5", want.word_5}, {"", got.word_5}},
      {{"byte_2", want.byte_2}, {"", got.byte_2}},
      {{"byte_3", want.byte_3}, {"", got.byte_3}},
      {{"byte_4", want.byte_4}, {"", got.byte_4}},
      {{"byte_5", want.byte_5}, {"", got.byte_5}},
      {{"number_4", want.number_4}, {"", got.number_4}},
  };
  for (const auto& f : fields) {
    if (f[0].second != f[1].second)
      return std::string(f[0].first) + " " + std::to_string(f[0].second);
  }
  // The text is compared last and reported without its value.
  if (want.text != got.text) return std::string("text");
  return std::nullopt;
}

// The clock's three numbers, parted by blanks as in the carried row.
std::string clock_row(const Item& general) {
  // When a value fills its width with no blank in front, one blank is added so it stays apart from
  // the field before it.
  const auto apart = [](int64_t n, int width) {
    std::string s = right_aligned(n, width);
    return s.front() == ' ' ? s : " " + s;
  };
  // The row ends with a blank after the last number.
  return "orologio," + right_aligned(general.word_3, 6) + apart(general.word_4, 16) +
         apart(general.word_5, 14) + " ";
}

// The fields of an item that no record writes and that are not 0: the
// general items keep only what their records give, and an item between the
// stations and the captions holds nothing but a caption's text.
void refuse_unwritten(size_t index, const Item& item, const Item& written, Refusals* refused) {
  // Writes one refusal naming the first field that differs from what the records would leave.
  if (std::optional<std::string> d = item_difference(item, written)) {
    refused->push_back("item " + std::to_string(index) + ": " + *d + ", which no record writes");
  }
}

}  // namespace

std::string decompile_train_text(const CompiledScenario& scenario, Refusals* refused) {
  // Cell 1's value_a and value_b are the final step's stamp and code, which
  // it puts only where the records left 0.
  std::vector<Cell> cells = scenario.cells;
  // The stamp and code are cleared on this copy only. Every later comparison uses the copy, so
  // they never count as differences.
  if (cells.size() > 1) {
    cells[1].value_a = 0;
    cells[1].value_b = 0;
  }
  // Fewer cells than the shortest route has: nothing to give back.
  if (cells.size() < 4) {
    refused->push_back("the cell file holds " + std::to_string(cells.size()) +
                       " cells, fewer than any route has");
    return "[generale]\r\n[fine]\r\n";
  }
  // This call's refusals are gathered apart, so only they are capped; entries already in *refused
  // stay untouched.
  Refusals mine;

  // The compile of the text below, replayed over the line's cells: what it
  // does not give back is refused.
  TrackModel model;
  // The model starts from the line's cells and the scenario's items. error_code is reset before
  // each replayed record and never read here; what goes wrong shows up in the comparisons below.
  model.explain_enabled = false;
  model.warnings_enabled = false;
  model.cells = line_side(cells);
  model.last_cell = static_cast<int32_t>(cells.size()) - 1;
  model.items = scenario.items;

  const std::vector<StationRecord> stations = station_records(scenario.items, cells);
  // Station s is put as item s + 1, as it will be numbered when the text is compiled.
  for (size_t s = 0; s < stations.size(); ++s)
    put_station(model, static_cast<int>(s + 1), stations[s]);

  const std::vector<SlowdownRecord> slowdowns = slowdown_records(cells);
  for (const SlowdownRecord& r : slowdowns) {
    model.error_code = 0;
    memo_rallentamento(model, r);
  }

  std::vector<SignalRecord> signals;
  // Signals are replayed in the order of the text, so a later signal's marks overwrite the earlier
  // ones just as compiling does.
  for (const PlacedSignal& p : signal_order(cells)) {
    signals.push_back(signal_record(p.index, cells[static_cast<size_t>(p.index)], p.mark));
    model.error_code = 0;
    memo_segnale(model, signals.back());
  }

  const std::vector<RunRecord> speeds = run_records(cells, RunField::kSpeed);
  const std::vector<RunRecord> adhesions = run_records(cells, RunField::kAdhesion);
  put_runs(model.cells, RunField::kSpeed, speeds);
  put_runs(model.cells, RunField::kAdhesion, adhesions);

  // Reduction marks are read after every other replay, with the model as the others left it, and
  // are put last.
  const std::vector<ReductionRecord> reductions = reduction_records(model, cells);
  put_reductions(model, reductions);

  // Every cell is compared, and each difference becomes its own refusal before the cap.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!known_kind(cells[i].kind)) {
      mine.push_back("cell " + std::to_string(i) + ": kind " + std::to_string(cells[i].kind) +
                     ", which no record writes");
    } else if (std::optional<std::string> d = cell_difference(cells[i], model.cells[i])) {
      mine.push_back("cell " + std::to_string(i) + ": " + *d + ", which no record writes");
    }
  }

  // The general block reads item 84 (cars and braked mass) and item 86 (sand and clock).
  std::vector<std::string> lines = {
      "[generale]",
      "numero vetture," + right_aligned(scenario.items[84].number_3, 5),
      "percentuale massa frenata," + right_aligned(scenario.items[84].number_1, 7),
      "sabbia," + right_aligned(scenario.items[86].word_1, 7),
      clock_row(scenario.items[86]),
      "[aderenze]",
  };
  for (const RunRecord& r : adhesions) lines.push_back(run_row(RunField::kAdhesion, r));
  lines.push_back("[vel_limite]");
  for (const RunRecord& r : speeds) lines.push_back(run_row(RunField::kSpeed, r));
  lines.push_back("[stazioni]");
  for (size_t s = 0; s < stations.size(); ++s) {
    bool fits = true;
    lines.push_back(station_row(stations[s], &fits));
    if (!fits)
      mine.push_back("item " + std::to_string(s + 1) + ": text, which no station row can hold");
    // Each station item is compared with what put_station left in the model.
    if (std::optional<std::string> d = item_difference(scenario.items[s + 1], model.items[s + 1])) {
      mine.push_back("item " + std::to_string(s + 1) + ": " + *d + ", which no record writes");
    }
  }
  // Between the last station and the first caption slot, an item may hold nothing but a caption's
  // text.
  for (size_t i = stations.size() + 1; i < kFirstCaptionSlot; ++i) {
    Item caption;
    caption.text = scenario.items[i].text;
    refuse_unwritten(i, scenario.items[i], caption, &mine);
  }
  // Item 84 may hold only number_1 to number_3; any other nonzero field is refused.
  Item general;
  general.number_1 = scenario.items[84].number_1;
  general.number_2 = scenario.items[84].number_2;  // the line's route length
  general.number_3 = scenario.items[84].number_3;
  refuse_unwritten(84, scenario.items[84], general, &mine);
  // Item 86 may hold only these fields: the numbers, the text, sand and the clock.
  Item train;
  train.number_1 = scenario.items[86].number_1;  // the line's signal repetition
  train.number_2 = scenario.items[86].number_2;
  train.number_3 = scenario.items[86].number_3;
  train.text = scenario.items[86].text;
  train.word_1 = scenario.items[86].word_1;
  train.word_3 = scenario.items[86].word_3;
  train.word_4 = scenario.items[86].word_4;
  train.word_5 = scenario.items[86].word_5;
  refuse_unwritten(86, scenario.items[86], train, &mine);
  lines.push_back("[rallentamenti]");
  for (const SlowdownRecord& r : slowdowns) lines.push_back(slowdown_row(r));
  for (const ReductionRecord& r : reductions) lines.push_back(reduction_row(r));
  lines.push_back("[segnali]");
  for (const SignalRecord& r : signals) lines.push_back(signal_row(r));
  lines.push_back("[codici]");
  lines.push_back("[fine]");

  // Twenty-five refusals keep the first 20 plus "and 5 more ...".
  if (mine.size() > kMostRefusals) {
    const size_t more = mine.size() - kMostRefusals;
    mine.resize(kMostRefusals);
    mine.push_back("and " + std::to_string(more) + " more cells or items that no record writes");
  }
  refused->insert(refused->end(), mine.begin(), mine.end());

  std::string text;
  // Each line ends with "\r\n", the last one included.
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace scengen
