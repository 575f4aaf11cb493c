#pragma once
// The slots a bag's settings were last found at, by the string of the name asked for: a
// script's name (a literal, or a variable passing one on) keeps its text in one string for the
// whole run, so a template that reads the same setting on every page finds it without hashing
// the name. An entry holds the name's string, so that its address names that text alone, and
// the bag's count of declarations, so that a setting declared, deleted or edited since only
// costs the look-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/properties.hpp"
#include "foundation/setting_site.hpp"

namespace vantorel {

class SettingSlotMemo {
 public:
  // What bag.slotOf(name's text) found last, if it still holds; name is a string.
  std::optional<KeptSetting> find(const AGProperties& bag, const Variant& name) const noexcept {
    const Entry& e = entries_[indexOf(name)];
    if (e.bag != &bag || e.declarations != bag.declarations() || !e.name.isString() ||
        &e.name.stringValue() != &name.stringValue()) {
      return std::nullopt;
    }
    return KeptSetting{e.slot, e.conversion};
  }
  // Keeps the slot bag.slotOf(name's text) gives; name is a string.
  void keep(const AGProperties& bag, const Variant& name, SettingSlot slot) {
    entries_[indexOf(name)] =
        Entry{name, &bag, bag.declarations(), slot, bag.record(slot).conversion};
  }

 private:
  struct Entry {
    Variant name;
    const AGProperties* bag = nullptr;
    std::uint64_t declarations = 0;
    SettingSlot slot = 0;
    SettingConversion conversion = SettingConversion::AsIs;
  };
  static constexpr std::size_t kBits = 8;

  static std::size_t indexOf(const Variant& name) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(&name.stringValue());
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }

  std::array<Entry, std::size_t{1} << kBits> entries_{};
};

}  // namespace vantorel
