/*
 * Turns number text and binary, Decimal and integer values into one exact decimal form,
 * ScannedNumber, and rounds that form once into each automation numeric type. scanNumber reads
 * script text: "&H"/"&O" forms, the locale's currency, group and decimal characters, parenthesised
 * or trailing signs, and an exponent. scanDouble, scanSingle, scanDecimal and scanInteger build
 * the same form from values. The scannedTo* functions convert it. Double and Single go through an
 * exact fast path or from_chars, while the integer types, Currency and Decimal go through
 * scannedRoundScaled's half-to-even rounding. Each noexcept conversion reports a range failure
 * with false, and its other overload raises overflow instead.
 */
#include "platform/automation/number_scan.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/number_locale.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::detail {
namespace {

using U128 = UInt128;

// Exponents past this are far outside every type's range; clamping keeps the arithmetic in int.
constexpr int kExponentClamp = 100000;

bool isDigit(char16_t c) noexcept {
  return c >= u'0' && c <= u'9';
}

// Gives -1 for any character that is not a hex digit, which also ends a radix scan.
int hexDigitValue(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads the digits after "&H" or "&O" into out.bits, four or three bits per digit. An octal scan
// stops at 8 or 9, because their value is not below the base. At least one digit is needed and
// only blanks may follow it, so "&H" alone or "&H1G" fails.
bool scanRadix(std::u16string_view s, std::size_t i, ScannedNumber& out) noexcept {
  // s[i] is the '&'.
  ++i;
  if (i >= s.size()) return false;
  unsigned shift;
  if (s[i] == u'H' || s[i] == u'h') {
    shift = 4;
  } else if (s[i] == u'O' || s[i] == u'o') {
    shift = 3;
  } else {
    return false;
  }
  ++i;
  const std::uint64_t base = 1u << shift;
  std::uint64_t bits = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    const int d = hexDigitValue(s[i]);
    if (d < 0 || static_cast<std::uint64_t>(d) >= base) break;
    any = true;
    // Checked before the shift: a set bit among the top `shift` bits would be pushed out, so the
    // value needs more than 64 bits. Scanning goes on so that the rest of the text is still
    // checked.
    if (bits >> (64 - shift) != 0) out.radixTooBig = true;
    bits = (bits << shift) | static_cast<std::uint64_t>(d);
  }
  while (i < s.size() && isBlank(s[i])) ++i;
  if (!any || i != s.size()) return false;
  out.radix = true;
  out.bits = bits;
  return true;
}

// Keeps leading zeros out of the digits. In the integer part they add nothing; in the fraction
// each one still lowers the exponent, so "0.05" gives digits "5" and exponent -2. A digit dropped
// past kMaxDigits sets sticky when it is non-zero. A dropped integer digit still raises the
// exponent by one, while a dropped fraction digit changes nothing.
void appendDigit(ScannedNumber& out, char c, bool fraction) noexcept {
  if (out.count == 0 && c == '0') {
    if (fraction) --out.exponent;
    return;
  }
  if (out.count < ScannedNumber::kMaxDigits) {
    out.digits[out.count++] = c;
    if (fraction) --out.exponent;
  } else {
    if (c != '0') out.sticky = true;
    if (!fraction) ++out.exponent;
  }
}

// Folds trailing zeros into the exponent, so 1200 becomes digits "12" with exponent 2. Zero is
// normalised to count 0, exponent 0 and no sticky flag, the form the converters test for.
void stripTrailingZeros(ScannedNumber& n) noexcept {
  while (n.count > 0 && n.digits[n.count - 1] == '0') {
    --n.count;
    ++n.exponent;
  }
  if (n.count == 0) {
    n.exponent = 0;
    n.sticky = false;
  }
}

// Parses "d.ddde+XX" as std::to_chars writes it in scientific form.
ScannedNumber scanScientific(const char* p, const char* end, bool negative) noexcept {
  ScannedNumber n;
  n.negative = negative;
  int exp10 = 0;
  const char* e = static_cast<const char*>(std::memchr(p, 'e', static_cast<std::size_t>(end - p)));
  // The '+' is skipped because from_chars does not take it; with "1.2345e+05" this gives exp10 =
  // 5.
  if (e) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp10);
  const char* stop = e ? e : end;
  for (; p < stop; ++p) {
    if (*p != '.' && n.count < ScannedNumber::kMaxDigits) n.digits[n.count++] = *p;
  }
  // The first digit stands at 10^exp10, so the last one stands count-1 places lower. "1.2345e+05"
  // gives digits "12345" and exponent 5-4 = 1, which is 123450.
  n.exponent = exp10 - (n.count - 1);
  stripTrailingZeros(n);
  return n;
}

// Every power up to 1e22 is exact as a double, which the fast path in scannedToDouble needs.
const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Writes the digits in the form from_chars reads, with a trailing 1 standing for dropped digits
// so that a value just above a halfway point is not rounded as if it were on it.
std::size_t writeForFromChars(const ScannedNumber& n, char* buf) noexcept {
  std::size_t len = 0;
  if (n.negative) buf[len++] = '-';
  std::memcpy(buf + len, n.digits, static_cast<std::size_t>(n.count));
  len += static_cast<std::size_t>(n.count);
  int exp = n.exponent;
  if (n.sticky) {
    buf[len++] = '1';
    // The extra digit lowers the scale by one place, so digits "5" with exponent 0 and sticky are
    // written as "51e-1".
    --exp;
  }
  buf[len++] = 'e';
  len += static_cast<std::size_t>(std::to_chars(buf + len, buf + len + 12, exp).ptr - (buf + len));
  return len;
}

// leading is the power of ten of the first digit; digits "12345" with exponent 1 give 5. Above
// maxExp10 the value is out of range. Below minExp10 it is far under the smallest subnormal and
// stays 0 without parsing. In between, from_chars rounds the written digits. If it still reports
// out of range, a leading power at or below 0 is an underflow, kept as 0 and in range, and a
// positive one is an overflow.
template <class Float>
bool scannedToFloat(const ScannedNumber& n, int maxExp10, int minExp10, Float& out) noexcept {
  out = 0;
  if (n.radix) {
    double v = 0;
    if (!radixValue(n, v)) return false;
    out = static_cast<Float>(v);
    return true;
  }
  if (n.count == 0) return true;
  const int leading = n.count + n.exponent - 1;  // power of ten of the first digit
  if (leading > maxExp10) return false;
  if (leading < minExp10) return true;
  // Room for a sign, kMaxDigits digits, the sticky digit, the 'e' and the exponent text.
  char buf[ScannedNumber::kMaxDigits + 24];
  const std::size_t len = writeForFromChars(n, buf);
  Float value = 0;
  const auto [ptr, ec] = std::from_chars(buf, buf + len, value);
  if (ec == std::errc::result_out_of_range) return leading <= 0;
  (void)ptr;
  out = value;
  return true;
}

void raiseUnlessInRange(bool inRange) {
  if (!inRange) raiseVbError(vberr::kOverflow);
}

}  // namespace

// Accepts, in order: blanks, then either a radix form or an optional '(' followed by at most one
// currency symbol and one sign in either order. Then come digits with group characters, an
// optional fraction and exponent, an optional trailing sign, the ')' and blanks. Inside
// parentheses no sign is taken, because the parentheses themselves mean negative. With ','
// grouping and '.' decimal, "(1,234.50)" gives digits "12345", exponent -1, negative.
bool scanNumber(std::u16string_view s, ScannedNumber& out) noexcept {
  out = ScannedNumber{};
  std::size_t i = 0;
  const std::size_t size = s.size();
  while (i < size && isBlank(s[i])) ++i;
  if (i < size && s[i] == u'&') return scanRadix(s, i, out);

  const NumberLocale& locale = currentNumberLocale();
  bool paren = false, currency = false, sign = false;
  if (i < size && s[i] == u'(') {
    paren = true;
    ++i;
  }
  for (; i < size; ++i) {
    if (s[i] == locale.currency && !currency) {
      currency = true;
    } else if ((s[i] == u'-' || s[i] == u'+') && !sign && !paren) {
      sign = true;
      out.negative = s[i] == u'-';
    } else {
      break;
    }
  }

  bool anyDigit = false;
  for (; i < size; ++i) {
    const char16_t c = s[i];
    if (isDigit(c)) {
      anyDigit = true;
      appendDigit(out, static_cast<char>(c), false);
    } else if (c != locale.group || !anyDigit) {
      break;
    }
  }
  if (i < size && s[i] == locale.decimal) {
    for (++i; i < size && isDigit(s[i]); ++i) {
      anyDigit = true;
      appendDigit(out, static_cast<char>(s[i]), true);
    }
  }
  // Text with no digit at all, such as "." or a lone currency symbol, is not a number.
  if (!anyDigit) return false;

  if (i < size && (s[i] == u'e' || s[i] == u'E')) {
    ++i;
    bool expNegative = false;
    if (i < size && (s[i] == u'+' || s[i] == u'-')) expNegative = s[i++] == u'-';
    // An 'e' needs at least one digit after it, so "1e" and "1e+" fail.
    if (i >= size || !isDigit(s[i])) return false;
    int exp = 0;
    for (; i < size && isDigit(s[i]); ++i) {
      // Accumulation stops once the clamp is passed, which keeps exp inside int however many
      // exponent digits follow; the sum is clamped again below.
      if (exp < kExponentClamp) exp = exp * 10 + (s[i] - u'0');
    }
    out.exponent += expNegative ? -exp : exp;
    if (out.exponent > kExponentClamp) out.exponent = kExponentClamp;
    if (out.exponent < -kExponentClamp) out.exponent = -kExponentClamp;
  }

  while (i < size && isBlank(s[i])) ++i;
  // Automation also reads a sign written after the number, as in "5-".
  if (!sign && !paren && i < size && (s[i] == u'-' || s[i] == u'+')) {
    out.negative = s[i++] == u'-';
    while (i < size && isBlank(s[i])) ++i;
  }
  if (paren) {
    if (i >= size || s[i] != u')') return false;
    out.negative = true;
    ++i;
    while (i < size && isBlank(s[i])) ++i;
  }
  if (i != size) return false;
  stripTrailingZeros(out);
  // "-0" reads as plain zero.
  if (out.count == 0) out.negative = false;
  return true;
}

// Scientific form with precision-1 fraction digits gives `precision` significant digits, rounded
// by to_chars. The sign is taken from signbit and only the magnitude is formatted.
ScannedNumber scanDouble(double v, int precision) noexcept {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                               precision - 1);
  return scanScientific(buf, r.ptr, std::signbit(v));
}

ScannedNumber scanSingle(float v, int precision) noexcept {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                               precision - 1);
  return scanScientific(buf, r.ptr, std::signbit(v));
}

// Writes the magnitude's decimal digits in reverse and then reorders them; 40 places hold any
// 128-bit value. The scale counts decimals, so magnitude 12345 with scale 2 gives exponent -2.
ScannedNumber scanDecimal(const Decimal& v) noexcept {
  ScannedNumber n;
  U128 m = v.magnitude();
  char rev[40];
  int len = 0;
  while (m != 0) {
    rev[len++] = static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  }
  for (int k = 0; k < len; ++k) n.digits[k] = rev[len - 1 - k];
  n.count = len;
  n.exponent = -static_cast<int>(v.scale);
  n.negative = v.negative;
  stripTrailingZeros(n);
  if (n.count == 0) n.negative = false;
  return n;
}

ScannedNumber scanInteger(std::int64_t v, int exponent) noexcept {
  ScannedNumber n;
  n.negative = v < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN's magnitude representable. The exponent is the
  // caller's power of ten, applied to v unchanged.
  std::uint64_t m = n.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const auto r = std::to_chars(n.digits, n.digits + ScannedNumber::kMaxDigits, m);
  n.count = static_cast<int>(r.ptr - n.digits);
  n.exponent = exponent;
  stripTrailingZeros(n);
  if (n.count == 0) n.negative = false;
  return n;
}

bool scannedToDouble(const ScannedNumber& n, double& out) noexcept {
  // Both factors exact, so the one rounding of the product or quotient is the correct one.
  if (!n.radix && !n.sticky && n.count <= 15 && n.exponent >= -22 && n.exponent <= 22) {
    // With at most 15 digits the integer is below 2^53 and converts to double exactly.
    std::int64_t d = 0;
    for (int k = 0; k < n.count; ++k) d = d * 10 + (n.digits[k] - '0');
    double v = static_cast<double>(d);
    v = n.exponent >= 0 ? v * kExactPowers[n.exponent] : v / kExactPowers[-n.exponent];
    out = n.negative ? -v : v;
    return true;
  }
  // 308 and -330 bracket double's range: the largest finite value is below 10^309, and the
  // smallest subnormal is about 4.9e-324.
  return scannedToFloat<double>(n, 308, -330, out);
}

bool scannedToSingle(const ScannedNumber& n, float& out) noexcept {
  // Float's largest value is below 10^39 and its smallest subnormal is about 1.4e-45.
  return scannedToFloat<float>(n, 38, -50, out);
}

double scannedToDouble(const ScannedNumber& n) {
  double v = 0;
  raiseUnlessInRange(scannedToDouble(n, v));
  return v;
}

float scannedToSingle(const ScannedNumber& n) {
  float v = 0;
  raiseUnlessInRange(scannedToSingle(n, v));
  return v;
}

// Scales by 10^shift and splits the digits at the point of that scaled value. With total >= 0 the
// result is exact, and 38 digits always fit in 128 bits. Otherwise the first keep digits form the
// result and the next digit decides the rounding. Digits "25" with exponent -1 and shift 0 keep
// "2", drop a 5 with nothing after it, and stay at 2 because 2 is even; "35" gives 4. A keep below
// 0 means the value is under a tenth of one unit, so it rounds to 0.
bool scannedRoundScaled(const ScannedNumber& n, int shift, U128& out) noexcept {
  constexpr int kMax = 38;
  out = 0;
  if (n.count == 0) return true;
  const int total = n.exponent + shift;  // value * 10^shift = digits * 10^total
  if (total >= 0) {
    if (n.count + total > kMax) return false;
    U128 m = 0;
    for (int k = 0; k < n.count; ++k) m = m * 10 + static_cast<unsigned>(n.digits[k] - '0');
    for (int k = 0; k < total; ++k) m *= 10;
    out = m;
    return true;
  }
  const int keep = n.count + total;
  if (keep < 0) return true;
  if (keep > kMax) return false;
  U128 m = 0;
  for (int k = 0; k < keep; ++k) m = m * 10 + static_cast<unsigned>(n.digits[k] - '0');
  const int first = n.digits[keep] - '0';
  // The digits were stripped of trailing zeros, so anything after the first dropped digit is
  // non-zero exactly when there is a further digit or the sticky flag.
  const bool rest = keep + 1 < n.count || n.sticky;
  if (first > 5 || (first == 5 && (rest || (m & 1) != 0))) ++m;
  out = m;
  return true;
}

// The radix form is range-checked on its double value. The decimal form is rounded half to even
// first and then checked on its magnitude, which for a negative value may reach -min.
bool scannedToInteger(const ScannedNumber& n, std::int64_t min, std::int64_t max,
                      std::int64_t& out) noexcept {
  out = 0;
  if (n.radix) {
    double v = 0;
    if (!radixValue(n, v) || !(v >= static_cast<double>(min) && v <= static_cast<double>(max))) {
      return false;
    }
    out = static_cast<std::int64_t>(v);
    return true;
  }
  U128 m;
  if (!scannedRoundScaled(n, 0, m)) return false;
  if (n.negative) {
    if (m > static_cast<U128>(0 - static_cast<std::uint64_t>(min)) && m != 0) return false;
    // Unsigned negation, so a magnitude of 2^63 becomes INT64_MIN without signed overflow.
    out = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(m));
    return true;
  }
  if (m > static_cast<U128>(max)) return false;
  out = static_cast<std::int64_t>(m);
  return true;
}

// Rounds at shift 4, to four decimals. For example, 1.23456 becomes 12345.6 and rounds to 12346.
bool scannedToCurrency(const ScannedNumber& n, Currency& out) noexcept {
  out = Currency{};
  if (n.radix) {
    double v = 0;
    // 922337203685477 is the integer part of INT64_MAX / 10^4, checked before the multiplication
    // by kScale.
    if (!radixValue(n, v) || std::fabs(v) > 922337203685477.0) return false;
    out = Currency{static_cast<std::int64_t>(v) * Currency::kScale};
    return true;
  }
  U128 m;
  if (!scannedRoundScaled(n, 4, m)) return false;
  constexpr U128 kMaxPositive = static_cast<U128>(std::numeric_limits<std::int64_t>::max());
  // A negative magnitude may be one more than INT64_MAX, which becomes INT64_MIN.
  if (m > kMaxPositive + (n.negative ? 1 : 0)) return false;
  const auto bits = static_cast<std::uint64_t>(m);
  out = Currency{static_cast<std::int64_t>(n.negative ? 0 - bits : bits)};
  return true;
}

// Starts at the finest scale the digits ask for, capped at Decimal::kMaxScale. It gives up one
// decimal per try until the rounded magnitude fits in 96 bits; a failure at scale 0 means the
// integer part is too large. Trailing zeros are then removed. "0." followed by forty 9s rounds at
// scale 28 to 10^28, which fits, and strips down to 1 with scale 0.
bool scannedToDecimal(const ScannedNumber& n, Decimal& out) noexcept {
  out = Decimal{};
  if (n.radix) {
    double v = 0;
    if (!radixValue(n, v)) return false;
    // The magnitude type is unsigned, so the sign goes in the flag and fabs supplies the
    // magnitude.
    out = Decimal::fromMagnitude(static_cast<U128>(std::fabs(v)), 0, v < 0);
    return true;
  }
  if (n.count == 0) return true;
  constexpr U128 kLimit = static_cast<U128>(1) << 96;
  int scale = n.exponent >= 0 ? 0 : -n.exponent;
  if (scale > Decimal::kMaxScale) scale = Decimal::kMaxScale;
  // Each step gives up one decimal; 29 digits always fit once the scale is small enough.
  for (;; --scale) {
    U128 m;
    if (scannedRoundScaled(n, scale, m) && m < kLimit) {
      while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
      }
      out = Decimal::fromMagnitude(m, static_cast<std::uint8_t>(scale), n.negative);
      return true;
    }
    if (scale == 0) return false;
  }
}

bool radixValue(const ScannedNumber& n, double& out) noexcept {
  if (n.radixTooBig) return false;
  if (n.bits <= 0xFFFFFFFFu) {
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(n.bits));
  } else {
    // Patterns above 2^53 can lose low bits in this conversion to double.
    out = static_cast<double>(n.bits);
  }
  return true;
}

// Each of these overloads calls its noexcept form and raises overflow when that form reports
// false.
std::int64_t scannedToInteger(const ScannedNumber& n, std::int64_t min, std::int64_t max) {
  std::int64_t v = 0;
  raiseUnlessInRange(scannedToInteger(n, min, max, v));
  return v;
}

Currency scannedToCurrency(const ScannedNumber& n) {
  Currency v;
  raiseUnlessInRange(scannedToCurrency(n, v));
  return v;
}

Decimal scannedToDecimal(const ScannedNumber& n) {
  Decimal v;
  raiseUnlessInRange(scannedToDecimal(n, v));
  return v;
}

double radixValue(const ScannedNumber& n) {
  double v = 0;
  raiseUnlessInRange(radixValue(n, v));
  return v;
}

}  // namespace vantorel::detail
