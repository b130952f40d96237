#include "decompile/line_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "compiler/chainage_order.h"
#include "decompile/mountain_records.h"
#include "decompile/plan_curves.h"
#include "decompile/text_rows.h"

namespace scengen {
namespace {

using Lines = std::vector<std::string>;

std::string cell_at(size_t i) { return "cell " + std::to_string(i) + ": "; }
std::string item_at(size_t i) { return "item " + std::to_string(i) + ": "; }

std::string head_comment(const std::vector<std::string>& file_names) {
  std::string line = "- Decompilato da scengen dai file";
  for (const std::string& name : file_names) line += " " + comment_safe(name);
  return line;
}

// The chainage changes as the texts give them: the records "tre", "due" and
// "uno" go to items 81, 82 and 83, which the compile then puts in order and
// raises by 100 where the chainage counts down. The records are told back by
// undoing the raise and trying the orders the compile might have started
// from, first the one it ended with; the first that sorts to the same items
// is written.
std::array<Item, 3> chainage_records(const CompiledScenario& s, Refusals* refused) {
  std::array<Item, 3> stored{};
  for (int n = 0; n < 3; ++n) {
    const Item& item = s.items[static_cast<size_t>(kChainageItemFirst + n)];
    stored[static_cast<size_t>(n)].number_1 = item.number_1;
    stored[static_cast<size_t>(n)].number_2 =
        item.number_3 == 1 ? static_cast<int32_t>(int64_t{item.number_2} - 100) : item.number_2;
    stored[static_cast<size_t>(n)].number_3 = item.number_3;
  }
  std::array<int, 3> order = {0, 1, 2};
  std::vector<std::array<Item, 3>> tries;
  do {
    tries.push_back({stored[static_cast<size_t>(order[0])], stored[static_cast<size_t>(order[1])],
                     stored[static_cast<size_t>(order[2])]});
  } while (std::next_permutation(order.begin(), order.end()));
  tries.push_back({});  // no change declared
  for (const std::array<Item, 3>& t : tries) {
    TrackModel check;
    for (int n = 0; n < 3; ++n)
      check.items[static_cast<size_t>(kChainageItemFirst + n)] = t[static_cast<size_t>(n)];
    progressive_ordina(check);
    bool same = true;
    for (int n = 0; n < 3; ++n) {
      const Item& a = check.items[static_cast<size_t>(kChainageItemFirst + n)];
      const Item& b = s.items[static_cast<size_t>(kChainageItemFirst + n)];
      same =
          same && a.number_1 == b.number_1 && a.number_2 == b.number_2 && a.number_3 == b.number_3;
    }
    if (same) return t;
  }
  refused->push_back(item_at(kChainageItemFirst) +
                     "number_1, three chainage changes in an order the compile does not leave");
  return stored;
}

void write_general(const CompiledScenario& s, Lines* lines, Refusals* refused) {
  const Item& general = s.items[kGeneralItem];
  const int64_t length = general.number_2;
  if (length < 0 || length > kMaxRouteLength) {
    refused->push_back(item_at(kGeneralItem) + "number_2 " + std::to_string(length) +
                       ", a route length the compile does not take");
  } else {
    const auto cells =
        static_cast<int64_t>(std::nearbyint(static_cast<double>(length + 7000) / 50)) + 1;
    if (cells != static_cast<int64_t>(s.cells.size())) {
      refused->push_back(item_at(kGeneralItem) + "number_2 " + std::to_string(length) +
                         ", a route of " + std::to_string(cells) +
                         " cells, where the cell file has " + std::to_string(s.cells.size()));
    }
    if (s.has_plan && s.plan.last_metre != length + kMetresBeyondRoute) {
      refused->push_back(item_at(kGeneralItem) + "number_2 " + std::to_string(length) +
                         ", a route whose plan ends at metre " + std::to_string(length + 7000) +
                         ", where the line plan file ends at " + std::to_string(s.plan.last_metre));
    }
  }
  lines->push_back(text_row("lunghezza percorso", {general_value(length)}));

  const std::array<Item, 3> changes = chainage_records(s, refused);
  static constexpr std::array<const char*, 3> kChangeNames = {"tre", "due", "uno"};
  for (int n = 2; n >= 0; --n) {
    const Item& c = changes[static_cast<size_t>(n)];
    lines->push_back(text_row(
        std::string("progressiva chilometrica ") + kChangeNames[static_cast<size_t>(n)],
        {general_value(c.number_1), general_value(c.number_2), general_value(c.number_3)}));
  }

  // Background "due" is kept in number_3 and "tre" in number_2.
  const Item& background = s.items[kBackgroundItem];
  lines->push_back(text_row("sfondo uno", {general_value(background.number_1)}));
  lines->push_back(text_row("sfondo due", {general_value(background.number_3)}));
  lines->push_back(text_row("sfondo tre", {general_value(background.number_2)}));

  // Repetition switched off (second value 0) keeps 0 whatever the keyword
  // named; the text then names 4 codes.
  const Item& repetition = s.items[kRepetitionItem];
  for (auto [value, field] :
       {std::pair{repetition.number_1, "number_1"}, std::pair{repetition.number_2, "number_2"}}) {
    if (value % 50 != 0) {
      refused->push_back(item_at(kRepetitionItem) + field + " " + std::to_string(value) +
                         ", not a multiple of 50");
    }
  }
  int codes = 4;
  if (repetition.number_2 == 0 ? repetition.number_3 != 0
                               : repetition.number_3 != 4 && repetition.number_3 != 9) {
    refused->push_back(item_at(kRepetitionItem) + "number_3 " +
                       std::to_string(repetition.number_3) +
                       ", which no signal repetition record gives");
  } else if (repetition.number_3 == 9) {
    codes = 9;
  }
  lines->push_back("ripetizione segnali " + std::to_string(codes) + " codici," +
                   general_value(repetition.number_1) + "    ," +
                   std::to_string(repetition.number_2));
}

// The gradient runs: a record where the byte changes from the cell before
// (at 0 when cell 0 is not level), up to the third cell from the last, where
// the last record's run ends. The last three cells keep 0 unless records at
// the last position a record may have (which is that cell's) wrote them: the
// first such record ends the runs, each further one writes the cell after,
// and the end of the text one more.
void write_gradients(const std::vector<Cell>& cells, Lines* lines) {
  if (cells.size() < 3) return;
  const size_t runs_end = cells.size() - 3;
  auto row = [&](size_t at, int byte) {
    lines->push_back(text_row("pendenza", {right_aligned(static_cast<int64_t>(50 * at), 7),
                                           right_aligned(byte - 100, 5)}));
  };
  int previous = 100;
  for (size_t i = 0; i < runs_end; ++i) {
    if (cells[i].gradient == previous) continue;
    previous = cells[i].gradient;
    row(i, previous);
  }
  size_t tail_end = runs_end;
  for (size_t i = runs_end; i < cells.size(); ++i) {
    if (cells[i].gradient != 0) tail_end = i + 1;
  }
  for (size_t i = runs_end; i < tail_end; ++i) row(runs_end, cells[i].gradient);
}

// A point object's position: the cell after the one that holds it.
int64_t point_position(size_t cell) { return 50 * (static_cast<int64_t>(cell) - 1); }

// A speed value word joins 20 times a "...s" speed and a fifth of a "...d"
// one; the text gives it back as the largest multiple of 20 in the word and
// five times the rest, and the stripes as tens and units.
void write_board(size_t cell, const Cell& c, int16_t value_a, int16_t value_b, Lines* lines) {
  std::array<int64_t, 3> high{}, low{};
  const std::array<int64_t, 3> words = {value_a, value_b, c.value_c};
  for (size_t n = 0; n < 3; ++n) {
    high[n] = (words[n] - ((words[n] % 20 + 20) % 20)) / 20;
    low[n] = ((words[n] % 20 + 20) % 20) * 5;
  }
  const int64_t d = c.value_d;
  const int64_t stripes_low = (d % 10 + 10) % 10;
  const int64_t stripes_high = (d - stripes_low) / 10;
  auto low_field = [](int64_t v) { return v == 0 ? empty_field(2) : right_aligned(v, 4); };
  lines->push_back(text_row(
      "indicatori_vmax",
      {right_aligned(point_position(cell), 5), right_aligned(high[0], 4), right_aligned(high[1], 4),
       right_aligned(high[2], 4), right_aligned(stripes_high, 3), low_field(low[0]),
       low_field(low[1]), low_field(low[2]), right_aligned(stripes_low, 3)}));
}

bool writes_a_board(const Cell& c) {
  return c.kind == kSpeedIndicator ||
         (c.kind == kStationStop && (c.value_b != 0 || c.value_c != 0 || c.value_d != 0));
}

// A caption is read to the line end, leading and trailing blanks dropped, a
// comma ending it and a double quote first quoting it.
bool caption_writable(const std::string& text) {
  if (text.find_first_of(",\r\n") != std::string::npos) return false;
  if (text.empty()) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !blank(text.front()) && !blank(text.back()) && text.front() != '"';
}

std::string caption_closest(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == ',' || c == '\r' || c == '\n' || c == '"') ? ' ' : c;
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

bool text_only(const Item& item) {
  Item bare = item;
  bare.text.clear();
  return bare == Item{};
}

}  // namespace

std::string decompile_line_text(const CompiledScenario& s, Refusals* refused) {
  Lines lines;
  lines.push_back(head_comment(s.file_names));
  lines.push_back("[generale]");
  write_general(s, &lines, refused);
  const std::vector<Cell>& cells = s.cells;
  const auto last_cell = static_cast<int64_t>(cells.size()) - 1;
  // Cell 1's first two words carry the compile's stamps; they were 0 before.
  auto word_a = [&](size_t i) { return i == 1 ? int16_t{0} : cells[i].value_a; };
  auto word_b = [&](size_t i) { return i == 1 ? int16_t{0} : cells[i].value_b; };

  lines.push_back("[curve]");
  if (s.has_plan) {
    for (const CurveRecord& r : curves_from_plan(s.plan, last_cell, refused)) {
      lines.push_back(
          text_row(r.keyword(), {right_aligned(r.start, 7), right_aligned(r.length, 6)}));
    }
  }

  lines.push_back("[pendenze]");
  write_gradients(cells, &lines);

  lines.push_back("[montagne]");
  for (const MountainRecord& r : mountains_from_cells(cells, refused)) {
    lines.push_back(text_row("montagna", {right_aligned(r.inizio, 8), right_aligned(r.fine, 7),
                                          right_aligned(r.tipo, 4)}));
  }

  // Kinds: the line text writes boards, markers and captions, the train
  // text signals, slowdowns, stops and reductions; no record writes others.
  std::map<int64_t, std::vector<size_t>> caption_cells;  // slot -> cells naming it
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    switch (c.kind) {
      case kPlain:
      case kSignal:
      case kSlowdownEnd:
      case kSlowdownStart:
      case kSlowdownWarning:
      case kSlowdownApproach:
      case kStationStop:
      case kReductionMark:
      case kReductionMarkWithoutValue:
      case kSpeedIndicator:
        break;
      case kMountainMarker:
        if (word_a(i) != 0 || word_b(i) != 0 || c.value_c != 0 || c.value_d != 0) {
          refused->push_back(cell_at(i) + "a value word with kind 11, which no record writes");
        }
        break;
      case kCaption:
        if (word_b(i) != 0 || c.value_c != 0 || c.value_d != 0) {
          refused->push_back(cell_at(i) +
                             "a value word past value_a with kind 14, which no caption writes");
        }
        caption_cells[word_a(i)].push_back(i);
        break;
      default:
        refused->push_back(cell_at(i) + "kind " + std::to_string(c.kind) +
                           ", which no record writes");
    }
  }

  lines.push_back("[cartelli]");
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!writes_a_board(cells[i])) continue;
    if (static_cast<int64_t>(i) + 1 > last_cell) {
      refused->push_back(cell_at(i) + "kind " + std::to_string(cells[i].kind) +
                         ", a board beyond the last position a record may have");
      continue;
    }
    write_board(i, cells[i], cells[i].kind == kSpeedIndicator ? word_a(i) : int16_t{0}, word_b(i),
                &lines);
  }

  // Captions in slot order, 80 downward, so that each gets its slot back.
  // The caption texts are the text-only items from 80 down to the last
  // with a text before the first station; a caption cell names one of
  // them, or an empty slot (a caption with no text) above the lowest or
  // right below it.
  int64_t lowest = kFirstCaptionSlot + 1;
  for (int64_t slot = kFirstCaptionSlot; slot >= 0; --slot) {
    const Item& item = s.items[static_cast<size_t>(slot)];
    if (!text_only(item)) break;
    if (!item.text.empty()) lowest = slot;
  }
  // From 80 down: an empty slot below the lowest caption so far is a
  // caption without text only right below it; one further down would leave
  // slots between that no cell names.
  for (auto it = caption_cells.rbegin(); it != caption_cells.rend(); ++it) {
    const int64_t slot = it->first;
    std::vector<size_t>& named = it->second;
    const bool empty_slot =
        slot >= 0 && slot <= kFirstCaptionSlot && s.items[static_cast<size_t>(slot)].text.empty();
    if (slot < 0 || slot > kFirstCaptionSlot || !text_only(s.items[static_cast<size_t>(slot)]) ||
        (empty_slot && slot < lowest - 1)) {
      for (size_t i : named) {
        refused->push_back(cell_at(i) + "value_a " + std::to_string(slot) +
                           ", which names no caption item");
      }
      named.clear();
      continue;
    }
    lowest = std::min(lowest, slot);
  }
  // Stop cells a lost caption may take: kind 10, no board under them.
  std::vector<size_t> stops;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].kind == kStationStop && !writes_a_board(cells[i]) &&
        static_cast<int64_t>(i) < last_cell) {
      stops.push_back(i);
    }
  }
  size_t next_stop = 0;

  lines.push_back("[indicazioni]");
  for (int64_t slot = kFirstCaptionSlot; slot >= lowest; --slot) {
    const Item& item = s.items[static_cast<size_t>(slot)];
    if (!text_only(item)) {
      refused->push_back(item_at(static_cast<size_t>(slot)) +
                         "a caption slot between others that holds more than a text");
    }
    std::string text = item.text;
    if (!caption_writable(text)) {
      refused->push_back(item_at(static_cast<size_t>(slot)) + "text \"" + caption_closest(text) +
                         "\", which no caption row holds as it is");
      text = caption_closest(text);
    }
    size_t cell = 0;
    auto named = caption_cells.find(slot);
    if (named != caption_cells.end() && !named->second.empty()) {
      cell = named->second.front();
      for (size_t n = 1; n < named->second.size(); ++n) {
        refused->push_back(cell_at(named->second[n]) + "value_a " + std::to_string(slot) +
                           ", a caption slot that cell " + std::to_string(cell) + " names as well");
      }
      if (static_cast<int64_t>(cell) + 1 > last_cell) {
        refused->push_back(cell_at(cell) +
                           "kind 14, a caption beyond the last position a record may have");
        continue;
      }
    } else if (next_stop < stops.size()) {
      cell = stops[next_stop++];
    } else {
      refused->push_back(item_at(static_cast<size_t>(slot)) + "text \"" + caption_closest(text) +
                         "\", a caption that no cell names and no stop cell is left for");
      continue;
    }
    lines.push_back("cartello_indicatore," + right_aligned(point_position(cell), 7) + ",   " +
                    text);
  }
  lines.push_back("[fine]");

  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace scengen
