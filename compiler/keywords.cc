/*
 * Holds, for each keyword block, a table of record tests and a table of carried spellings, and
 * answers questions about an item: which tests it passes, as a mask with bit i for test i, either
 * exactly or with ASCII case folded, and which spelling lies within two edits of it. of_block
 * picks a block's table, and match runs every test of that block, so one item can set several
 * bits. The remaining helpers quote items, choose the plural article and test for numbers, all for
 * the warning messages built from these answers.
 */
#include "compiler/keywords.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace scengen {
namespace {

// "tre" goes to item 81 and "uno" to 83; the backgrounds' "due" to number_3.
constexpr KeywordTest kGeneral[] = {
    {"percorso", "lunghezza", true, "lunghezza del percorso"},
    {"tre", "progressiva", false, "progressiva chilometrica tre"},
    {"due", "progressiva", false, "progressiva chilometrica due"},
    {"uno", "progressiva", false, "progressiva chilometrica uno"},
    {"sfondo", "uno", false, "sfondo uno"},
    {"sfondo", "due", false, "sfondo due"},
    {"sfondo", "tre", false, "sfondo tre"},
    {"segnali", "ripetizione", false, "ripetizione segnali"},
};

// These tests fold case. "cartello_indicatore" holds "indicatore", not "indicatori_v", so it
// passes only the caption test, and "indicatori_vmax" only the indicators test.
constexpr KeywordTest kPositioned[] = {
    {"pendenza", nullptr, true, "pendenza"},
    {"curva", nullptr, true, "curva"},
    {"montagna", nullptr, true, "montagna"},
    {"indicatori_v", nullptr, true, "indicatori di velocità"},
    {"indicat", "cartello", true, "cartello"},
};

constexpr KeywordTest kTrain[] = {
    {"frenata", "massa", true, "massa frenata"},
    {"vetture", nullptr, true, "vetture"},
    {"velocit", nullptr, true, "velocità"},
    {"aderenza", nullptr, true, "aderenza"},
    {"orologio", nullptr, true, "orologio"},
    {"sabbia", nullptr, true, "sabbia"},
    {"segnale", nullptr, true, "segnale"},
    {"rallentamento", nullptr, true, "rallentamento"},
    {"abbattimento", nullptr, true, "abbattimento"},
    {"stazione", nullptr, true, "stazione"},
};

// The spelling tables do not line up with the test tables by index: nine general spellings against
// eight tests, because repetition has two spellings, and twelve curve spellings against one test.
// Only nearest_keyword reads them.
constexpr const char* kGeneralSpellings[] = {
    "lunghezza percorso",
    "progressiva chilometrica tre",
    "progressiva chilometrica due",
    "progressiva chilometrica uno",
    "sfondo uno",
    "sfondo due",
    "sfondo tre",
    "ripetizione segnali 4 codici",
    "ripetizione segnali 9 codici",
};

constexpr const char* kPositionedSpellings[] = {
    "pendenza", "curvas1",  "curvas2",         "curvas3",
    "curvas4",  "curvas5",  "curvas6",         "curvad1",
    "curvad2",  "curvad3",  "curvad4",         "curvad5",
    "curvad6",  "montagna", "indicatori_vmax", "cartello_indicatore",
};

constexpr const char* kTrainSpellings[] = {
    "percentuale massa frenata",
    "numero vetture",
    "velocita",
    "aderenza",
    "orologio",
    "sabbia",
    "segnale",
    "rallentamento",
    "abbattimento",
    "stazione",
};

// Any block other than general or positioned gets the train table.
template <typename T>
std::span<const T> of_block(KeywordBlock block, std::span<const T> general,
                            std::span<const T> positioned, std::span<const T> train) {
  return block == KeywordBlock::kGeneral      ? general
         : block == KeywordBlock::kPositioned ? positioned
                                              : train;
}

uint32_t match(KeywordBlock block, std::string_view item, bool ignore_case) {
  uint32_t mask = 0;
  // A test folds case when its own any_case is set or the caller asks for folding. Both words of
  // one test use the same rule.
  const auto has = [&](const char* word, bool any_case) {
    return any_case || ignore_case ? contains_any_case(item, word) : contains(item, word);
  };
  const std::span<const KeywordTest> tests = keyword_tests(block);
  for (size_t i = 0; i < tests.size(); ++i) {
    const KeywordTest& t = tests[i];
    // Every test is checked and none stops the loop, so "PENDENZA curvaS4" sets bits 0 and 1.
    if (has(t.first, t.any_case) && (t.second == nullptr || has(t.second, t.any_case))) {
      // A shift of 1u by i needs fewer than 32 tests per block. The largest table has ten.
      mask |= 1u << i;
    }
  }
  return mask;
}

// Only ASCII A to Z move, by 32. Every other byte stays as it is.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

std::span<const KeywordTest> keyword_tests(KeywordBlock block) {
  return of_block<KeywordTest>(block, kGeneral, kPositioned, kTrain);
}

uint32_t match_keywords(KeywordBlock block, std::string_view item) {
  return match(block, item, false);
}

uint32_t match_keywords_any_case(KeywordBlock block, std::string_view item) {
  return match(block, item, true);
}

// Levenshtein distance with one row. Before row[j] is overwritten, diagonal holds the previous
// row's value at j - 1. For example, "kitten" against "sitting" gives 3.
int edit_distance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string nearest_keyword(KeywordBlock block, std::string_view item) {
  const std::span<const char* const> spellings =
      of_block<const char*>(block, kGeneralSpellings, kPositionedSpellings, kTrainSpellings);
  std::string best;
  // Starting at 3 admits only distances 0 to 2. The strict comparison keeps the first spelling in
  // table order when two tie.
  int best_distance = 3;
  for (const char* spelling : spellings) {
    const std::string_view s = spelling;
    // Lengths further apart than two edits cannot come within two.
    if (item.size() > s.size() + 2 || s.size() > item.size() + 2) continue;
    const int d = edit_distance(item, s);
    if (d < best_distance) {
      best_distance = d;
      best = spelling;
    }
  }
  return best;
}

bool contains(std::string_view item, std::string_view part) {
  return item.find(part) != std::string_view::npos;
}

// Only ASCII letters fold, as in the "C" locale the program runs in; the
// parts are lower case already.
bool contains_any_case(std::string_view item, std::string_view part) {
  // An empty part is found in any item, matching what contains returns.
  if (part.empty()) return true;
  if (item.size() < part.size()) return false;
  for (size_t i = 0; i + part.size() <= item.size(); ++i) {
    size_t k = 0;
    while (k < part.size() && lower(item[i + k]) == lower(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

std::string in_quotes(std::string_view item) { return "'" + std::string(item) + "'"; }

std::string plural_article(int64_t n) {
  const std::string digits = std::to_string(n);
  // Gli is used when the first digit is 8 (otto, ottanta, ottocento), or when the number starts
  // with "11" and has two or five digits (undici, undicimila); 110 starts with "11" but gets "i".
  // For a negative n the first character is the sign, so the answer is "i".
  const bool vowel = digits[0] == '8' ||
                     (digits.rfind("11", 0) == 0 && (digits.size() == 2 || digits.size() == 5));
  return vowel ? "gli" : "i";
}

bool looks_like_number(std::string_view item) {
  // One leading sign is skipped. An empty item or a lone sign is rejected, and leading zeros and
  // any length are accepted.
  size_t i = !item.empty() && (item[0] == '-' || item[0] == '+') ? 1 : 0;
  if (i == item.size()) return false;
  for (; i < item.size(); ++i) {
    if (item[i] < '0' || item[i] > '9') return false;
  }
  return true;
}

}  // namespace scengen
