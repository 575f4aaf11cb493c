#pragma once
// Settings reached by name and by type: the GetV and SetV shared by the database, table, chart
// and field objects, and the typed read and write of a catalog row.
#include <string_view>

#include "foundation/properties.hpp"

namespace vantorel {

// The setting's value as text (Null reads as ""). A name the bag lacks is declared as a
// "String" setting (RegSave False, RegFormat 0, FileSave True, Sync True) holding "", and ""
// is returned.
Variant getSettingText(AGProperties& bag, std::u16string_view name);
// A stored value as getSettingText gives it.
Variant storedSettingText(const Variant& value);
// Stores value converted by the setting's declared type (ConvertSetting); a name the bag lacks
// is declared as GetV declares it and the value stored unconverted.
void setSettingConverted(AGProperties& bag, std::u16string_view name, const Variant& value);

// readSetting of a value not yet in the row's type.
Variant readSettingConverted(const AGProperties& bag, SettingSlot row);
// Whether the value is already in the type, so that readSetting gives it back as it is.
inline bool holdsSettingType(const Variant& v, SettingType type) noexcept {
  switch (type) {
    case SettingType::String:
      return v.isString() && !v.hasOddByte();
    case SettingType::Boolean:
      return v.type() == VarType::Boolean;
    case SettingType::Integer:
      return v.type() == VarType::Integer;
    case SettingType::Long:
      return v.type() == VarType::Long;
    case SettingType::Single:
      return v.type() == VarType::Single;
    case SettingType::Double:
      return v.type() == VarType::Double;
    case SettingType::Variant:
      break;
  }
  return true;
}
// A catalog row's value in the row's type: a string, a Boolean, a 16- or 32-bit integer, a
// Single or a Double, by VBScript's conversions (so a stored text that is no number raises 13).
// A value already in the type, as most are, comes back without a call: templates read the
// typed properties of every field on every page.
inline Variant readSetting(const AGProperties& bag, SettingSlot row) {
  const Variant& v = bag.setting(row);
  if (holdsSettingType(v, (*bag.catalog())[row].type)) return v;
  return readSettingConverted(bag, row);
}
// Converts value to the row's type and stores it.
void writeSetting(AGProperties& bag, SettingSlot row, const Variant& value);

}  // namespace vantorel
