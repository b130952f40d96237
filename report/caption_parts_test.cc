/*
 * A table of captions checks the three accepted shapes with their padding trimmed, and every
 * malformed text that must give nothing. Each case compares presence first, then kind, name and
 * length.
 */
#include "report/caption_parts.h"

#include <gtest/gtest.h>

namespace scengen {
namespace {

// The carried form in its three shapes, padded as the carried line pads
// it; anything else stays whole.
TEST(CaptionParts, GroupsGiveKindNameAndLength) {
  const struct {
    std::string text;
    std::optional<CaptionParts> expected;
  } cases[] = {
      {"(Galleria )(ROCCAVERA)( 1276 m. )", CaptionParts{"Galleria", "ROCCAVERA", "1276 m."}},
      {"(   Galleria   )(MONTE SERRANTE)(  8099 m.     )",
       CaptionParts{"Galleria", "MONTE SERRANTE", "8099 m."}},
      {"(Gall.elic.)(VALLESCURA)( 1502 m.  )  ",
       CaptionParts{"Gall.elic.", "VALLESCURA", "1502 m."}},
      {"( Viadotto )(RIOSPINOSO)", CaptionParts{"Viadotto", "RIOSPINOSO", ""}},
      {"(BORALIA)", CaptionParts{"", "BORALIA", ""}},
      {"()()()", CaptionParts{"", "", ""}},
      // Not the form: shown as it stands.
      {"", std::nullopt},
      {"Galleria ROCCAVERA", std::nullopt},
      {" (Galleria)(ROCCAVERA)", std::nullopt},
      {"(Galleria) (ROCCAVERA)", std::nullopt},
      {"(Galleria)(ROCCAVERA)( 1276 m. )(x)", std::nullopt},
      {"(Galleria)(ROCCAVERA", std::nullopt},
      {"(Galleria (nord))(ROCCAVERA)", std::nullopt},
      {"(Galleria)ROCCAVERA", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<CaptionParts> parts = caption_parts(c.text);
    // ASSERT stops a case whose presence differs before the fields are compared.
    ASSERT_EQ(parts.has_value(), c.expected.has_value());
    if (!parts) continue;
    EXPECT_EQ(parts->kind, c.expected->kind);
    EXPECT_EQ(parts->name, c.expected->name);
    EXPECT_EQ(parts->length, c.expected->length);
  }
}

}  // namespace
}  // namespace scengen
