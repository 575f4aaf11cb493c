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
// ConvertSetting by a decided conversion. A value already of the type, and text with nothing to
// strip, come back shared: settings are read by the templates hundreds of times a page.
Variant convertSetting(const Variant& value, SettingConversion conversion);

// Trims, then removes matching enclosing double or single quotes, repeatedly.
std::u16string StripQuotes(std::u16string_view text);

}  // namespace vantorel
