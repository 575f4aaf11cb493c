/*
 * Checks the date side of the automation conversions. makeDate and splitDate move between calendar
 * parts and a day-count double, formatDate and parseDate move between that double and text, and
 * toDate on a text Variant must agree with parseDate. Most expected values come from the helper
 * ole, which calls makeDate, so only the first test pins the day numbering to literal numbers. One
 * test replaces the system clock and puts it back before it ends. The fuzz test requires every
 * parser and conversion either to return or to raise one known error number.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/sys/clock.hpp"
#include "support/random_edits.hpp"

namespace vantorel {
namespace {

// Converts each UTF-16 unit to a char on its own, so anything outside ASCII comes out garbled; the
// result only labels failure messages.
std::string narrow(std::u16string_view s) {
  return std::string(s.begin(), s.end());
}

// Lets a table row hold its expected serial inline; a date that makeDate refuses records a failure
// naming the date, and the row then gets 0 so the test keeps running.
double ole(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
  const auto v = makeDate(y, m, d, h, mi, s);
  EXPECT_TRUE(v.has_value()) << y << "-" << m << "-" << d;
  return v.value_or(0);
}

TEST(DateTime, MakeAndSplitDates) {
  // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
  EXPECT_EQ(ole(1899, 12, 30), 0);
  EXPECT_EQ(ole(1900, 1, 1), 2);
  EXPECT_EQ(ole(2009, 3, 5), 39877);
  // Year 100 is the lowest accepted year and 9999 the highest; makeDate refuses year 99 further
  // down.
  EXPECT_EQ(ole(100, 1, 1), -657434);
  EXPECT_EQ(ole(9999, 12, 31), 2958465);
  // The whole value takes the sign, but the fraction does not: 06:00 on day -1 is -1.25, not -1 +
  // 0.25 = -0.75.
  EXPECT_EQ(ole(1899, 12, 29, 6), -1.25);  // the fraction counts forward from midnight
  EXPECT_EQ(ole(2008, 2, 29), 39507);
  // Refused because 2009 is no leap year, 2100 is divisible by 100 but not 400, year 99 is below
  // the range, month 13 does not exist, and hour 24 is past the last hour.
  EXPECT_FALSE(makeDate(2009, 2, 29, 0, 0, 0));
  EXPECT_FALSE(makeDate(2100, 2, 29, 0, 0, 0));
  EXPECT_FALSE(makeDate(99, 12, 31, 0, 0, 0));
  EXPECT_FALSE(makeDate(2009, 13, 1, 0, 0, 0));
  EXPECT_FALSE(makeDate(2009, 1, 1, 24, 0, 0));

  // splitDate reverses the -1.25 case, reading the fraction forward from the midnight of day -1.
  const DateParts p = splitDate(-1.25);
  EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second}),
            (std::array{1899, 12, 29, 6, 0, 0}));
  // A time a hair before midnight shows as the next day.
  const DateParts q = splitDate(39877.999999999);
  EXPECT_EQ((std::array{q.year, q.month, q.day, q.hour}), (std::array{2009, 3, 6, 0}));
  // 3e6 lies past 2958465, the serial of 31 December 9999, and -657435.0 is one day before 1
  // January 100 (-657434), so both raise instead of returning parts or text.
  EXPECT_THROW(splitDate(3e6), AutomationError);
  EXPECT_THROW(formatDate(-657435.0), AutomationError);
}

// A zero day part shows only the time, and 0 itself shows as 12:00:00 AM. A nonzero day with no
// time shows only the date. The hour runs 1 to 12 with AM or PM, minutes and seconds take two
// digits, and the year takes four, as in 0100.
TEST(DateTime, FormatShowsDateAndTimeParts) {
  const std::pair<double, std::u16string> rows[] = {
      {ole(2009, 3, 5, 7, 8, 9), u"3/5/2009 7:08:09 AM"},
      {ole(2009, 3, 5, 19, 8, 9), u"3/5/2009 7:08:09 PM"},
      {ole(2009, 12, 25), u"12/25/2009"},
      {0, u"12:00:00 AM"},
      {0.5, u"12:00:00 PM"},
      {0.75, u"6:00:00 PM"},
      {-1.25, u"12/29/1899 6:00:00 AM"},
      {ole(100, 1, 1), u"1/1/0100"},
      {ole(9999, 12, 31, 23, 59, 59), u"12/31/9999 11:59:59 PM"},
  };
  for (const auto& [v, want] : rows) EXPECT_EQ(formatDate(v), want) << v;
}

TEST(DateTime, ParseInvariantForms) {
  const double march5 = ole(2009, 3, 5);
  // Two-digit years 0 to 29 map to 20xx and 30 to 99 to 19xx, so 3/5/29 is 2029 and 99-3-5 is
  // 1999. Text holding only a time lands on day 0. Numbers that make no valid month/day are read
  // as day/month, or as month and two-digit year.
  const std::pair<std::u16string, double> rows[] = {
      {u"3/5/2009", march5},
      {u" 3/5/2009 ", march5},
      {u"3/5/2009 7:08:09 PM", ole(2009, 3, 5, 19, 8, 9)},
      {u"3/5/2009 7:08:09PM", ole(2009, 3, 5, 19, 8, 9)},
      {u"2009-03-05", march5},
      {u"2009/03/05 07:08:09", ole(2009, 3, 5, 7, 8, 9)},
      {u"2009-03-05T07:08:09", ole(2009, 3, 5, 7, 8, 9)},
      {u"March 5, 2009", march5},
      {u"5 March 2009", march5},
      {u"Mar 5 2009", march5},
      {u"5-MAR-2009", march5},
      {u"Thursday, March 5, 2009 7:08 PM", ole(2009, 3, 5, 19, 8)},
      {u"7:08 PM 3/5/2009", ole(2009, 3, 5, 19, 8)},
      {u"3/2009", ole(2009, 3, 1)},
      {u"3/5/09", march5},
      {u"3/5/29", ole(2029, 3, 5)},
      {u"3/5/30", ole(1930, 3, 5)},
      {u"13/5/2009", ole(2009, 5, 13)},  // only day/month makes a date
      {u"3,5,2009", march5},
      {u"3 5 2009", march5},
      {u"2/30", ole(1930, 2, 1)},       // no 30 February, so month and year
      {u"29-Feb-01", ole(2029, 2, 1)},  // likewise
      {u"99-3-5", ole(1999, 3, 5)},
      {u"13.50", ole(1899, 12, 30, 13, 50)},  // a point between numbers separates time parts
      {u"1.5", ole(1899, 12, 30, 1, 5)},
      {u"March 5. 2009", march5},
      {u"13:55 AM", ole(1899, 12, 30, 13, 55)},
      {u"7:08", ole(1899, 12, 30, 7, 8)},
      {u"19:08:09", ole(1899, 12, 30, 19, 8, 9)},
      {u"7 PM", 19 / 24.0},
      {u"12 AM", 0},
      {u"12:30 pm", ole(1899, 12, 30, 12, 30)},
  };
  // ASSERT_TRUE returns from the test, so the rows after the first one that fails to parse go
  // unchecked.
  for (const auto& [text, want] : rows) {
    const auto got = parseDate(text);
    ASSERT_TRUE(got.has_value()) << narrow(text);
    EXPECT_EQ(*got, want) << narrow(text);
  }
  // Each of these must be refused outright. Examples are a part out of range (25:00, 7:60), a full
  // date that does not exist (2/30/2009), a piece left over after the date and time, mixed
  // separators, and an overlong run of digits.
  for (const char16_t* bad :
       {u"", u"abc", u"2/30/2009", u"25:00", u"25 PM", u"3/5/2009 7", u"5.3.2009", u"3/5/2009/1",
        u"7:08:09:10", u"March", u"Mar 5 Mar", u"3/5/2009 7:08 3/5", u"7:60", u"1/1/99999",
        u"3-5/2009", u"12345678901"}) {
    EXPECT_FALSE(parseDate(bad).has_value()) << narrow(bad);
  }
}

// The clock must be reset with nullptr before returning, so that tests run after this one do not
// read the fixed time.
TEST(DateTime, YearlessDatesTakeTheCurrentYear) {
  using namespace std::chrono;
  // Mid-June, so the local year is 2015 in every time zone.
  sys::setClockForTesting([] { return sys_days{year{2015} / 6 / 15} + hours{12}; });
  EXPECT_EQ(parseDate(u"3/5"), ole(2015, 3, 5));
  EXPECT_EQ(parseDate(u"March 5"), ole(2015, 3, 5));
  sys::setClockForTesting(nullptr);
}

TEST(DateTime, FormatAndParseRoundTrip) {
  // A fixed seed makes any failing text repeat on the next run.
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    // rng() % 9900 gives 0..9899, so years run from 100 to 9999. Days stop at 28 so that every
    // month accepts them.
    const int y = 100 + static_cast<int>(rng() % 9900), m = 1 + static_cast<int>(rng() % 12);
    const int d = 1 + static_cast<int>(rng() % 28);
    const int s = static_cast<int>(rng() % 86400);
    const double v = ole(y, m, d, s / 3600, s / 60 % 60, s % 60);
    const std::u16string text = formatDate(v);
    // The text formatDate writes must parse back to the exact same double, and toDate on a text
    // Variant must give the same value.
    EXPECT_EQ(parseDate(text), v) << narrow(text);
    EXPECT_EQ(toDate(Variant(text)), v);
  }
}

// Text conversions get whatever a script or a file holds: they succeed or raise, nothing else.
// A text that is no number raises type mismatch in a number conversion, a number beyond the
// type overflow; a text that is no date raises type mismatch in the date conversion.
TEST(DateTime, FuzzedTextNeverCrashesTheParsers) {
  // The characters random edits may insert: digits, date, time and number separators, hex and
  // octal prefixes, exponent letters, letters from month names and AM/PM, a tab and a few
  // non-ASCII units.
  const std::u16string alphabet = u"0123456789/-.,: $()&HhOoEe+TtAMPmarchJnFbSu\t\xA0\xD800x";
  const std::u16string seeds[] = {u"3/5/2009 7:08:09 PM", u"&HFFFF", u"$1,234.50e-3",
                                  u"March 5, 2009",       u"(12.5)", u"2009-03-05T07:08"};
  std::mt19937 rng(99);
  for (int i = 0; i < 4000; ++i) {
    std::u16string s = seeds[rng() % std::size(seeds)];
    // Even rounds start from empty text, so the edits build a string from nothing; odd rounds
    // mutate one of the seeds.
    if (i % 2 == 0) s.clear();
    s = test::randomlyEdited(std::move(s), rng, alphabet, 1 + static_cast<int>(rng() % 8));
    const Variant v(s);
    // A number beyond a Double is a number all the same.
    bool isNumber = true;
    try {
      // When parseNumber raises, isNumber keeps its true default, and that raise must be overflow.
      isNumber = parseNumber(s).has_value();
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), vberr::kOverflow) << narrow(s);
    }
    std::optional<double> date;
    EXPECT_NO_THROW(date = parseDate(s)) << narrow(s);
    // Runs a conversion and accepts either a result or an AutomationError numbered refusal. Any
    // other exception escapes the lambda and fails the test.
    auto cleanly = [&](std::int32_t refusal, auto&& convert) {
      try {
        (void)convert();
      } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), refusal) << narrow(s);
      }
    };
    // Text that parses as a number may still be too large for the target, so its only allowed
    // raise is overflow; any other text may only raise type mismatch.
    const std::int32_t notANumber = isNumber ? vberr::kOverflow : vberr::kTypeMismatch;
    cleanly(notANumber, [&] { return toDouble(v); });
    cleanly(notANumber, [&] { return toLong(v); });
    cleanly(notANumber, [&] { return toCurrency(v); });
    cleanly(notANumber, [&] { return toDecimal(v); });
    // toDate must match parseDate on the same text: the same value when parseDate succeeds, and
    // type mismatch when it refuses.
    if (date) {
      EXPECT_EQ(toDate(v), *date) << narrow(s);
    } else {
      cleanly(vberr::kTypeMismatch, [&] { return toDate(v); });
    }
  }
}

}  // namespace
}  // namespace vantorel
