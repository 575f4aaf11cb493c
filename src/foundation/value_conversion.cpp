/*
 * Converts stored values by a data type name. convertByType lowers the name, conversionOfLowered
 * maps it to a SettingConversion, converted runs the matching tryTo conversion, and orEmpty turns
 * any failure into Empty. ConvertSetting and ConvertValue differ only in whether "string" strips
 * quotes. settingConversionOf and convertedSetting split choosing the conversion from applying it,
 * so a caller can choose once and convert many times.
 */
#include "foundation/value_conversion.hpp"

#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

// The names are compared exactly, so the caller lowers them first. With stripStringQuotes false,
// "string" maps to AsIs, so ConvertValue returns text unchanged.
SettingConversion conversionOfLowered(std::u16string_view type, bool stripStringQuotes) {
  if (type == u"boolean") return SettingConversion::Boolean;
  if (type == u"integer") return SettingConversion::Integer;
  if (type == u"long") return SettingConversion::Long;
  if (type == u"single") return SettingConversion::Single;
  if (type == u"double") return SettingConversion::Double;
  if (type == u"string" && stripStringQuotes) return SettingConversion::Unquoted;
  return SettingConversion::AsIs;
}

// The value converted; the failure of a value that does not convert.
Expected<Variant> converted(const Variant& value, SettingConversion conversion) {
  // The held lambda lifts each tryTo result into an Expected<Variant>, so a failure passes through
  // with its text.
  const auto held = [](auto got) -> Expected<Variant> {
    if (!got) return std::move(got).failure();
    return Variant(std::move(*got));
  };
  switch (conversion) {
    case SettingConversion::Boolean:
      return held(tryToBool(value));
    case SettingConversion::Integer:
      return held(tryToInteger(value));
    case SettingConversion::Long:
      return held(tryToLong(value));
    case SettingConversion::Single:
      return held(tryToSingle(value));
    case SettingConversion::Double:
      return held(tryToDouble(value));
    case SettingConversion::Unquoted: {
      Expected<std::u16string> text = tryToString(value);
      if (!text) return std::move(text).failure();
      return Variant(StripQuotes(*text));
    }
    case SettingConversion::AsIs:
      break;
  }
  // AsIs returns the input unchanged, including Null and Empty.
  return value;
}

// Stored values come from files and the registry; a bad one must not stop a load.
Variant orEmpty(Expected<Variant> value) {
  return value ? std::move(*value) : Variant();
}

Variant convertByType(const Variant& value, const Variant& typeName, bool stripStringQuotes) {
  // A Null type name matches no type, so the value passes unchanged.
  std::u16string type;
  if (!typeName.isNull()) {
    const Expected<std::u16string> name = tryToString(typeName);
    // A type name that cannot become text gives Empty, whatever the value is.
    if (!name) return Variant();
    type = toLower(*name);
  }
  return orEmpty(converted(value, conversionOfLowered(type, stripStringQuotes)));
}

}  // namespace

Variant ConvertSetting(const Variant& value, const Variant& typeName) {
  return convertByType(value, typeName, true);
}

SettingConversion settingConversionOf(std::u16string_view typeName) {
  return conversionOfLowered(toLower(typeName), true);
}

Variant convertedSetting(const Variant& value, SettingConversion conversion) {
  return orEmpty(converted(value, conversion));
}

Variant ConvertValue(const Variant& value, const Variant& typeName) {
  return convertByType(value, typeName, false);
}

std::u16string StripQuotes(std::u16string_view text) {
  std::u16string_view s = trimBlanks(text);
  // The text is trimmed again after each pair of quotes is removed. For example, ` "'a'" ` becomes
  // `"'a'"`, then `'a'`, then `a`. A lone `"`, or mismatched quotes such as `"a'`, stay as they
  // are.
  while (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front()) {
    s = trimBlanks(s.substr(1, s.size() - 2));
  }
  return std::u16string(s);
}

}  // namespace vantorel
