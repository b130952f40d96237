#include "report/html_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace scengen {
namespace {

TEST(HtmlText, EveryTextIsSafeUtf8) {
  const struct {
    std::string bytes;
    std::string html;
  } cases[] = {
      {"(Galleria )(NOME)", "(Galleria )(NOME)"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"</svg><script>", "&lt;/svg&gt;&lt;script&gt;"},
      {"citt\xE0", "citt\xC3\xA0"},      // a single-byte à: its Latin-1 character
      {"citt\xC3\xA0", "citt\xC3\xA0"},  // UTF-8 as it stands
      {std::string("a\0b\x1B\x7F", 5), "a\\x00b\\x1B\\x7F"},  // no page may hold these
      {"\x85", "\\x85"},                                      // nor a C1 control
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(html_text(c.bytes), c.html);
  }
}

TEST(HtmlText, LabelsAreShortAndSingleSpaced) {
  const struct {
    std::string bytes;
    size_t max;
    std::string label;
  } cases[] = {
      {"(   Galleria   )(NOME)", 40, "( Galleria )(NOME)"},
      {"  lead and trail  ", 40, "lead and trail"},
      {"abcdef", 6, "abcdef"},
      {"abcdefg", 6, "abcdef…"},
      {"ab   cd", 3, "ab …"},
      {"\xC3\xA0\xC3\xA0\xC3\xA0", 2, "\xC3\xA0\xC3\xA0…"},  // characters, not bytes
      {"a&b", 2, "a&amp;…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(html_label(c.bytes, c.max), c.label);
  }
}

TEST(HtmlText, Numbers) {
  EXPECT_EQ(svg_number(12.25), "12.2");  // to even, as printf rounds
  EXPECT_EQ(svg_number(-0.04), "0.0");
  EXPECT_EQ(svg_number(-3.06), "-3.1");
  EXPECT_EQ(svg_fine(12.3456), "12.346");
  EXPECT_EQ(svg_fine(-0.0004), "0.000");
  EXPECT_EQ(km_text(8450), "8.450");
  EXPECT_EQ(km_text(96000), "96.000");
  EXPECT_EQ(km_text(0), "0.000");
  EXPECT_EQ(km_text(-50), "-0.050");
  EXPECT_EQ(km_text(-1234567), "-1234.567");
  EXPECT_EQ(km_text(INT64_MAX), "9223372036854775.807");
  EXPECT_EQ(km_text(INT64_MIN), "-9223372036854775.808");
  EXPECT_EQ(clock_text(62760), "17:26:00");
  EXPECT_EQ(clock_text(0), "00:00:00");
  EXPECT_EQ(clock_text(86399), "23:59:59");
}

// The coordinates are printf's, digit for digit: halfway cases, which
// round to even on the exact binary value, values that round to a negative
// zero, numbers too long for 31 characters, which are cut there, and
// numbers of every size and sign.
TEST(HtmlText, CoordinatesArePrintfs) {
  std::vector<double> values = {
      0.0625,     0.1875, 0.25,  0.35,    2.675,  1.0005,  1.00049999999999994,
      -0.0005,    -0.05,  -0.0,  0.0,     1e15,   1e22,    1e28,
      1e29,       1e30,   -1e28, 1.5e308, 5e-324, -5e-324, 123456.78949999999,
      640.0004999};
  std::mt19937_64 rng(20261213);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-6, 9)(rng));
    values.push_back(std::uniform_real_distribution<double>(-1, 1)(rng) * magnitude);
    // Halves and quarters of a thousandth, at which the rounding is a tie
    // in decimal though not always in binary.
    values.push_back(static_cast<double>(std::uniform_int_distribution<int>(-800000, 800000)(rng)) /
                     2000 / (i % 2 == 0 ? 1 : 20));
    // Sixteenths: ties in binary too, at the third decimal, as the
    // quick rounding must leave to printf's.
    values.push_back(static_cast<double>(std::uniform_int_distribution<int>(-80000, 80000)(rng)) /
                     16);
  }
  for (const double v : values) {
    char fine[32], coarse[32];
    std::snprintf(fine, sizeof fine, "%.3f", v);
    std::snprintf(coarse, sizeof coarse, "%.1f", v);
    SCOPED_TRACE(fine);
    EXPECT_EQ(svg_fine(v), std::string(fine) == "-0.000" ? "0.000" : fine);
    EXPECT_EQ(svg_number(v), std::string(coarse) == "-0.0" ? "0.0" : coarse);
  }
}

}  // namespace
}  // namespace scengen
