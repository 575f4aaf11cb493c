/*
 * Reads a setting by name through the slot kept at a script call site. getSettingTextAtSite first
 * tries the kept slot. It then tries a name look-up, and keepSetting records the slot that look-up
 * finds. Only a name the bag lacks goes to getSettingText, which declares it and keeps nothing.
 */
#include "foundation/setting_site.hpp"

#include "foundation/setting_access.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

// A bag still matching its catalog is kept against the catalog with stamp 0 and no hold on the
// bag. Otherwise the memo holds a reference to the bag and its declaration count, which
// keptSetting compares later.
void keepSetting(AGProperties& bag, const Variant& name, SettingSlot slot, CallSiteMemo& memo) {
  const auto conversion = static_cast<std::uint32_t>(bag.record(slot).conversion);
  if (bag.matchesCatalog()) {
    memo = CallSiteMemo{name, nullptr, bag.catalog(), 0, slot, conversion};
  } else {
    memo = CallSiteMemo{name, Ref<Object>(&bag), &bag, bag.declarations(), slot, conversion};
  }
}

Variant settingName(const Variant& argument) {
  return argument.isString() ? argument : Variant(toString(argument));
}

Variant getSettingTextAtSite(AGProperties& bag, const Variant& argument, CallSiteMemo& memo) {
  if (const std::optional<KeptSetting> kept = keptSetting(bag, argument, memo)) {
    return storedSettingText(bag.value(kept->slot));
  }
  const Variant name = settingName(argument);
  if (const std::optional<SettingSlot> slot = bag.slotOf(name.stringValue())) {
    keepSetting(bag, name, *slot, memo);
    return storedSettingText(bag.value(*slot));
  }
  return getSettingText(bag, name.stringValue());
}

}  // namespace vantorel
