#include "report/html_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "inspect/utf8.h"

namespace scengen {
namespace {

// One character of `bytes` at i, escaped, into *out; returns its length.
size_t append_character(std::string_view bytes, size_t i, std::string* out) {
  const unsigned char b = static_cast<unsigned char>(bytes[i]);
  switch (b) {
    case '&':
      *out += "&amp;";
      return 1;
    case '<':
      *out += "&lt;";
      return 1;
    case '>':
      *out += "&gt;";
      return 1;
    case '"':
      *out += "&quot;";
      return 1;
    case '\'':
      *out += "&#39;";
      return 1;
    default:
      break;
  }
  if (b < 0x20 || b == 0x7F) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    *out += hex;
    return 1;
  }
  if (const size_t n = utf8_length(bytes, i); n > 0) {
    out->append(bytes.substr(i, n));
    return n;
  }
  if (b < 0xA0) {  // a C1 control, taken as Latin-1
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    *out += hex;
  } else {
    append_latin1(out, b);
  }
  return 1;
}

}  // namespace

std::string html_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) i += append_character(bytes, i, &out);
  return out;
}

std::string html_label(std::string_view bytes, size_t max_chars) {
  std::string out;
  size_t chars = 0;
  bool blank = false;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == ' ' || bytes[i] == '\t') {
      blank = true;
      ++i;
      continue;
    }
    if (blank && !out.empty()) {
      if (++chars > max_chars) return out + "…";
      out += ' ';
    }
    blank = false;
    if (++chars > max_chars) return out + "…";
    i += append_character(bytes, i, &out);
  }
  return out;
}

namespace {

// printf("%.*f") of v, written by to_chars, which writes the same digits
// (both round the exact binary value half to even) without printf's parsing
// and big-number arithmetic: the map has some hundred thousand of them.
// What does not fit 31 characters is cut there by snprintf, as ever.
std::string fixed(double v, int decimals) {
  char text[32];
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) {
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
  }
  return std::string(text, end);
}

// fixed(v, decimals) for decimals 1 to 3, with a zero never negative, the
// quick way where it is surely the same: v × 10^decimals rounded to an
// integer. Below 2^40 the product is within 2^-13 of its exact value, and
// the fraction after its floor is exact, so unless that fraction is within
// 2^-10 of a half, the product rounds to the integer the exact value rounds
// to. False (for fixed() to say it) near a half, where printf's rounding to
// even of the exact binary value decides, and for values that large.
bool quick_fixed(double v, int decimals, std::string* text) {
  constexpr int64_t kScales[] = {1, 10, 100, 1000};
  const int64_t scale = kScales[decimals];
  const double scaled = v * static_cast<double>(scale);
  if (!(std::fabs(scaled) < 0x1p40)) return false;
  const double below = std::floor(scaled);
  const double fraction = scaled - below;
  if (std::fabs(fraction - 0.5) <= 0x1p-10) return false;
  const int64_t rounded = static_cast<int64_t>(below) + (fraction > 0.5 ? 1 : 0);
  const uint64_t units = static_cast<uint64_t>(rounded < 0 ? -rounded : rounded);
  // The digits from the last, the decimals first: "-12.345".
  char digits[32];
  char* p = digits + sizeof digits;
  uint64_t left = units;
  for (int d = 0; d < decimals; ++d, left /= 10) *--p = static_cast<char>('0' + left % 10);
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + left % 10);
    left /= 10;
  } while (left > 0);
  if (rounded < 0) *--p = '-';
  text->assign(p, digits + sizeof digits);
  return true;
}

}  // namespace

std::string svg_number(double v) {
  std::string text;
  if (quick_fixed(v, 1, &text)) return text;
  text = fixed(v, 1);
  return text == "-0.0" ? "0.0" : text;
}

std::string svg_fine(double v) {
  std::string text;
  if (quick_fixed(v, 3, &text)) return text;
  text = fixed(v, 3);
  return text == "-0.000" ? "0.000" : text;
}

std::string km_text(int64_t metres) {
  // "-12.345": the kilometres, then the metres in three digits. Written
  // without printf: the longest line's page holds some 10,000 of them.
  const uint64_t m = metres < 0 ? 0 - static_cast<uint64_t>(metres) : static_cast<uint64_t>(metres);
  char text[32];
  char* p = text;
  if (metres < 0) *p++ = '-';
  p = std::to_chars(p, text + sizeof text, m / 1000).ptr;
  const auto rest = static_cast<unsigned>(m % 1000);
  *p++ = '.';
  *p++ = static_cast<char>('0' + rest / 100);
  *p++ = static_cast<char>('0' + rest / 10 % 10);
  *p++ = static_cast<char>('0' + rest % 10);
  return std::string(text, p);
}

std::string clock_text(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace scengen
