/*
 * An open-addressing table with linear probing. An erased entry becomes a kGone marker that still
 * counts in used_. So growth is triggered by used_, markers included, and a rehash from the live
 * entries drops every marker.
 */
#include "foundation/name_slots.hpp"

#include <utility>

namespace vantorel {

void NameSlots::insert(std::uint64_t hash, Slot slot) {
  // The first insert into an empty table grows it to 16. Keeping use at half or below guarantees
  // that each probe reaches a free entry.
  if ((used_ + 1) * 2 > entries_.size()) grow();
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = hash & mask;
  while (entries_[i].slot != kFree) i = (i + 1) & mask;
  entries_[i] = Entry{hash, slot};
  ++used_;
  ++live_;
}

void NameSlots::erase(std::uint64_t hash, Slot slot) noexcept {
  if (entries_.empty()) return;
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = hash & mask; entries_[i].slot != kFree; i = (i + 1) & mask) {
    if (entries_[i].slot == slot) {
      // Left as a marker, so that the names placed past it are still found.
      entries_[i].slot = kGone;
      --live_;
      return;
    }
  }
}

void NameSlots::grow() {
  std::size_t size = 16;
  while (size < (live_ + 1) * 4) size *= 2;
  std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(size));
  // Both counters restart because the re-inserts count each live entry again. They cannot trigger
  // another grow, since the size is at least four times live+1.
  used_ = live_ = 0;
  for (const Entry& e : old) {
    if (e.slot != kFree && e.slot != kGone) insert(e.hash, e.slot);
  }
}

}  // namespace vantorel
