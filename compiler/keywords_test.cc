/*
 * Checks the keyword tables and helpers against fixed cases: the exact and case-folded masks of
 * sample items, the nearest spellings, the edit distances, the substring and number tests, and the
 * plural articles. Each case runs under SCOPED_TRACE, so a failure names the item or number.
 */
#include "compiler/keywords.h"

#include <gtest/gtest.h>

#include <string>

namespace scengen {
namespace {

TEST(Keywords, TheMasksFollowTheParsersTests) {
  const struct {
    KeywordBlock block;
    const char* item;
    uint32_t exact;
    uint32_t any_case;
  } cases[] = {
      {KeywordBlock::kGeneral, "Lunghezza Percorso", keyword::kRouteLength, keyword::kRouteLength},
      {KeywordBlock::kGeneral, "Progressiva chilometrica uno", 0, 1u << 3},
      {KeywordBlock::kGeneral, "sfondo tre", keyword::kBackgroundThree, keyword::kBackgroundThree},
      {KeywordBlock::kPositioned, "cartello_indicatore", keyword::kCaption, keyword::kCaption},
      {KeywordBlock::kPositioned, "indicatori_vmax", keyword::kIndicators, keyword::kIndicators},
      {KeywordBlock::kPositioned, "PENDENZA curvaS4", keyword::kGradient | keyword::kCurve,
       keyword::kGradient | keyword::kCurve},
      {KeywordBlock::kTrain, "percentuale massa frenata", keyword::kBrakedMass,
       keyword::kBrakedMass},
      {KeywordBlock::kTrain, "velocita", keyword::kLineSpeed, keyword::kLineSpeed},
      {KeywordBlock::kTrain, "[segnali]", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(match_keywords(c.block, c.item), c.exact);
    EXPECT_EQ(match_keywords_any_case(c.block, c.item), c.any_case);
  }
}

TEST(Keywords, TheNearestWithinTwoEdits) {
  const struct {
    KeywordBlock block;
    const char* item;
    const char* nearest;
  } cases[] = {
      {KeywordBlock::kPositioned, "pendenze", "pendenza"},
      {KeywordBlock::kPositioned, "Montgna", "montagna"},
      {KeywordBlock::kPositioned, "curvs4", "curvas4"},
      {KeywordBlock::kTrain, "segnal", "segnale"},
      {KeywordBlock::kTrain, "stazone", "stazione"},
      {KeywordBlock::kTrain, "semaforo", ""},
      {KeywordBlock::kGeneral, "sfondo uni", "sfondo uno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(nearest_keyword(c.block, c.item), c.nearest);
  }
  // A string against the empty one costs its length. A difference in case alone costs nothing.
  EXPECT_EQ(edit_distance("", "abc"), 3);
  EXPECT_EQ(edit_distance("Segnale", "segnale"), 0);
  EXPECT_EQ(edit_distance("kitten", "sitting"), 3);
}

TEST(Keywords, SmallWords) {
  EXPECT_TRUE(contains_any_case("VeLoCiTa", "velocit"));
  EXPECT_FALSE(contains_any_case("velo", "velocit"));
  EXPECT_FALSE(contains("Progressiva", "progressiva"));
  EXPECT_TRUE(looks_like_number("-7"));
  EXPECT_TRUE(looks_like_number("+0042"));
  EXPECT_FALSE(looks_like_number("-"));
  EXPECT_FALSE(looks_like_number("12.5"));
  EXPECT_FALSE(looks_like_number(""));
  for (const auto& [n, article] : std::initializer_list<std::pair<int64_t, const char*>>{
           {2, "i"}, {8, "gli"}, {11, "gli"}, {12, "i"}, {80, "gli"}, {110, "i"}, {11000, "gli"}}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(plural_article(n), article);
  }
}

}  // namespace
}  // namespace scengen
