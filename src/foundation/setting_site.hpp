#pragma once
// A setting a script reads by name at one call site (PROJ.GetV("Name"), f.GetV(sFlag)): the
// slot the name found is kept at the site, so the reads after the first with the same text skip
// the name look-up. It is kept for the catalog when the bag was its catalog's rows as declared
// (every such bag has the row, under the same name), else for the bag itself until its
// declarations change.
#include <optional>
#include <string_view>

#include "foundation/properties.hpp"
#include "platform/automation/class_info.hpp"

namespace vantorel {

struct KeptSetting {
  SettingSlot slot;
  SettingConversion conversion;  // the slot's declared type's, as record(slot) has it
};

// The setting kept at the site when it still holds for this name and bag.
inline std::optional<KeptSetting> keptSetting(const AGProperties& bag, const Variant& name,
                                              const CallSiteMemo& memo) {
  const bool holds = memo.owner == &bag ? memo.stamp == bag.declarations()
                                        : memo.owner == bag.catalog() && bag.matchesCatalog();
  if (!holds || !memo.isArgument(name)) return std::nullopt;
  return KeptSetting{memo.slot, static_cast<SettingConversion>(memo.detail)};
}

// Keeps the slot that name (text) found in bag at the site.
void keepSetting(AGProperties& bag, const Variant& name, SettingSlot slot, CallSiteMemo& memo);

// The argument as the name a string parameter receives.
Variant settingName(const Variant& argument);

// getSettingText(bag, the argument's text), the slot kept at the site.
Variant getSettingTextAtSite(AGProperties& bag, const Variant& argument, CallSiteMemo& memo);

}  // namespace vantorel
