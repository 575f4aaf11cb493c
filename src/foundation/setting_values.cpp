/*
 * Converts stored setting values leniently. Empty, Null or a failed conversion gives False, 0 or
 * the empty text. trySettingText differs: it returns the conversion failure instead.
 */
#include "foundation/setting_values.hpp"

#include "platform/automation/variant_convert.hpp"

namespace vantorel {

// Null and Empty are checked before tryToBool; a value it cannot convert reads as False.
bool settingAsBool(const Variant& value) {
  if (value.isNull() || value.isEmpty()) return false;
  const Expected<bool> truth = tryToBool(value);
  return truth && *truth;
}

// A value tryToLong cannot convert gives 0, so a caller cannot tell it from a stored zero.
std::int32_t settingAsLong(const Variant& value) {
  const Expected<std::int32_t> number = tryToLong(value);
  return number ? *number : 0;
}

std::int16_t settingAsInteger(const Variant& value) {
  const Expected<std::int16_t> number = tryToInteger(value);
  return number ? *number : 0;
}

std::u16string settingAsText(const Variant& value) {
  if (value.isEmpty() || value.isNull()) return {};
  return toString(value);
}

Expected<std::u16string> trySettingText(const Variant& value) {
  if (value.isEmpty() || value.isNull()) return std::u16string();
  return tryToString(value);
}

std::u16string settingText(const Variant& value) {
  if (value.isEmpty() || value.isNull()) return {};
  Expected<std::u16string> text = tryToString(value);
  return text ? std::move(*text) : std::u16string();
}

}  // namespace vantorel
