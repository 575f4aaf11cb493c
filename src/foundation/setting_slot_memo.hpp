#pragma once
// The slots a bag's settings were last found at, by the address of the name asked for: a
// script's literal name keeps its text in one place for the whole run, so a template that
// reads the same setting on every page finds it without hashing the name. Every answer is
// checked against the bag (the slot is live and declared under exactly that name), so a text
// that reuses an address, a deleted setting or a bag declared anew only costs the look-up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/properties.hpp"

namespace vantorel {

class SettingSlotMemo {
 public:
  // bag.slotOf(name), remembered for the name's address when it is the declared name itself.
  std::optional<SettingSlot> slotOf(const AGProperties& bag, std::u16string_view name) {
    Entry& e = entries_[indexOf(name.data())];
    if (e.text == name.data() && e.size == name.size() && bag.declaredExactlyAs(e.slot, name)) {
      return e.slot;
    }
    const std::optional<SettingSlot> slot = bag.slotOf(name);
    if (slot && bag.declaredExactlyAs(*slot, name)) e = Entry{name.data(), name.size(), *slot};
    return slot;
  }

 private:
  struct Entry {
    const char16_t* text = nullptr;
    std::size_t size = 0;
    SettingSlot slot = 0;
  };
  static constexpr std::size_t kBits = 8;

  static std::size_t indexOf(const char16_t* text) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }

  std::array<Entry, std::size_t{1} << kBits> entries_{};
};

}  // namespace vantorel
