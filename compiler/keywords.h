#pragma once

// The record keywords of the two texts, as data: which words a keyword item
// must contain for each record, in the order the parser makes its tests,
// and how the keyword is spelt in the carried texts. The readers make the
// same tests in their own code; these tables serve the warnings, which ask
// of an item what the readers do not: does it match no record, or two, or
// one of the other block, or one in the wrong case?

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace scengen {

// Substring tests on an item: `contains` is exact, `contains_any_case` folds
// ASCII letters.
bool contains(std::string_view item, std::string_view part);
bool contains_any_case(std::string_view item, std::string_view part);

// Where a keyword item is read: the line text's general block, the line
// text's positioned records after it, or the train text.
enum class KeywordBlock { kGeneral, kPositioned, kTrain };

struct KeywordTest {
  const char* first;   // the item contains it ...
  const char* second;  // ... and this too, unless null
  bool any_case;       // false: the exact lower-case letters
  const char* record;  // what the record is, in a message: "pendenza"
};

// The tests of a block in the parser's order.
std::span<const KeywordTest> keyword_tests(KeywordBlock block);

// The bits of the tests, block by block, in the order above.
namespace keyword {
inline constexpr uint32_t kRouteLength = 1u << 0;  // general block
inline constexpr uint32_t kChainageThree = 1u << 1;
inline constexpr uint32_t kBackgroundOne = 1u << 4;
inline constexpr uint32_t kBackgroundTwo = 1u << 5;
inline constexpr uint32_t kBackgroundThree = 1u << 6;
inline constexpr uint32_t kRepetition = 1u << 7;
inline constexpr uint32_t kGradient = 1u << 0;  // positioned records
inline constexpr uint32_t kCurve = 1u << 1;
inline constexpr uint32_t kMountain = 1u << 2;
inline constexpr uint32_t kIndicators = 1u << 3;
inline constexpr uint32_t kCaption = 1u << 4;
inline constexpr uint32_t kBrakedMass = 1u << 0;  // train text
inline constexpr uint32_t kCars = 1u << 1;
inline constexpr uint32_t kLineSpeed = 1u << 2;
inline constexpr uint32_t kAdhesion = 1u << 3;
inline constexpr uint32_t kClock = 1u << 4;
inline constexpr uint32_t kSand = 1u << 5;
inline constexpr uint32_t kSignal = 1u << 6;
inline constexpr uint32_t kSlowdown = 1u << 7;
inline constexpr uint32_t kReduction = 1u << 8;
inline constexpr uint32_t kStation = 1u << 9;
}  // namespace keyword

// Bit i set when the item passes test i of the block.
uint32_t match_keywords(KeywordBlock block, std::string_view item);

// Bit i set when the item would pass test i of the block if letter case did
// not count.
uint32_t match_keywords_any_case(KeywordBlock block, std::string_view item);

// The carried spelling nearest to the item, letter case aside, when it lies
// within two edits (a letter added, dropped or changed); empty otherwise.
std::string nearest_keyword(KeywordBlock block, std::string_view item);

// Edits between two texts, letter case aside (Levenshtein distance).
int edit_distance(std::string_view a, std::string_view b);

// An item as warnings show it: 'pendenze'.
std::string in_quotes(std::string_view item);

// The article before a plural count: "i 2 valori", but "gli 8 valori" and
// "gli 11 valori", by the sound of the number's first word (otto, undici,
// ottanta, undicimila).
std::string plural_article(int64_t n);

// Whether a text item reads as a number item: an optional sign and decimal
// digits.
bool looks_like_number(std::string_view item);

}  // namespace scengen
