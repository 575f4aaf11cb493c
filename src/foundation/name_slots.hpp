#pragma once
// Slots by name without regard to case: one flat, open-addressed array of each name's hash and
// slot. The names stay with the owner, which hands them to the look-up for the final compare, so
// a bag's catalog rows and its later settings are both found by one hash of the name asked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/case_fold.hpp"

namespace vantorel {

class NameSlots {
 public:
  using Slot = std::uint32_t;

  static std::uint64_t hashOf(std::u16string_view name) noexcept { return NoCaseHash{}(name); }

  // nameOf(slot) gives the name the slot was inserted under.
  template <class NameOf>
  std::optional<Slot> find(std::u16string_view name, std::uint64_t hash,
                           const NameOf& nameOf) const noexcept {
    if (entries_.empty()) return std::nullopt;
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Entry& e = entries_[i];
      if (e.slot == kFree) return std::nullopt;
      if (e.hash == hash && e.slot != kGone && sameName(nameOf(e.slot), name)) return e.slot;
    }
  }
  // The name must not be in already.
  void insert(std::uint64_t hash, Slot slot);
  // Takes the slot out; nothing when it is not in.
  void erase(std::uint64_t hash, Slot slot) noexcept;

 private:
  // Names are mostly asked for as declared: the units compared whole first.
  static bool sameName(std::u16string_view stored, std::u16string_view asked) noexcept {
    return stored.size() == asked.size() &&
           (std::memcmp(stored.data(), asked.data(), stored.size() * sizeof(char16_t)) == 0 ||
            equalsNoCase(stored, asked));
  }

  static constexpr Slot kFree = 0xFFFFFFFFu;
  static constexpr Slot kGone = 0xFFFFFFFEu;
  struct Entry {
    std::uint64_t hash = 0;
    Slot slot = kFree;
  };
  void grow();

  std::vector<Entry> entries_;  // a power of two long, never more than half in use
  std::size_t used_ = 0;        // taken entries, erased ones included
  std::size_t live_ = 0;
};

}  // namespace vantorel
