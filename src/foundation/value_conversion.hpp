#pragma once
// Typed conversion of stored setting values by data type name ("Boolean", "Integer", "Long",
// "Single", "Double", "String"; compared without regard to case).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.hpp"

namespace vantorel {

// The value converted to the named type, a "String" value without its enclosing quotes; an
// unknown type name returns the value as it is. A failed conversion gives Empty, never an error.
Variant ConvertSetting(const Variant& value, const Variant& typeName);
// As ConvertSetting, but a "String" value keeps its quotes.
Variant ConvertValue(const Variant& value, const Variant& typeName);

// What ConvertSetting does for a type name, decided once where the name is declared.
enum class SettingConversion : std::uint8_t {
  AsIs,
  Boolean,
  Integer,
  Long,
  Single,
  Double,
  Unquoted
};
// The type name as ConvertSetting reads it: lowered, then one of the six names, else AsIs.
SettingConversion settingConversionOf(std::u16string_view typeName);
// Whether StripQuotes would give the text back unchanged.
inline bool nothingToStrip(std::u16string_view text) noexcept {
  if (text.empty()) return true;
  const char16_t first = text.front();
  const char16_t last = text.back();
  if (first == u' ' || last == u' ') return false;
  return text.size() < 2 || (first != u'"' && first != u'\'') || last != first;
}
// Whether converting the value would give it back as it is.
inline bool alreadyConverted(const Variant& value, SettingConversion conversion) noexcept {
  switch (conversion) {
    case SettingConversion::Boolean:
      return value.type() == VarType::Boolean;
    case SettingConversion::Integer:
      return value.type() == VarType::Integer;
    case SettingConversion::Long:
      return value.type() == VarType::Long;
    case SettingConversion::Single:
      return value.type() == VarType::Single;
    case SettingConversion::Double:
      return value.type() == VarType::Double;
    case SettingConversion::Unquoted:
      return value.isString() && !value.hasOddByte() && nothingToStrip(value.stringValue());
    case SettingConversion::AsIs:
      break;
  }
  return true;
}
// convertSetting of a value that is not alreadyConverted.
Variant convertedSetting(const Variant& value, SettingConversion conversion);
// ConvertSetting by a decided conversion. A value already of the type, and text with nothing to
// strip, come back shared, without a call: settings are read by the templates hundreds of times
// a page.
inline Variant convertSetting(const Variant& value, SettingConversion conversion) {
  if (alreadyConverted(value, conversion)) return value;
  return convertedSetting(value, conversion);
}

// Trims, then removes matching enclosing double or single quotes, repeatedly.
std::u16string StripQuotes(std::u16string_view text);

}  // namespace vantorel
