#pragma once

// Seeded generators of line and train texts, for the round trips of
// decompile/: random records of every kind each text has.

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "test/parse_texts.h"

namespace scengen::testing {

// A line of random records of every kind the line text has, laid over a
// train whose stations have the stop cells `stops` and whose
// other marks take the cells `occupied`: captions and boards fall on the stop
// cells now and then, never on the others. `length` 0: a random length.
inline std::string generated_line(uint32_t seed, const std::vector<int64_t>& stops,
                                  const std::vector<int64_t>& occupied, int64_t length = 0) {
  std::mt19937 rng(seed);
  auto pick = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  auto n = [](int64_t v) { return std::to_string(v); };
  if (length == 0) length = pick(3000, 25000);
  std::vector<std::string> rows = {"[generale]", "lunghezza percorso, " + n(length)};
  for (const char* name : {"uno", "due", "tre"}) {
    const bool none = pick(0, 2) == 0;
    rows.push_back(std::string("progressiva chilometrica ") + name + ", " +
                   n(none ? 0 : 50 * pick(0, length / 50)) + ", " +
                   n(none ? 0 : 50 * pick(0, 3000)) + ", " + n(none ? 0 : pick(0, 1)));
  }
  for (const char* name : {"uno", "due", "tre"}) {
    rows.push_back(std::string("sfondo ") + name + ", " + n(pick(-5, 100000)));
  }
  rows.push_back(std::string("ripetizione segnali ") + (pick(0, 1) ? "4" : "9") + " codici, " +
                 n(50 * pick(0, 100)) + ", " + n(50 * pick(0, 2)));

  rows.push_back("[curve]");
  for (int64_t s = pick(0, 300); s < length - 600;) {
    const int64_t d = pick(1, 400);
    rows.push_back(std::string("curva") + (pick(0, 1) ? "s" : "d") + n(pick(1, 6)) + ", " + n(s) +
                   ", " + n(d));
    s = std::max<int64_t>(0, s + d + pick(-120, 500));
  }
  // Curves in the plan's last metres, past the line's end.
  const int64_t last_cell = (length + 7000 + 25) / 50;  // round((L + 7000) / 50), near enough
  if (pick(0, 3) == 0) {
    const int64_t s = length + pick(6700, 6900);
    rows.push_back("curvas" + n(pick(1, 6)) + ", " + n(s) + ", " + n(pick(1, length + 6998 - s)));
  }
  rows.push_back("[pendenze]");
  for (int64_t p = pick(0, 100); p < length; p += pick(1, 1500)) {
    rows.push_back("pendenza, " + n(p) + ", " + n(pick(-30, 30)));
  }
  // Records at the last position, which write into the last three cells.
  for (int64_t k = pick(0, 8) == 0 ? pick(1, 3) : 0; k > 0; --k) {
    rows.push_back("pendenza, " + n(50 * (last_cell - 2)) + ", " + n(pick(-30, 30)));
  }
  rows.push_back("[montagne]");
  static constexpr int64_t kTypes[] = {0, 1, 2, 3, 4, 11, 12, 13, 14};
  int count = 0;
  for (int64_t p = pick(0, 500); p < length - 100 && count < 40; ++count) {
    const int64_t len = pick(0, 1500);
    if (pick(0, 7) == 0) {  // an empty span, which only moves the end the next one is spaced from
      rows.push_back("montagna, " + n(p) + ", " + n(p - pick(0, 300)) + ", 0");
      continue;
    }
    rows.push_back("montagna, " + n(p) + ", " + n(p + len) + ", " + n(kTypes[pick(0, 8)]));
    p += len + pick(0, 800);
  }
  // Point objects on distinct cells, none on the signal's.
  std::vector<bool> taken(static_cast<size_t>(length / 50 + 2), false);
  for (int64_t c : occupied) {
    if (c >= 0 && static_cast<size_t>(c) < taken.size()) taken[static_cast<size_t>(c)] = true;
  }
  auto free_cell = [&](bool near_start) {
    if (!stops.empty()) {
      const int64_t stop =
          stops[static_cast<size_t>(pick(0, static_cast<int64_t>(stops.size()) - 1))];
      if (pick(0, 4) == 0 && static_cast<size_t>(stop) < taken.size() &&
          !taken[static_cast<size_t>(stop)]) {
        taken[static_cast<size_t>(stop)] = true;
        return stop;
      }
    }
    for (;;) {
      const int64_t c = pick(2, near_start ? 70 : length / 50);
      if (!taken[static_cast<size_t>(c)]) {
        taken[static_cast<size_t>(c)] = true;
        return c;
      }
    }
  };
  rows.push_back("[cartelli]");
  for (int64_t b = pick(0, 6); b > 0; --b) {
    const int64_t at = 50 * (free_cell(pick(0, 3) == 0) - 1) + pick(-20, 20);
    rows.push_back("indicatori_vmax, " + n(at) + ", " + n(pick(0, 200)) + ", " + n(pick(0, 200)) +
                   ", " + n(pick(0, 200)) + ", " + n(pick(0, 12)) + ", " + n(pick(0, 99)) + ", " +
                   n(pick(0, 99)) + ", " + (pick(0, 1) ? "" : n(pick(0, 99))) + ", " +
                   n(pick(0, 12)));
  }
  rows.push_back("[indicazioni]");
  for (int64_t c = pick(0, 6), k = 0; c > 0; --c, ++k) {
    const int64_t at = 50 * (free_cell(pick(0, 1) == 0) - 1) + pick(-20, 20);
    rows.push_back("cartello_indicatore, " + n(at) + ", (Galleria )(MONTE " + n(seed) + "-" + n(k) +
                   ")( " + n(pick(10, 9999)) + " m. )");
  }
  rows.push_back("[fine]");
  return crlf(rows);
}

// A seeded generator of train texts over a fixed 30000 m line: line speeds
// and adhesions anywhere, stations of every span rule, signals of every
// digit and aspect, slowdowns with and without warning approach cells,
// reductions with and without value. Records in each section come in the
// order of their positions, but for signals close enough for their
// approach marks to meet, which come in either order.
class TrainTexts {
 public:
  explicit TrainTexts(uint64_t seed) : state_(seed * 2654435761u + 1) {}

  std::string next_text() {
    std::vector<std::string> t = {"[generale]"};
    t.push_back("numero vetture, " + n(1, 12));
    t.push_back("percentuale massa frenata, " + n(50, 160));
    t.push_back("sabbia, " + n(0, 500));
    t.push_back("orologio, " + n(0, 23) + " " + n(0, 59) + " " + n(0, 59));
    int64_t at = pick({0, 0, 0, 120});
    for (int64_t i = 0, k = between(1, 3); i < k; ++i) {
      t.push_back("aderenza, " + std::to_string(at) + ", " + n(0, 255));
      at += between(50, 12000);
    }
    at = pick({0, 0, 0, 70});
    for (int64_t i = 0, k = between(1, 4); i < k; ++i) {
      t.push_back("velocita, " + std::to_string(at) + ", " + n(0, 200));
      at += between(50, 9000);
    }
    at = pick({0, 500, 1000});
    for (int64_t i = 0, k = between(0, 4); i < k; ++i) {
      static const char* const kNames[] = {"ALFA", "BORGO, ALTO", "PRATO-VERDE", " SPAZIO", "Q"};
      const int64_t kind = pick({2, 5, 7, 12, 22, 26, 27, 28});
      const int64_t span = pick({200, 300, 400, 600, 800});
      const std::string name = kNames[between(0, 4)];
      t.push_back("stazione, " + std::to_string(at) + ", " + std::to_string(kind) + ", " +
                  std::to_string(span) + ", " + n(0, 1) + ", " + n(0, 1) + ", " + n(0, 1) + ", " +
                  n(0, 5) + "," + n(0, 5) + "," + n(0, 2) + ", " + n(0, 5) + "," + n(0, 5) + "," +
                  n(0, 5) + ", " + std::to_string(pick({0, 1, 30, 60})) + ", " + n(0, 23) + "," +
                  n(0, 59) + "," + n(0, 59) + ", " +
                  (name.find_first_of(", ") != std::string::npos ? "\"" + name + "\"" : name));
      at += between(60, 120) * 50;
    }
    // 1510 puts the start in cell 31 with a warning board, 1500 without.
    at = pick({between(400, 3000), 1500, 1510});
    for (int64_t i = 0, k = between(0, 2); i < k; ++i) {
      t.push_back("rallentamento, " + std::to_string(at) + ", " +
                  std::to_string(pick({30, 60, 100, 109, 110, 120})) + ", " +
                  std::to_string(pick({0, 200, 400, 750, 1500, -300})) + ", " + n(0, 3) + ", " +
                  n(0, 1) + ", " + n(0, 20));
      at += between(3000, 9000);
    }
    at = between(100, 3000);
    for (int64_t i = 0, k = between(0, 3); i < k; ++i) {
      t.push_back("abbattimento, " + std::to_string(at) + ", " +
                  std::to_string(pick({0, 60, 180, 200})));
      at += between(500, 9000);
    }
    at = between(400, 2000);
    std::vector<std::string> signals;
    for (int64_t i = 0, k = between(2, 8); i < k; ++i) {
      signals.push_back(signal(at));
      // Now and then one close after it, whose approach marks cover its
      // own, written before it.
      if (between(0, 2) == 0) {
        at += between(100, 350);
        signals.insert(signals.end() - 1, signal(at));
      }
      at += between(300, 4000);
    }
    t.insert(t.end(), signals.begin(), signals.end());
    t.push_back("[fine]");
    return crlf(t);
  }

 private:
  std::string signal(int64_t at) {
    return "segnale, " + std::to_string(at) + ", " + n(0, 2) + ", " + digit() + ", " + digit() +
           ", " + digit() + ", " + n(0, 3) + ", " + n(0, 2) + ", " + digit() + ", " + digit() +
           ", " + digit() + ", " + std::to_string(pick({0, 0, 50, 120, 255, 300}));
  }
  uint64_t next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return state_ >> 33;
  }
  int64_t between(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
  }
  std::string n(int64_t lo, int64_t hi) { return std::to_string(between(lo, hi)); }
  int64_t pick(std::initializer_list<int64_t> values) {
    return values.begin()[between(0, static_cast<int64_t>(values.size()) - 1)];
  }
  std::string digit() { return std::to_string(pick({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, -3})); }
  uint64_t state_;
};

}  // namespace scengen::testing
