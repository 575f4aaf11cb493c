/*
 * Tests the Variant conversion layer against tables. conversionRows pairs an input and a target
 * type with either the wanted result or an error number. Two tests replay it: one through
 * changeType, and one through the try forms, which return an Expected instead of raising.
 * sameValue requires the same type as well as the exact value, so a right number of the wrong
 * width fails. Holder and NoDefault give objects with and without a default member. Further tests
 * cover text formatting, takeText, parseNumber's choice of type and random text round trips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// Value is both Holder's only member and its default member, so converting a Holder converts what
// it holds; a Holder inside a Holder is followed twice.
class Holder : public Object {
 public:
  explicit Holder(Variant v) : value_(std::move(v)) {}
  Variant value() const { return value_; }
  const ClassInfo& classInfo() const noexcept override {
    static const ClassInfo info(u"Holder", [](ClassInfo& c) {
      ClassBuilder<Holder>(c).get<&Holder::value>(u"Value").defaultMember(u"Value");
    });
    return info;
  }

 private:
  Variant value_;
};

// Registers a ClassInfo with no members, so there is no default member to convert through.
class NoDefault : public Object {
 public:
  const ClassInfo& classInfo() const noexcept override {
    static const ClassInfo info(u"NoDefault");
    return info;
  }
};

// scale counts decimal places: dec(25, 1) is 2.5 and dec(35, 1, true) is -3.5.
Decimal dec(std::uint64_t m, std::uint8_t scale, bool negative = false) {
  return Decimal::fromMagnitude(m, scale, negative);
}

// Same type and same value; Doubles compare exactly.
bool sameValue(const Variant& a, const Variant& b) {
  // Type is checked first, so Integer 1 and Long 1 differ. Types without a case below, such as
  // objects and arrays, never compare equal, so no row expects one.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case VarType::Empty:
    case VarType::Null:
      return true;
    case VarType::Boolean:
      return a.boolValue() == b.boolValue();
    case VarType::Byte:
      return a.byteValue() == b.byteValue();
    case VarType::Integer:
      return a.integerValue() == b.integerValue();
    case VarType::Long:
      return a.longValue() == b.longValue();
    case VarType::Single:
      return a.singleValue() == b.singleValue();
    case VarType::Double:
    case VarType::Date:
      return a.doubleValue() == b.doubleValue();
    case VarType::Currency:
      return a.currencyValue() == b.currencyValue();
    case VarType::Decimal:
      return a.decimalValue() == b.decimalValue();
    case VarType::String:
      return a.stringValue() == b.stringValue();
    default:
      return false;
  }
}

// Labels a value as its numeric type code and text, or with the raised number when toString
// refuses, as it does for Null or an array.
std::string show(const Variant& v) {
  try {
    std::u16string s = toString(v);
    return std::to_string(static_cast<int>(v.type())) + ":" + std::string(s.begin(), s.end());
  } catch (const AutomationError& e) {
    return std::to_string(static_cast<int>(v.type())) + ":<error " + std::to_string(e.number()) +
           ">";
  }
}

// A bare int literal builds a Long Variant, so Integer and Byte rows need these casts to produce
// the right type.
constexpr std::int16_t I(int v) {
  return static_cast<std::int16_t>(v);
}
constexpr std::uint8_t B(int v) {
  return static_cast<std::uint8_t>(v);
}

struct ChangeRow {
  Variant in;
  VarType to;
  // When error is nonzero, the conversion must raise that number and want is never read.
  Variant want;  // ignored when error is set
  int error = 0;
};

// Shared by both replay tests. Currency counts ten-thousandths, so Currency{25000} is 2.5 and
// rounds to Long 2. Hex text fills the target's own width first and then a Long's bit pattern, so
// &HFFFF is Integer -1 but Long 65535. Decimal keeps at most 28 decimals, rounding half to even:
// 0.00000000000000000000000000005 becomes 0 and 0.00000000000000000000000000015 becomes 2 at scale
// 28.
std::vector<ChangeRow> conversionRows() {
  // In the rows, Null converts only to Null; Long, String and Boolean targets raise 94.
  const Variant kNull = Variant::null();
  // Rounding is half to even, so 2.5 gives 2, 3.5 gives 4 and 254.5 gives Byte 254. The range
  // check comes after rounding: 32767.5 rounds to 32768, past Integer, and raises 6, while
  // -2147483648.5 rounds to the even -2147483648 and fits. True converts as -1, so it becomes Byte
  // 255 and Currency -10000.
  return {
      // Rounding half to even, and overflow after rounding.
      {2.5, VarType::Integer, I(2)},
      {3.5, VarType::Integer, I(4)},
      {-2.5, VarType::Integer, I(-2)},
      {-3.5, VarType::Long, -4},
      {2.5000001, VarType::Long, 3},
      {32766.5, VarType::Integer, I(32766)},
      {32767.5, VarType::Integer, {}, 6},
      {2147483647.4, VarType::Long, 2147483647},
      {2147483647.5, VarType::Long, {}, 6},
      {-2147483648.5, VarType::Long, static_cast<std::int32_t>(-2147483647 - 1)},
      {std::nan(""), VarType::Long, {}, 6},
      {-0.4, VarType::Byte, B(0)},
      {254.5, VarType::Byte, B(254)},
      {255.5, VarType::Byte, {}, 6},
      {256, VarType::Byte, {}, 6},
      {-1, VarType::Byte, {}, 6},
      {Currency{25000}, VarType::Long, 2},
      {Currency{35000}, VarType::Integer, I(4)},
      {Currency{-25000}, VarType::Long, -2},
      {Variant(dec(25, 1)), VarType::Long, 2},
      {Variant(dec(35, 1, true)), VarType::Long, -4},
      {Variant::date(39877.5), VarType::Long, 39878},
      {Variant::date(39877.5), VarType::Double, 39877.5},
      // Empty, Null, Boolean.
      {Variant(), VarType::Long, 0},
      {Variant(), VarType::String, u""},
      {Variant(), VarType::Boolean, false},
      {Variant(), VarType::Date, Variant::date(0)},
      {kNull, VarType::Long, {}, 94},
      {kNull, VarType::String, {}, 94},
      {kNull, VarType::Boolean, {}, 94},
      {kNull, VarType::Null, kNull},
      {true, VarType::Integer, I(-1)},
      {true, VarType::Byte, B(255)},
      {true, VarType::Currency, Currency{-10000}},
      {true, VarType::String, u"True"},
      {false, VarType::String, u"False"},
      {true, VarType::Date, Variant::date(-1)},
      // Text to numbers.
      {u" 12 ", VarType::Long, 12},
      {u"2.5", VarType::Long, 2},
      {u"3.5", VarType::Integer, I(4)},
      {u"1e3", VarType::Long, 1000},
      {u"1E+3", VarType::Double, 1000.0},
      {u"1,000", VarType::Long, 1000},
      {u"$1,234.50", VarType::Currency, Currency{12345000}},
      {u"(5)", VarType::Long, -5},
      {u"-$5", VarType::Long, -5},
      {u".5", VarType::Double, 0.5},
      {u"40000", VarType::Integer, {}, 6},
      {u"40000", VarType::Long, 40000},
      {u"1e400", VarType::Double, {}, 6},
      {u"1e-400", VarType::Double, 0.0},
      {u"0.1", VarType::Single, 0.1f},
      {u"1e39", VarType::Single, {}, 6},
      {u"abc", VarType::Long, {}, 13},
      {u"", VarType::Long, {}, 13},
      {u"", VarType::Double, {}, 13},
      {u"1e", VarType::Double, {}, 13},
      {u"1.2.3", VarType::Double, {}, 13},
      {u"True", VarType::Long, {}, 13},
      // Hex and octal text: the target's own width first, then a Long's bit pattern.
      {u"&HFFFF", VarType::Long, 65535},
      {u"&HFFFF", VarType::Integer, I(-1)},
      {u"&HF060", VarType::Long, 61536},
      {u"&HFFFFFFFF", VarType::Long, -1},
      {u"&HFFFFFFFF", VarType::Double, -1.0},
      {u"&H100000000", VarType::Double, 4294967296.0},
      {u"&h1f", VarType::Byte, B(31)},
      {u"&H100", VarType::Byte, {}, 6},
      {u"&O17", VarType::Long, 15},
      {u"&H10000000000000000", VarType::Double, {}, 6},
      {u"&H", VarType::Long, {}, 13},
      {u"&HG", VarType::Long, {}, 13},
      // Text to Boolean.
      {u"True", VarType::Boolean, true},
      {u" false ", VarType::Boolean, false},
      {u"TRUE", VarType::Boolean, true},
      {u"0", VarType::Boolean, false},
      {u"0.5", VarType::Boolean, true},
      {u"yes", VarType::Boolean, {}, 13},
      // Currency: exact from text, four decimals half to even, the int64 range.
      {u"0.12345", VarType::Currency, Currency{1234}},
      {u"0.12355", VarType::Currency, Currency{1236}},
      {u"0.123451", VarType::Currency, Currency{1235}},
      {u"922337203685477.5807", VarType::Currency,
       Currency{std::numeric_limits<std::int64_t>::max()}},
      {u"-922337203685477.5808", VarType::Currency,
       Currency{std::numeric_limits<std::int64_t>::min()}},
      {u"922337203685477.5808", VarType::Currency, {}, 6},
      {1e15, VarType::Currency, {}, 6},
      {1.5, VarType::Currency, Currency{15000}},
      // Decimal: 28 decimals and 96 bits at most.
      {u"0.1", VarType::Decimal, Variant(dec(1, 1))},
      {u"1.50", VarType::Decimal, Variant(dec(15, 1))},
      {u"79228162514264337593543950335", VarType::Decimal,
       Variant(Decimal{0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull, 0, false})},
      {u"79228162514264337593543950336", VarType::Decimal, {}, 6},
      {u"1.23456789012345678901234567891", VarType::Decimal,
       Variant(Decimal::fromMagnitude(
           static_cast<UInt128>(1234567890123456789ull) * 10000000000ull + 123456789ull, 28,
           false))},
      {u"0.00000000000000000000000000005", VarType::Decimal, Variant(Decimal{})},
      {u"0.00000000000000000000000000015", VarType::Decimal, Variant(dec(2, 28))},
      {0.1, VarType::Decimal, Variant(dec(1, 1))},
      {-2.5f, VarType::Decimal, Variant(dec(25, 1, true))},
      {Currency{-12340}, VarType::Decimal, Variant(dec(1234, 3, true))},
      {Variant(dec(1, 1)), VarType::Double, 0.1},
      {Variant(dec(1, 0)), VarType::Currency, Currency{10000}},
      {u"1e28", VarType::Decimal,
       Variant(Decimal::fromMagnitude(static_cast<UInt128>(10000000000000ull) * 1000000000000000ull,
                                      0, false))},
      {Variant(Decimal::fromMagnitude(static_cast<UInt128>(10000000000000ull) * 1000000000000000ull,
                                      0, false)),
       VarType::Long,
       {},
       6},
      // Dates: the OLE range.
      {3e6, VarType::Date, {}, 6},
      {-657435.0, VarType::Date, {}, 6},
      {2958465.5, VarType::Date, Variant::date(2958465.5)},
      {u"not a date", VarType::Date, {}, 13},
      {u"3/5/2009", VarType::Date, Variant::date(39877)},
      // What holds no value.
      {Variant::error(5), VarType::String, {}, 13},
      {Variant(SafeArray::fromValues({Variant(1)})), VarType::Long, {}, 13},
      {Variant(SafeArray::fromValues({Variant(1)})), VarType::String, {}, 13},
      {5, VarType::Object, {}, 13},
      {5, VarType::Empty, Variant()},
      {5, VarType::Null, {}, 13},
  };
}

TEST(VariantConvert, ChangeTypeFollowsVbscriptRules) {
  // Each row either returns a value that matches want by sameValue while its error is 0, or raises
  // exactly its error. A row that expects an error but returns a value fails on the error check.
  for (const ChangeRow& row : conversionRows()) {
    SCOPED_TRACE(show(row.in) + " -> " + std::to_string(static_cast<int>(row.to)));
    try {
      const Variant got = changeType(row.in, row.to);
      EXPECT_EQ(row.error, 0) << "got " << show(got);
      if (row.error == 0) {
        EXPECT_TRUE(sameValue(got, row.want)) << "got " << show(got);
      }
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), row.error);
    }
  }
}

// The forms that return their failure convert as the raising ones do and fail with the number
// those raise.
TEST(VariantConvert, TryFormsReturnWhatTheRaisingFormsRaise) {
  // Maps a target type to its try form. wrap carries a failure over unchanged into
  // Expected<Variant>, or boxes the value in a Variant so sameValue can compare it. The String
  // case is the only one that reaches the default.
  const auto tried = [](const Variant& in, VarType to) -> Expected<Variant> {
    const auto wrap = [](auto got) -> Expected<Variant> {
      if (!got) return got.failure();
      return Variant(*got);
    };
    switch (to) {
      case VarType::Boolean:
        return wrap(tryToBool(in));
      case VarType::Integer:
        return wrap(tryToInteger(in));
      case VarType::Long:
        return wrap(tryToLong(in));
      case VarType::Single:
        return wrap(tryToSingle(in));
      case VarType::Double:
        return wrap(tryToDouble(in));
      default:
        return wrap(tryToString(in));
    }
  };
  std::vector<ChangeRow> rows = conversionRows();
  // Rows checked only here: a date past the range fails with 6 when turned into text, and a Holder
  // holding "2.5" converts through its default member to Long 2. Nothing and an object without a
  // default member fail with their own numbers.
  rows.push_back({Variant::date(3e6), VarType::String, {}, 6});
  rows.push_back({Variant(makeRef<Holder>(Variant(u"2.5"))), VarType::Long, 2});
  rows.push_back({Variant::nothing(), VarType::String, {}, vberr::kObjectVariableNotSet});
  rows.push_back({Variant(makeRef<NoDefault>()), VarType::Long, {}, vberr::kNotSupported});
  for (const ChangeRow& row : rows) {
    // Rows with other targets have no try form in tried, so they are skipped.
    if (row.to != VarType::Boolean && row.to != VarType::Integer && row.to != VarType::Long &&
        row.to != VarType::Single && row.to != VarType::Double && row.to != VarType::String) {
      continue;
    }
    SCOPED_TRACE(show(row.in) + " -> " + std::to_string(static_cast<int>(row.to)));
    const Expected<Variant> got = tried(row.in, row.to);
    if (row.error == 0) {
      // ASSERT stops before *got could be read from a failure.
      ASSERT_TRUE(got.ok()) << toUtf8(got.failure().text);
      EXPECT_TRUE(sameValue(*got, row.want)) << "got " << show(*got);
    } else {
      // The message reads *got only when the assertion fails, that is when got holds a value.
      ASSERT_FALSE(got.ok()) << "got " << show(*got);
      EXPECT_EQ(got.failure().number, row.error);
      // A failure must carry the standard description for its number, not just the number.
      EXPECT_EQ(got.failure().text, vbErrorDescription(row.error));
    }
  }
}

TEST(VariantConvert, ToStringForms) {
  const std::pair<Variant, std::u16string> rows[] = {
      {0.1, u"0.1"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {0.1 + 0.2, u"0.3"},
      {1e20, u"1E+20"},
      {1.5e-7, u"1.5E-07"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E+15"},
      {1234567890123456.0, u"1.23456789012346E+15"},
      {999999999999999.9, u"1E+15"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-05"},
      {-2.5, u"-2.5"},
      {123.456, u"123.456"},
      {1e100, u"1E+100"},
      {-0.0, u"0"},
      {std::numeric_limits<double>::infinity(), u"1.#INF"},
      {0.1f, u"0.1"},
      {1e7f, u"1E+07"},
      {1234567.0f, u"1234567"},
      {3.14159274f, u"3.141593"},
      {Currency{15000}, u"1.5"},
      {Currency{1}, u"0.0001"},
      {Currency{-12345678}, u"-1234.5678"},
      {Currency{std::numeric_limits<std::int64_t>::min()}, u"-922337203685477.5808"},
      {Variant(dec(150, 2)), u"1.5"},
      {Variant(dec(1, 28, true)), u"-0.0000000000000000000000000001"},
      {Variant(dec(1200, 0)), u"1200"},
      {I(-32768), u"-32768"},
      {B(255), u"255"},
      {Variant::date(39877 + (7 * 3600 + 8 * 60 + 9) / 86400.0), u"3/5/2009 7:08:09 AM"},
  };
  for (const auto& [in, want] : rows) EXPECT_EQ(toString(in), want) << show(in);
}

TEST(VariantConvert, TakeTextMovesOnlyWhatTheValueAloneHolds) {
  const std::u16string text = u"a text long enough to be kept on the heap";
  Variant alone(text);
  // Text that only this Variant holds comes back whole.
  EXPECT_EQ(takeText(std::move(alone)), text);
  Variant shared(text);
  const Variant other = shared;
  // After a copy the text is shared, so the copy must still read the full text after the take.
  EXPECT_EQ(takeText(std::move(shared)), text);
  EXPECT_EQ(other.stringValue(), text);
  EXPECT_EQ(takeText(Variant::byteString(u"ab", true)), u"ab");
  // Values that are not text go through toString; Null raises.
  EXPECT_EQ(takeText(Variant(2.5)), u"2.5");
  EXPECT_EQ(takeText(Variant()), u"");
  EXPECT_THROW(takeText(Variant::null()), AutomationError);
}

TEST(VariantConvert, ParseNumberPicksTheNarrowestType) {
  // Integral values from -32768 to 32767 become Integer, even when written 1.0 or 1e3. Larger
  // integers become Long and then Double, and fractions become Double. Hex text reads as a Long
  // bit pattern first, so &HFFFFFFFF is -1 and then narrows to Integer.
  const std::pair<std::u16string, Variant> rows[] = {
      {u"1", I(1)},           {u"-32768", I(-32768)},
      {u"32768", 32768},      {u"3000000000", 3000000000.0},
      {u"1.0", I(1)},         {u"1.5", 1.5},
      {u"1e3", I(1000)},      {u"&HFFFF", 65535},
      {u"&HFFFFFFFF", I(-1)}, {u" -0 ", I(0)},
  };
  for (const auto& [text, want] : rows) {
    const auto got = parseNumber(text);
    ASSERT_TRUE(got.has_value()) << std::string(text.begin(), text.end());
    EXPECT_TRUE(sameValue(*got, want)) << show(*got);
  }
  for (const char16_t* bad :
       {u"", u"  ", u".", u"-", u"--1", u"(-1)", u"1 2", u"$", u"1e+", u"&O8"}) {
    EXPECT_FALSE(parseNumber(bad).has_value())
        << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
}

TEST(VariantConvert, ObjectsConvertThroughTheirDefaultMember) {
  auto inner = makeRef<Holder>(Variant(u"2.5"));
  auto outer = makeRef<Holder>(Variant(inner));
  // Both Holders are followed to the text "2.5", which rounds half to even to 2.
  EXPECT_EQ(toLong(Variant(outer)), 2);
  EXPECT_EQ(toString(Variant(outer)), u"2.5");
  // defaultValue stops at the first value that is not an object.
  EXPECT_TRUE(defaultValue(Variant(outer)).isString());
  EXPECT_EQ(changeType(Variant(outer), VarType::Double).doubleValue(), 2.5);

  // Returns the number toString raises, or 0 when it returns.
  auto errorOf = [](const Variant& v) {
    try {
      toString(v);
    } catch (const AutomationError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(errorOf(Variant::nothing()), vberr::kObjectVariableNotSet);
  EXPECT_EQ(errorOf(Variant(makeRef<NoDefault>())), vberr::kNotSupported);
}

TEST(VariantConvert, TextRoundTripsKeepTheValue) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 2000; ++i) {
    // What CStr shows reads back to the same 15 digits.
    const double d = mantissa(rng) * std::pow(10.0, exponent(rng));
    const std::u16string text = formatDouble(d);
    EXPECT_EQ(formatDouble(toDouble(Variant(text))), text);

    // Any 64-bit pattern, including both int64 extremes, must survive formatting and parsing
    // exactly.
    const Currency c{static_cast<std::int64_t>(rng())};
    EXPECT_EQ(toCurrency(Variant(formatCurrency(c))), c);

    const auto scale = static_cast<std::uint8_t>(rng() % 29);
    // Shifting 32 random bits up by 64 and adding 64 more gives at most 96 bits, the Decimal
    // limit; scale runs from 0 to 28 and the sign is random.
    Decimal m = Decimal::fromMagnitude((static_cast<UInt128>(rng() >> 32) << 64) | rng(), scale,
                                       rng() % 2 == 0);
    const std::u16string decText = formatDecimal(m);
    EXPECT_EQ(formatDecimal(toDecimal(Variant(decText))), decText);
  }
}

}  // namespace
}  // namespace vantorel
