/*
 * Table tests for the shared helper procedures: conversion of settings and values by type name,
 * captions built from identifiers, line sorting, percentages, date stamps and zero padding, quote
 * stripping and trailing backslashes, and lookup of special folders and the OS version. Most cases
 * pass a Variant through a public procedure and compare the result of test::describe. That
 * function writes a value as its type name, a colon and its text, or just "Empty" or "Null".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/system_info.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/value_conversion.hpp"
#include "foundation/value_format.hpp"
#include "foundation/variant_description.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/folders.hpp"
#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"

namespace vantorel {
namespace {

using test::describe;

// Wraps a literal as a String Variant so that the procedures receive text, not a number.
Variant str(const char16_t* s) {
  return Variant(std::u16string(s));
}

TEST(SharedProcedures, ConvertSettingAndConvertValue) {
  struct Case {
    Variant value;
    const char16_t* type;
    const char* setting;  // ConvertSetting
    const char* value2;   // ConvertValue
  };
  // ConvertSetting trims text and strips one layer of matching quotes, while ConvertValue keeps
  // the text as given. Null becomes Empty as a setting but stays Null as a value. Halves round to
  // even (3.5 gives 4, 2.5 gives 2), "40000" overflows Integer, an unknown type name such as date
  // leaves the text as String, and an empty type name keeps the value unchanged.
  const Case cases[] = {
      {str(u"abc"), u"integer", "Empty", "Empty"},
      {str(u"1"), u"BOOLEAN", "Boolean:True", "Boolean:True"},
      {str(u"tRuE"), u"Boolean", "Boolean:True", "Boolean:True"},
      {str(u"0"), u"boolean", "Boolean:False", "Boolean:False"},
      {str(u"maybe"), u"boolean", "Empty", "Empty"},
      {Variant(3.5), u"integer", "Integer:4", "Integer:4"},
      {Variant(2.5), u"integer", "Integer:2", "Integer:2"},
      {str(u"40000"), u"Integer", "Empty", "Empty"},
      {str(u"40000"), u"Long", "Long:40000", "Long:40000"},
      {str(u"1.5"), u"single", "Single:1.5", "Single:1.5"},
      {str(u"1.25"), u"DOUBLE", "Double:1.25", "Double:1.25"},
      {str(u"\"quoted\""), u"string", "String:quoted", "String:\"quoted\""},
      {str(u" \" 'twice' \" "), u"String", "String:twice", "String: \" 'twice' \" "},
      {str(u"\"mixed'"), u"string", "String:\"mixed'", "String:\"mixed'"},
      {str(u"x"), u"date", "String:x", "String:x"},
      {Variant(std::int32_t{7}), u"", "Long:7", "Long:7"},
      {Variant::null(), u"string", "Empty", "Null"},
      // Values already of the type, and text with nothing to strip, which reads share.
      {Variant(true), u"Boolean", "Boolean:True", "Boolean:True"},
      {Variant(std::int16_t{-3}), u"integer", "Integer:-3", "Integer:-3"},
      {Variant(std::int16_t{9}), u"Long", "Long:9", "Long:9"},
      {str(u"plain"), u"String", "String:plain", "String:plain"},
      {str(u"x "), u"string", "String:x", "String:x "},
      {str(u"'"), u"string", "String:'", "String:'"},
      {str(u"''"), u"string", "String:", "String:''"},
      {str(u""), u"string", "String:", "String:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.value) + " as " + toUtf8(c.type));
    EXPECT_EQ(describe(ConvertSetting(c.value, str(c.type))), c.setting);
    EXPECT_EQ(describe(ConvertValue(c.value, str(c.type))), c.value2);
    // The conversion decided once from the type name, as a setting's declaration keeps it.
    EXPECT_EQ(describe(convertSetting(c.value, settingConversionOf(c.type))), c.setting);
  }
  // With a Null type name, the text comes back as a String.
  EXPECT_EQ(describe(ConvertSetting(str(u"5"), Variant::null())), "String:5");
}

TEST(SharedProcedures, CaptionsFromNames) {
  struct Case {
    const char16_t* name;
    const char16_t* caption;
  };
  // Runs of underscores and dashes collapse to one space, but a leading or trailing underscore
  // still leaves a space. Camel case splits before a capital that follows a lowercase letter or
  // ends an acronym, and a space goes before a digit but not after it. Brackets get a space in
  // front, and outer blanks are trimmed.
  const Case cases[] = {
      {u"ORDER_DETAILS", u"ORDER DETAILS"},
      {u"OrderDetails", u"Order Details"},
      {u"unit-price", u"unit price"},
      {u"a___b", u"a b"},
      {u"a - _b", u"a b"},
      {u"_x_", u" x "},
      {u"  CustomerID  ", u"Customer ID"},
      {u"Field2Name", u"Field 2Name"},
      {u"Price(USD)", u"Price (USD)"},
      {u"x<y>[z]{w}", u"x <y> [z] {w}"},
      {u"ID", u"ID"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameToCaption(c.name), c.caption) << toUtf8(c.name);
  }
  EXPECT_EQ(describe(SplitCamelWord(str(u"lowerUpper9"))), "String:lower Upper 9");
  // A numeric argument comes back as its text.
  EXPECT_EQ(describe(SplitCamelWord(Variant(std::int16_t{12}))), "String:12");
  // Both spaces and forward slashes are removed.
  EXPECT_EQ(StripSpacesAndSlashes(u" A/B c// d "), u"ABcd");
}

TEST(SharedProcedures, SortLines) {
  struct Case {
    const char16_t* list;
    const char16_t* sorted;
  };
  // A trailing CR LF adds an empty entry, which sorts first. Text that is only blanks gives an
  // empty list.
  const Case cases[] = {
      {u"", u""},
      {u"   ", u""},
      {u"b\r\na", u"a\r\nb"},
      {u"b\r\na\r\n", u"\r\na\r\nb"},
      {u" c\r\n a\r\nb ", u"a\r\nb\r\nc"},  // moved entries are stored trimmed
      {u" a\r\n b", u" a\r\n b"},           // entries that stay keep their blanks
      {u"B\r\na\r\nA", u"A\r\nB\r\na"},     // ordinal: capitals first
      {u"one", u"one"},
      {u"x\ny\r\nw", u"w\r\nx\ny"},  // only CR LF separates entries
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(SortLines(str(c.list))), "String:" + toUtf8(c.sorted)) << toUtf8(c.list);
  }
}

TEST(SharedProcedures, GetPercent) {
  struct Case {
    std::int32_t current, total;
    std::int16_t percent;
  };
  // The result is current*100/total rounded half to even: 1/8 is 12.5 and gives 12, 27/200 is 13.5
  // and gives 14, 2/3 gives 67. It is capped at 100, and a zero total gives 100 unless current is
  // also 0.
  const Case cases[] = {{0, 0, 0},       {5, 0, 100},   {1, 8, 12}, {27, 200, 14},
                        {150, 100, 100}, {50, 100, 50}, {1, 3, 33}, {2, 3, 67}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetPercent(c.current, c.total), c.percent) << c.current << "/" << c.total;
  }
}

TEST(SharedProcedures, FormatDateStampAndPadZero) {
  const Variant date = Variant::date(*makeDate(2009, 3, 5, 7, 8, 9));
  EXPECT_EQ(describe(FormatDateStamp(date)), "String:2009/03/05 07:08:09");
  // Text that reads as a date is parsed, and a PM hour is written in 24-hour form.
  EXPECT_EQ(describe(FormatDateStamp(str(u"3/5/2009 7:08:09 PM"))), "String:2009/03/05 19:08:09");
  // Years below 1000 are zero-padded to four digits.
  EXPECT_EQ(describe(FormatDateStamp(Variant::date(*makeDate(812, 12, 31, 0, 0, 0)))),
            "String:0812/12/31 00:00:00");
  // Values that are not dates come back as text, and Null stays Null.
  EXPECT_EQ(describe(FormatDateStamp(str(u"not a date"))), "String:not a date");
  EXPECT_EQ(describe(FormatDateStamp(Variant(std::int32_t{42}))), "String:42");
  EXPECT_EQ(describe(FormatDateStamp(Variant::null())), "Null");

  EXPECT_EQ(describe(PadZero(Variant(std::int32_t{7}), Variant(std::int32_t{3}))), "String:007");
  // Non-numeric text is returned unpadded, while empty text is padded to the full width.
  EXPECT_EQ(describe(PadZero(str(u"abc"), Variant(std::int32_t{3}))), "String:abc");
  EXPECT_EQ(describe(PadZero(str(u""), Variant(std::int32_t{2}))), "String:00");
  // A value longer than the width is an error, not a truncation, and it is raised with the invalid
  // procedure call number.
  try {
    PadZero(Variant(std::int32_t{1234}), Variant(std::int32_t{3}));
    ADD_FAILURE() << "no error for a value longer than the width";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), vberr::kInvalidProcedureCall);
  }
}

TEST(SharedProcedures, StripQuotesAndAddBackslash) {
  // Text is trimmed, then matching double or single quotes at both ends are removed, again and
  // again, with a trim between layers. Unmatched or inner quotes are left, and so is a lone quote.
  const std::pair<const char16_t*, const char16_t*> quotes[] = {
      {u"\"abc\"", u"abc"},
      {u"  'abc'  ", u"abc"},
      {u"\"'abc'\"", u"abc"},
      {u"\" ' abc ' \"", u"abc"},
      {u"\"abc'", u"\"abc'"},
      {u"\"", u"\""},
      {u"\"\"", u""},
      {u"a\"b\"", u"a\"b\""},
      {u"", u""},
  };
  for (const auto& [text, stripped] : quotes) EXPECT_EQ(StripQuotes(text), stripped);

  // Text is trimmed, and empty text stays empty. A trailing slash or backslash is kept, and any
  // other path gets a backslash appended.
  const std::pair<const char16_t*, const char16_t*> paths[] = {
      {u"", u""},       {u"   ", u""},          {u"a/", u"a/"},
      {u"a\\", u"a\\"}, {u" /x/y ", u"/x/y\\"}, {u"c:\\t", u"c:\\t\\"},
  };
  for (const auto& [path, result] : paths) EXPECT_EQ(AddBackslash(path), result);
}

TEST(SharedProcedures, SpecialFolderAndVersion) {
  EXPECT_EQ(GetSpecialFolderPath(0, kFolderIdDocuments), sys::documentsFolder());
  EXPECT_FALSE(GetSpecialFolderPath(0, kFolderIdDocuments).empty());
  // An id other than the documents one gives empty text.
  EXPECT_EQ(GetSpecialFolderPath(0, 26), u"");

  WinVersionInfo info;
  // The call returns empty text and fills the structure. Version must be digits, a dot and digits,
  // and Build must be all digits.
  EXPECT_EQ(GetWinVersion(info), u"");
  EXPECT_EQ(info.PlatformId, 2);
  EXPECT_EQ(info.Name, u"Linux");
  const auto digits = [](std::u16string_view s) {
    return !s.empty() && s.find_first_not_of(u"0123456789") == std::u16string_view::npos;
  };
  const std::size_t dot = info.Version.find(u'.');
  ASSERT_NE(dot, std::u16string::npos);
  EXPECT_TRUE(digits(std::u16string_view(info.Version).substr(0, dot)));
  EXPECT_TRUE(digits(std::u16string_view(info.Version).substr(dot + 1)));
  EXPECT_TRUE(digits(info.Build));
}

}  // namespace
}  // namespace vantorel
