// The CBool/CByte/CInt/CLng/CSng/CDbl/CCur/CDate/CStr conversions. The interpreter calls these
// in its inner loop, so each is one switch on the type with the plain cases first and no
// allocation outside the text conversions.
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/number_scan.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {
namespace {

using detail::ScannedNumber;

// Default members returning objects whose default members return objects: past this depth the
// chain is taken to be a cycle.
constexpr int kMaxDefaultDepth = 16;

// The open interval of OLE dates from 1 January 100 to the end of 31 December 9999.
constexpr double kDateLow = -657435.0;
// isDate compares with both bounds strictly, so a value exactly at either end is out of range:
// convertDate then fails with an overflow, and so does convertString for a Date.
constexpr double kDateHigh = 2958466.0;

// The runtime error a conversion fails with (13, 6 or 94); kConverted when it succeeds. The
// conversions below return it, so that the engine's reads of stored values can fail without
// raising; the script-facing forms at the end of the file raise it.
using ConversionError = std::int32_t;
// Zero so that `if (const ConversionError error = ...)` reads as "if it failed"; every nonzero
// value is a runtime error number.
constexpr ConversionError kConverted = 0;

// The to* functions wrap their convert* call in this; success returns normally, and any other code
// is raised as a script error.
void raiseIfFailed(ConversionError error) {
  if (error != kConverted) [[unlikely]] {
    raiseVbError(error);
  }
}

// Text that detail::scanNumber does not accept as a number is a type mismatch, not an overflow.
// Text that scans but does not fit the target is reported later by the caller, as an overflow.
ConversionError scanText(const std::u16string& text, ScannedNumber& n) noexcept {
  return detail::scanNumber(text, n) ? kConverted : vberr::kTypeMismatch;
}

// Turns the bool of the scannedTo* helpers and of isDate into an overflow on false.
ConversionError inRange(bool fits) noexcept {
  return fits ? kConverted : vberr::kOverflow;
}

// Rounds half to even: CInt(2.5) is 2 and CInt(3.5) is 4. For a Byte, 255.5 rounds to 256 and
// overflows, while 255.4 rounds to 255 and fits.
template <class T>
ConversionError roundToRange(double v, T& out) noexcept {
  // nearbyint rounds half to even in the default rounding mode, as CInt and CLng do.
  const double r = std::nearbyint(v);
  // Written as a negated conjunction so that a NaN fails both comparisons and counts as overflow.
  // Infinities are also caught here, before the cast, which would otherwise be undefined.
  if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
        r <= static_cast<double>(std::numeric_limits<T>::max()))) {
    return vberr::kOverflow;
  }
  out = static_cast<T>(r);
  return kConverted;
}

// For whole numbers already held exactly. For a Byte the minimum is 0, so a Long of -1 overflows
// rather than wrapping to 255.
template <class T>
ConversionError checkRange(std::int64_t v, T& out) noexcept {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
    return vberr::kOverflow;
  }
  out = static_cast<T>(v);
  return kConverted;
}

// detail::scannedToInteger does the bounds check against T's limits. A false result is always
// reported as an overflow, never as a type mismatch.
template <class T>
ConversionError scannedToIntegral(const ScannedNumber& n, T& out) noexcept {
  std::int64_t v = 0;
  if (!detail::scannedToInteger(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                v)) {
    return vberr::kOverflow;
  }
  out = static_cast<T>(v);
  return kConverted;
}

// Rounds a Currency's scaled value to whole units, half to even. With scaled = 2.5·kScale, q is 2
// and r is kHalf; q is even, so the result stays 2. With 3.5·kScale, q is 3 and odd, so the result
// is 4.
std::int64_t roundCurrency(std::int64_t scaled) noexcept {
  std::int64_t q = scaled / Currency::kScale;
  const std::int64_t r = scaled % Currency::kScale;
  constexpr std::int64_t kHalf = Currency::kScale / 2;
  // C++ division truncates toward zero, so r takes the sign of scaled and at most one of these two
  // lines applies. For -3.5·kScale, q is -3 and r is -kHalf, giving -4.
  if (r > kHalf || (r == kHalf && (q & 1) != 0)) ++q;
  if (r < -kHalf || (r == -kHalf && (q & 1) != 0)) --q;
  return q;
}

// "&H" text fills the target's own width first, so CInt("&HFFFF") is -1 while CLng("&HFFFF")
// is 65535; wider values read as a Long's bit pattern, as the other conversions do.
template <class T>
ConversionError textToIntegral(const std::u16string& text, T& out) noexcept {
  // A scan failure is returned as it is (a type mismatch) before any range logic runs.
  ScannedNumber n;
  if (const ConversionError error = scanText(text, n)) return error;
  // For "&H" text whose bits fit T's unsigned width, the bits are reinterpreted. For a Byte,
  // Unsigned is uint8_t itself, so "&HFF" gives 255. Decimal text, or radix text that is too wide,
  // falls through to the range-checked path.
  if (n.radix && !n.radixTooBig) {
    using Unsigned = std::make_unsigned_t<T>;
    if (n.bits <= std::numeric_limits<Unsigned>::max()) {
      out = static_cast<T>(static_cast<Unsigned>(n.bits));
      return kConverted;
    }
  }
  return scannedToIntegral(n, out);
}

// An object converts through its default member, which may raise: only the raising forms
// reach these with one, the others follow the default member first (valueBehind).
template <class T>
ConversionError convertIntegral(const Variant& v, T& out) {
  // An array reports VarType::Array from type(), so it reaches default and is a type mismatch.
  // Error values are handled the same way.
  switch (v.type()) {
    case VarType::Long:
      return checkRange(std::int64_t{v.longValue()}, out);
    case VarType::Integer:
      return checkRange(std::int64_t{v.integerValue()}, out);
    case VarType::Double:
    case VarType::Date:
      return roundToRange(v.doubleValue(), out);
    case VarType::String:
      return textToIntegral(v.stringValue(), out);
    case VarType::Empty:
      out = 0;
      return kConverted;
    case VarType::Boolean:
      // True is all bits set: -1, or 255 for a Byte.
      out = v.boolValue() ? static_cast<T>(-1) : T{0};
      return kConverted;
    // A Byte fits every integral target here, so no range check is needed.
    case VarType::Byte:
      out = static_cast<T>(v.byteValue());
      return kConverted;
    case VarType::Single:
      return roundToRange(double{v.singleValue()}, out);
    // Rounds to whole units first (half to even) and only then checks the range: a Currency of
    // 32767.5 rounds to 32768 and overflows an Integer.
    case VarType::Currency:
      return checkRange(roundCurrency(v.currencyValue().scaled), out);
    case VarType::Decimal:
      return scannedToIntegral(detail::scanDecimal(v.decimalValue()), out);
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    // defaultValue only returns a value that is not an object, so this recursion goes one level
    // deep. Whatever the default member raises propagates to the caller.
    case VarType::Object:
      return convertIntegral(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// Reports an overflow only when a finite double becomes infinite as a float. An infinite or NaN
// input passes through unchanged, and values too small for a float become zero or subnormal
// without error.
ConversionError narrowToSingle(double v, float& out) noexcept {
  const auto f = static_cast<float>(v);
  if (std::isinf(f) && !std::isinf(v)) return vberr::kOverflow;
  out = f;
  return kConverted;
}

// Scales to the fixed-point form and rounds half to even. A NaN fails the comparison and is
// reported as an overflow. The upper bound is strict because 2^63 itself does not fit in an int64.
ConversionError currencyFromDouble(double v, Currency& out) noexcept {
  const double r = std::nearbyint(v * static_cast<double>(Currency::kScale));
  // 2^63 is exact in a double; the bounds are the int64 range.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return vberr::kOverflow;
  out = Currency{static_cast<std::int64_t>(r)};
  return kConverted;
}

// The magnitude is taken in unsigned arithmetic, so negating the most negative int64 wraps to 2^63
// instead of overflowing. The scale is 0 and the sign comes from v.
Decimal decimalFromInteger(std::int64_t v) noexcept {
  const auto m = static_cast<std::uint64_t>(v);
  return Decimal::fromMagnitude(v < 0 ? 0 - m : m, 0, v < 0);
}

bool isDate(double v) noexcept {
  return v > kDateLow && v < kDateHigh;
}

// Compares with a lower-case ASCII word, ignoring case.
bool equalsWord(std::u16string_view s, std::u16string_view lowerWord) noexcept {
  if (s.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// Blanks are trimmed for the word test only: " TRUE " is True. The number scan is given the
// untrimmed text.
ConversionError textToBool(const std::u16string& text, bool& out) noexcept {
  std::u16string_view s = text;
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  if (equalsWord(s, u"true")) {
    out = true;
    return kConverted;
  }
  if (equalsWord(s, u"false")) {
    out = false;
    return kConverted;
  }
  ScannedNumber n;
  if (const ConversionError error = scanText(text, n)) return error;
  // Radix text is True when any bit is set, or when the value overflowed the bits field
  // (radixTooBig). For all other numbers, n.count decides.
  out = n.radix ? n.bits != 0 || n.radixTooBig : n.count != 0;
  return kConverted;
}

// 24 chars hold any int64 (at most 20 with the sign), so to_chars cannot fail. The ASCII digits
// widen one to one into char16_t.
std::u16string integerText(std::int64_t v) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::u16string(buf, end);
}

// Each number is True when it is nonzero. A Single of -0.0 compares equal to 0 and is False, while
// NaN compares unequal and is True.
ConversionError convertBool(const Variant& v, bool& out) {
  switch (v.type()) {
    case VarType::Boolean:
      out = v.boolValue();
      return kConverted;
    case VarType::Long:
      out = v.longValue() != 0;
      return kConverted;
    case VarType::Integer:
      out = v.integerValue() != 0;
      return kConverted;
    case VarType::Double:
    case VarType::Date:
      out = v.doubleValue() != 0;
      return kConverted;
    case VarType::String:
      return textToBool(v.stringValue(), out);
    case VarType::Empty:
      out = false;
      return kConverted;
    case VarType::Byte:
      out = v.byteValue() != 0;
      return kConverted;
    case VarType::Single:
      out = v.singleValue() != 0;
      return kConverted;
    case VarType::Currency:
      out = v.currencyValue().scaled != 0;
      return kConverted;
    case VarType::Decimal:
      out = v.decimalValue().magnitude() != 0;
      return kConverted;
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertBool(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// Boolean True becomes -1, matching convertIntegral. Text that scans but does not fit a double is
// an overflow.
ConversionError convertDouble(const Variant& v, double& out) {
  switch (v.type()) {
    case VarType::Double:
    case VarType::Date:
      out = v.doubleValue();
      return kConverted;
    case VarType::Long:
      out = v.longValue();
      return kConverted;
    case VarType::Integer:
      out = v.integerValue();
      return kConverted;
    case VarType::String: {
      ScannedNumber n;
      if (const ConversionError error = scanText(v.stringValue(), n)) return error;
      return inRange(detail::scannedToDouble(n, out));
    }
    case VarType::Empty:
      out = 0;
      return kConverted;
    case VarType::Boolean:
      out = v.boolValue() ? -1 : 0;
      return kConverted;
    case VarType::Byte:
      out = v.byteValue();
      return kConverted;
    case VarType::Single:
      out = v.singleValue();
      return kConverted;
    case VarType::Currency:
      // The scaled int64 is converted to a double before dividing, so a Currency beyond 2^53
      // scaled units loses low digits.
      out = static_cast<double>(v.currencyValue().scaled) / Currency::kScale;
      return kConverted;
    case VarType::Decimal:
      return inRange(detail::scannedToDouble(detail::scanDecimal(v.decimalValue()), out));
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertDouble(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// String and Decimal are scanned straight to float, which rounds once rather than once to double
// and again to float. This also covers an object whose default value is text.
ConversionError convertSingle(const Variant& v, float& out) {
  switch (v.type()) {
    case VarType::Single:
      out = v.singleValue();
      return kConverted;
    case VarType::String: {
      ScannedNumber n;
      if (const ConversionError error = scanText(v.stringValue(), n)) return error;
      return inRange(detail::scannedToSingle(n, out));
    }
    case VarType::Decimal:
      return inRange(detail::scannedToSingle(detail::scanDecimal(v.decimalValue()), out));
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertSingle(defaultValue(v), out);
    // Every other type goes through convertDouble and is then narrowed, so its failures (Null,
    // type mismatch) match CDbl's.
    default: {
      double d = 0;
      if (const ConversionError error = convertDouble(v, d)) return error;
      return narrowToSingle(d, out);
    }
  }
}

ConversionError convertCurrency(const Variant& v, Currency& out) {
  constexpr std::int64_t kScale = Currency::kScale;
  switch (v.type()) {
    case VarType::Currency:
      out = v.currencyValue();
      return kConverted;
    case VarType::Long:
      out = Currency{static_cast<std::int64_t>(v.longValue()) * kScale};
      return kConverted;
    case VarType::Integer:
      out = Currency{static_cast<std::int64_t>(v.integerValue()) * kScale};
      return kConverted;
    case VarType::Byte:
      out = Currency{static_cast<std::int64_t>(v.byteValue()) * kScale};
      return kConverted;
    case VarType::Boolean:
      // True is -1 unit, stored as -kScale in the scaled form.
      out = Currency{v.boolValue() ? -kScale : 0};
      return kConverted;
    case VarType::Empty:
      out = Currency{};
      return kConverted;
    case VarType::Double:
    case VarType::Date:
      return currencyFromDouble(v.doubleValue(), out);
    case VarType::Single:
      return currencyFromDouble(v.singleValue(), out);
    case VarType::String: {
      ScannedNumber n;
      if (const ConversionError error = scanText(v.stringValue(), n)) return error;
      return inRange(detail::scannedToCurrency(n, out));
    }
    case VarType::Decimal:
      return inRange(detail::scannedToCurrency(detail::scanDecimal(v.decimalValue()), out));
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertCurrency(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// Double goes through 15 significant digits and Single through 7, so binary noise never shows up
// in the Decimal. Infinities and NaN are overflows.
ConversionError convertDecimal(const Variant& v, Decimal& out) {
  switch (v.type()) {
    case VarType::Decimal:
      out = v.decimalValue();
      return kConverted;
    case VarType::Long:
      out = decimalFromInteger(v.longValue());
      return kConverted;
    case VarType::Integer:
      out = decimalFromInteger(v.integerValue());
      return kConverted;
    case VarType::Byte:
      out = decimalFromInteger(v.byteValue());
      return kConverted;
    case VarType::Boolean:
      out = decimalFromInteger(v.boolValue() ? -1 : 0);
      return kConverted;
    case VarType::Empty:
      out = Decimal{};
      return kConverted;
    case VarType::Double:
    case VarType::Date: {
      // Through the 15 digits CStr shows, so that CDec(0.1) is exactly 0.1.
      const double d = v.doubleValue();
      if (!std::isfinite(d)) return vberr::kOverflow;
      return inRange(detail::scannedToDecimal(detail::scanDouble(d, 15), out));
    }
    case VarType::Single: {
      const float f = v.singleValue();
      if (!std::isfinite(f)) return vberr::kOverflow;
      return inRange(detail::scannedToDecimal(detail::scanSingle(f, 7), out));
    }
    case VarType::Currency:
      // The scaled integer with a decimal exponent of -4 gives the Currency's value exactly, with
      // no trip through a double.
      return inRange(
          detail::scannedToDecimal(detail::scanInteger(v.currencyValue().scaled, -4), out));
    case VarType::String: {
      ScannedNumber n;
      if (const ConversionError error = scanText(v.stringValue(), n)) return error;
      return inRange(detail::scannedToDecimal(n, out));
    }
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertDecimal(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// Text is parsed as a date, not as a number, and text that parseDate rejects is a type mismatch.
// Other types go through convertDouble and are then range checked: Empty gives 0 and True gives
// -1, both valid dates, while 3000000 overflows.
ConversionError convertDate(const Variant& v, double& out) {
  switch (v.type()) {
    case VarType::Date:
      out = v.dateValue();
      return kConverted;
    case VarType::String: {
      const std::optional<double> d = parseDate(v.stringValue());
      if (!d) return vberr::kTypeMismatch;
      out = *d;
      return kConverted;
    }
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertDate(defaultValue(v), out);
    default:
      if (const ConversionError error = convertDouble(v, out)) return error;
      return inRange(isDate(out));
  }
}

// Empty gives empty text and Boolean gives the fixed words "True" and "False". A Date outside the
// open interval fails with an overflow before any formatting.
ConversionError convertString(const Variant& v, std::u16string& out) {
  switch (v.type()) {
    case VarType::String:
      out = v.stringValue();
      return kConverted;
    case VarType::Long:
      out = integerText(v.longValue());
      return kConverted;
    case VarType::Integer:
      out = integerText(v.integerValue());
      return kConverted;
    case VarType::Double:
      out = formatDouble(v.doubleValue());
      return kConverted;
    case VarType::Empty:
      out.clear();
      return kConverted;
    case VarType::Boolean:
      out = v.boolValue() ? u"True" : u"False";
      return kConverted;
    case VarType::Date:
      // Past the dates it can show, formatDate would raise.
      if (!isDate(v.dateValue())) return vberr::kOverflow;
      out = formatDate(v.dateValue());
      return kConverted;
    case VarType::Byte:
      out = integerText(v.byteValue());
      return kConverted;
    case VarType::Single:
      out = formatSingle(v.singleValue());
      return kConverted;
    case VarType::Currency:
      out = formatCurrency(v.currencyValue());
      return kConverted;
    case VarType::Decimal:
      out = formatDecimal(v.decimalValue());
      return kConverted;
    case VarType::Null:
      return vberr::kInvalidUseOfNull;
    case VarType::Object:
      return convertString(defaultValue(v), out);
    default:
      return vberr::kTypeMismatch;
  }
}

// The plain value behind an object, through its default members. A default member is a call
// into the object, a script's class among them: what it raises is the conversion's failure.
Expected<Variant> valueBehind(const Variant& v) {
  try {
    return defaultValue(v);
  } catch (const AutomationError& e) {
    return Failure{e.description(), e.number()};
  }
}

// The non-raising path: an object is first reduced to its plain value, so the recursion runs once
// and convert never sees an object here. A failed conversion carries the error number together
// with its standard description.
template <class T, class Convert>
Expected<T> converted(const Variant& v, Convert convert) {
  if (v.isObject()) {
    const Expected<Variant> plain = valueBehind(v);
    if (!plain) return plain.failure();
    return converted<T>(*plain, convert);
  }
  T out{};
  if (const ConversionError error = convert(v, out)) {
    return Failure{vbErrorDescription(error), error};
  }
  return out;
}

}  // namespace

// The raising forms, which scripts reach: failures come from raiseIfFailed, and an object's
// default member may raise from inside convert*.
bool toBool(const Variant& v) {
  bool out = false;
  raiseIfFailed(convertBool(v, out));
  return out;
}

std::uint8_t toByte(const Variant& v) {
  std::uint8_t out = 0;
  raiseIfFailed(convertIntegral(v, out));
  return out;
}

std::int16_t toInteger(const Variant& v) {
  std::int16_t out = 0;
  raiseIfFailed(convertIntegral(v, out));
  return out;
}

std::int32_t toLong(const Variant& v) {
  // A Long, the commonest case, returns without entering the switch.
  if (v.type() == VarType::Long) return v.longValue();
  std::int32_t out = 0;
  raiseIfFailed(convertIntegral(v, out));
  return out;
}

double toDouble(const Variant& v) {
  double out = 0;
  raiseIfFailed(convertDouble(v, out));
  return out;
}

float toSingle(const Variant& v) {
  float out = 0;
  raiseIfFailed(convertSingle(v, out));
  return out;
}

Currency toCurrency(const Variant& v) {
  Currency out;
  raiseIfFailed(convertCurrency(v, out));
  return out;
}

Decimal toDecimal(const Variant& v) {
  Decimal out;
  raiseIfFailed(convertDecimal(v, out));
  return out;
}

double toDate(const Variant& v) {
  double out = 0;
  raiseIfFailed(convertDate(v, out));
  return out;
}

// A string's buffer is moved out when v is its only holder, and v is left Empty. Any other value
// is converted and v is left as it was.
std::u16string takeText(Variant&& v) {
  return v.isString() ? v.takeString() : toString(v);
}

std::u16string toString(const Variant& v) {
  // Returns a copy of the stored text, skipping the switch.
  if (v.isString()) return v.stringValue();
  std::u16string out;
  raiseIfFailed(convertString(v, out));
  return out;
}

// Each try form returns a Failure where the matching to* form would raise.
Expected<bool> tryToBool(const Variant& v) {
  return converted<bool>(v, convertBool);
}

Expected<std::uint8_t> tryToByte(const Variant& v) {
  return converted<std::uint8_t>(v, convertIntegral<std::uint8_t>);
}

Expected<std::int16_t> tryToInteger(const Variant& v) {
  return converted<std::int16_t>(v, convertIntegral<std::int16_t>);
}

Expected<std::int32_t> tryToLong(const Variant& v) {
  return converted<std::int32_t>(v, convertIntegral<std::int32_t>);
}

Expected<float> tryToSingle(const Variant& v) {
  return converted<float>(v, convertSingle);
}

Expected<double> tryToDouble(const Variant& v) {
  return converted<double>(v, convertDouble);
}

Expected<std::u16string> tryToString(const Variant& v) {
  return converted<std::u16string>(v, convertString);
}

Variant changeType(const Variant& v, VarType type) {
  const VarType from = v.type();
  // A request for the value's own type, or for Variant, returns a copy. This includes Array for an
  // array and Object for an object.
  if (from == type || type == VarType::Variant) return v;
  switch (type) {
    case VarType::Empty:
      return Variant();
    case VarType::Null:
      // Only Empty becomes Null; any other value, Null included (caught by the line above), is a
      // type mismatch here.
      if (from != VarType::Empty) raiseVbError(vberr::kTypeMismatch);
      return Variant::null();
    case VarType::Boolean:
      return Variant(toBool(v));
    case VarType::Byte:
      return Variant(toByte(v));
    case VarType::Integer:
      return Variant(toInteger(v));
    case VarType::Long:
      return Variant(toLong(v));
    case VarType::Single:
      return Variant(toSingle(v));
    case VarType::Double:
      return Variant(toDouble(v));
    case VarType::Currency:
      return Variant(toCurrency(v));
    case VarType::Decimal:
      return Variant(toDecimal(v));
    case VarType::Date:
      return Variant::date(toDate(v));
    case VarType::String:
      return Variant(toString(v));
    default:
      // Object, Error and Array hold only what already is one.
      raiseVbError(vberr::kTypeMismatch);
  }
}

// Follows default members until the value is not an object. A non-object is returned as a copy
// without any call.
Variant defaultValue(const Variant& v) {
  if (!v.isObject()) return v;
  Variant current = v;
  for (int depth = 0; current.isObject(); ++depth) {
    Object* object = current.objectValue();
    // The Nothing test comes before the depth test, so a chain that ends in Nothing reports "not
    // set" even at the limit.
    if (!object) raiseVbError(vberr::kObjectVariableNotSet);
    // Depths 0 to 15 each make one call. If the 16th call still yields an object, the chain is
    // treated as a cycle.
    if (depth == kMaxDefaultDepth) raiseVbError(vberr::kTypeMismatch);
    // Asks for the object's value member, either as a property get or as a method call, with no
    // arguments.
    Variant next = object->invoke(kDispIdValue, kInvokeGet | kInvokeMethod, CallArgs{});
    // The move drops the previous link's reference; object is not used after this point.
    current = std::move(next);
  }
  return current;
}

}  // namespace vantorel
