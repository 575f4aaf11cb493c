#pragma once
// GetV as scripts call it on a table or a database: the setting's text as a Variant that shares
// the stored string, where the C++ GetV hands back a string of its own.
#include <string>

#include "foundation/setting_access.hpp"
#include "foundation/setting_site.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel::surface {

template <class T>
Variant settingText(T& object, const std::u16string& name) {
  return getSettingText(object.properties(), name);
}

// settingText as a call site that keeps the slot its name found calls it.
template <class T>
Variant settingTextAtSite(T& object, const Variant& name, CallSiteMemo& memo) {
  return getSettingTextAtSite(object.properties(), name, memo);
}

}  // namespace vantorel::surface
