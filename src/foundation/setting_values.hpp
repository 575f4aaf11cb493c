#pragma once
// Setting values read where a load, the generator or the schema check takes decisions on them.
#include <cstdint>
#include <string>

#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

// A value the bag cannot give in that type (Empty, Null, text that is no number) reads as False
// or 0, so that a hand-edited project file makes a difference, never a failed check. A script
// object's default member stopped while it runs (its time limit, Ctrl-C) passes through.
bool settingAsBool(const Variant& value);
std::int32_t settingAsLong(const Variant& value);
std::int16_t settingAsInteger(const Variant& value);
// "" for Empty and Null.
std::u16string settingAsText(const Variant& value);
// As settingAsText, and "" also for a value that has no text (an object without a default
// value, an array): for settings a script may have set to anything.
std::u16string settingText(const Variant& value);
// As settingAsText, with the failure CStr raises for a value that has no text returned.
Expected<std::u16string> trySettingText(const Variant& value);

}  // namespace vantorel
