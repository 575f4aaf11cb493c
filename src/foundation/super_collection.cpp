/*
 * Keeps each item in a slot of slots_ holding its value, its 0-based position and a pointer to its
 * key node in keys_. order_ maps positions to slots, so reordering touches only order_ and the
 * indices renumber rewrites, while keys_ maps key text to a slot and never changes on a move. Add
 * appends and then moves with moveIndex; remove frees the slot and renumbers the tail. Enumerators
 * share link_ and count in aliveEnumerators_, which blocks moves, and generation_ tells them when
 * Clear or BaseIndex discarded their slots. Key changes set the item's own Key first, then look
 * the maps up again.
 */
#include "foundation/super_collection.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "foundation/collection_keys.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace collection_detail {

// Equal keys must hash equally, so in no-case mode NoCaseHash has to agree with equalsNoCase, or a
// key differing only in case would never be found.
std::size_t KeyHash::operator()(std::u16string_view s) const noexcept {
  return noCase ? NoCaseHash{}(s) : std::hash<std::u16string_view>{}(s);
}

bool KeyEqual::operator()(std::u16string_view a, std::u16string_view b) const noexcept {
  return noCase ? equalsNoCase(a, b) : a == b;
}

}  // namespace collection_detail

namespace {

[[noreturn]] void raiseCollection(std::int32_t number, const char16_t* description) {
  throw AutomationError(number, description);
}
[[noreturn]] void raiseKeyNotFound() {
  raiseCollection(collection_error::kKeyNotFound, u"Key not found.");
}
[[noreturn]] void raiseAlreadyInitialized() {
  raiseCollection(collection_error::kAlreadyInitialized, u"Collection already initialized");
}

// A numeric index rounded as CLng rounds (halves to even); nullopt when it cannot be a position.
std::optional<std::int64_t> roundPosition(double d) {
  // Infinity and NaN cannot name a position. std::nearbyint follows the current rounding mode,
  // which by default rounds halves to even: 2.5 gives 2, 3.5 gives 4.
  if (!std::isfinite(d)) return std::nullopt;
  const double r = std::nearbyint(d);
  // Only values a 32-bit position can hold go on; 3e9 yields nullopt and so counts as out of
  // range.
  if (r < std::numeric_limits<std::int32_t>::min() ||
      r > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(r);
}

}  // namespace

// link_ is shared with every enumerator and key list handed out, so they can outlive the
// collection and still learn that it is gone.
CSuperCollection::CSuperCollection() : link_(std::make_shared<collection_detail::Link>()) {
  link_->owner = this;
}

CSuperCollection::~CSuperCollection() {
  // Enumerators still alive must stop counting themselves against a collection that is gone.
  link_->owner = nullptr;
}

const ClassInfo& CSuperCollection::classInfo() const noexcept {
  return MemberTable<CSuperCollection>::get(u"CSuperCollection");
}

void CSuperCollection::setCompareMode(std::int32_t mode) {
  if (!order_.empty()) raiseAlreadyInitialized();
  if (mode != 0 && mode != 1) raiseVbError(vberr::kSubscriptOutOfRange);
  compareMode_ = mode;
  // The map is empty here (no items, so no keys); only its notion of equality changes.
  keys_ = KeyMap(0, collection_detail::KeyHash{mode == 1}, collection_detail::KeyEqual{mode == 1});
}

void CSuperCollection::setBaseIndex(std::int32_t base) {
  if (!order_.empty()) raiseAlreadyInitialized();
  if (base == base_) return;
  base_ = base;
  resetStorage();
}

void CSuperCollection::resetStorage() {
  // Detach everything first: releasing an item may run code that looks at this collection.
  std::vector<Slot> released;
  // released is destroyed at return, after order_ and keys_ are empty, so the items' final release
  // sees an empty collection.
  released.swap(slots_);
  order_.clear();
  keys_.clear();
  ++generation_;
}

Ref<CKeys> CSuperCollection::keys() {
  return makeRef<CKeys>(link_);
}

// Names come from the map entries, so after a case-only change they show the old spelling; each
// position is base_ plus the slot's 0-based index. The map has no order, hence the sort.
std::vector<CollectionKey> CSuperCollection::sortedKeys() const {
  std::vector<CollectionKey> out;
  out.reserve(keys_.size());
  for (const auto& [text, slot] : keys_) {
    out.push_back({text, base_ + slots_[static_cast<std::size_t>(slot)].index});
  }
  const bool noCase = compareMode_ == 1;
  std::sort(out.begin(), out.end(), [noCase](const CollectionKey& a, const CollectionKey& b) {
    return (noCase ? compareNoCase(a.name, b.name) : compareOrdinal(a.name, b.name)) < 0;
  });
  return out;
}

std::u16string CSuperCollection::key(std::int32_t position) const {
  // With base 1, position 3 is index 2; int64 keeps position minus a negative base from
  // overflowing.
  const std::int64_t index = static_cast<std::int64_t>(position) - base_;
  if (index < 0 || index >= static_cast<std::int64_t>(order_.size())) {
    raiseVbError(vberr::kSubscriptOutOfRange);
  }
  return std::u16string(
      slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(index)])].key());
}

std::int32_t CSuperCollection::keyExists(std::u16string_view key) const {
  if (key.empty()) return kNoPosition;
  auto it = keys_.find(key);
  if (it == keys_.end()) return kNoPosition;
  return base_ + slots_[static_cast<std::size_t>(it->second)].index;
}

const Variant* CSuperCollection::find(std::u16string_view key) const {
  if (key.empty()) return nullptr;
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &slots_[static_cast<std::size_t>(it->second)].value;
}

void CSuperCollection::setItemKeyProperty(const Variant& value, std::u16string_view key) {
  // Every item class of the engine has a writable Key; other objects are left alone.
  if (!value.isObject() || value.isNothing()) return;
  Object* item = value.objectValue();
  if (item->memberId(u"Key") == kDispIdUnknown) return;
  // hold keeps the item alive while its Key code runs, even if that code removes it from this
  // collection.
  Ref<Object> hold(item);
  item->let(u"Key", Variant(std::u16string(key)));
}

void CSuperCollection::dropKeyEntry(Slot& slot) {
  if (slot.entry) {
    auto it = keys_.find(*slot.entry);
    // Erases only when the node found is the very one this slot points at, so a node belonging to
    // another slot is never removed.
    if (it != keys_.end() && &it->first == slot.entry) keys_.erase(it);
  }
  slot.entry = nullptr;
  slot.spelling.reset();
}

void CSuperCollection::setKeyEntry(std::int32_t slot, std::u16string_view key) {
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  dropKeyEntry(s);
  // entry points at the key string inside the map node; unordered_map keeps node addresses stable
  // across rehashing, so the pointer stays valid until that node is erased.
  if (!key.empty()) s.entry = &keys_.emplace(std::u16string(key), slot).first->first;
}

void CSuperCollection::changeKey(std::u16string_view oldKey, std::u16string_view newKey) {
  // A found newKey means either a case-only change of the item's own key or a clash with another
  // item.
  auto newIt = newKey.empty() ? keys_.end() : keys_.find(newKey);
  if (newIt != keys_.end()) {
    // Only a change of spelling of the item's own key gets through.
    if (!equalsNoCase(oldKey, newKey)) raiseVbError(vberr::kKeyAlreadyExists);
    auto oldIt = oldKey.empty() ? keys_.end() : keys_.find(oldKey);
    if (oldIt == keys_.end()) raiseKeyNotFound();
    // Under ordinal compare "abc" and "ABC" may name two items: that is another item's key.
    if (oldIt->second != newIt->second) raiseVbError(vberr::kKeyAlreadyExists);
    const std::int32_t slot = oldIt->second;
    Variant value = slots_[static_cast<std::size_t>(slot)].value;
    setItemKeyProperty(value, newKey);
    // The key entry keeps its text: Keys shows the old spelling, Key the new one.
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.index < 0 || !s.entry) return;  // changed while its Key was being set
    if (*s.entry == newKey) {
      s.spelling.reset();
    } else {
      // Example in no-case mode: with key entry "abc", changing to "ABC" finds the same slot, so
      // spelling becomes "ABC" and Key returns it; changing back to "abc" drops spelling again.
      s.spelling = std::make_unique<std::u16string>(newKey);
    }
    return;
  }
  auto oldIt = oldKey.empty() ? keys_.end() : keys_.find(oldKey);
  if (oldIt == keys_.end()) raiseKeyNotFound();
  const std::int32_t slot = oldIt->second;
  // The item's own Key goes first: if it refuses, the collection is unchanged.
  Variant value = slots_[static_cast<std::size_t>(slot)].value;
  setItemKeyProperty(value, newKey);
  // Looked up again because the item's Key code may have inserted or erased keys, which can
  // invalidate oldIt.
  oldIt = keys_.find(oldKey);
  if (oldIt == keys_.end() || oldIt->second != slot) return;  // the item re-keyed itself
  setKeyEntry(slot, newKey);
}

void CSuperCollection::changeKeyForIndex(std::int32_t position, std::u16string_view newKey) {
  const std::int64_t index = static_cast<std::int64_t>(position) - base_;
  if (index < 0 || index >= static_cast<std::int64_t>(order_.size())) return;
  // Unlike changeKey, any existing key raises here, even the item's own key in another case.
  if (!newKey.empty() && keys_.find(newKey) != keys_.end()) {
    raiseVbError(vberr::kKeyAlreadyExists);
  }
  const std::int32_t slot = order_[static_cast<std::size_t>(index)];
  Variant value = slots_[static_cast<std::size_t>(slot)].value;
  setItemKeyProperty(value, newKey);
  // Checks index rather than a stored iterator: remove sets a freed slot's index to -1, so a
  // removal by the item's Key code is detected.
  if (slots_[static_cast<std::size_t>(slot)].index < 0) return;  // removed meanwhile
  // An empty key leaves the key index: an entry for "" could never be found.
  setKeyEntry(slot, newKey);
}

void CSuperCollection::add(const Variant& item, std::u16string_view key, std::int32_t insertMode,
                           std::int32_t position) {
  const std::int64_t count = static_cast<std::int64_t>(order_.size());
  const std::int64_t last = base_ + count - 1;
  std::int32_t mode = insertMode;
  if (position != kNoPosition) {
    // An empty collection accepts only position base_; otherwise base_ through last, e.g. 1 to 3
    // with base 1 and 3 items.
    const bool inRange = count == 0 ? position == base_ : (position >= base_ && position <= last);
    if (!inRange) raiseVbError(vberr::kSubscriptOutOfRange);
    // After at the last item becomes Last, needs no move and so passes even during a For Each.
    if (mode == kInsertBefore && position == base_) mode = kInsertFirst;
    if (mode == kInsertAfter && position == last) mode = kInsertLast;
  } else if (mode == kInsertBefore || mode == kInsertAfter) {
    raiseCollection(collection_error::kNoPositionSupplied, u"No position supplied.");
  }
  if (!key.empty() && keys_.find(key) != keys_.end()) raiseVbError(vberr::kKeyAlreadyExists);
  // The new item's position would be base_ + count, which must still fit in 32 bits.
  if (base_ + count > std::numeric_limits<std::int32_t>::max()) raiseVbError(vberr::kOverflow);
  // Placing the item moves it; refuse before anything changes rather than after the append.
  const bool moves = mode == kInsertBefore || mode == kInsertAfter || mode == kInsertFirst;
  if (moves && aliveEnumerators_ > 0) {
    raiseCollection(collection_error::kMoveInLoop, u"Move not allowed while in For...Each loop.");
  }

  std::int32_t slot;
  // Only a free slot at the end of slots_ is reused; the code below relies on the new slot being
  // slots_.back().
  if (!slots_.empty() && slots_.back().index < 0) {
    slot = static_cast<std::int32_t>(slots_.size() - 1);
  } else {
    slot = static_cast<std::int32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_.back();
  s.value = item;
  s.index = static_cast<std::int32_t>(count);
  order_.push_back(slot);
  // The key map stores the slot, not the position, so the move below leaves keys_ untouched.
  if (!key.empty()) s.entry = &keys_.emplace(std::u16string(key), slot).first->first;

  // The item sits at index count and moves to its place: with base 1 and 3 items, After position 2
  // calls moveIndex(3, 2), making it position 3.
  const auto end = static_cast<std::size_t>(count);
  switch (mode) {
    case kInsertBefore:
      moveIndex(end, static_cast<std::size_t>(position - base_));
      break;
    case kInsertAfter:
      moveIndex(end, static_cast<std::size_t>(position - base_ + 1));
      break;
    case kInsertFirst:
      moveIndex(end, 0);
      break;
    default:
      break;
  }
}

CSuperCollection::Resolved CSuperCollection::resolve(const Variant& indexKey) const {
  std::optional<std::int64_t> position;
  switch (indexKey.type()) {
    case VarType::String: {
      const std::u16string& k = indexKey.stringValue();
      // A key argument sets byKey even when it misses, so resolveOrRaise reports key not found
      // instead of subscript out of range.
      if (k.empty()) return {std::nullopt, true};
      auto it = keys_.find(k);
      if (it == keys_.end()) return {std::nullopt, true};
      return {static_cast<std::size_t>(slots_[static_cast<std::size_t>(it->second)].index), true};
    }
    case VarType::Integer:
      position = indexKey.integerValue();
      break;
    case VarType::Long:
      position = indexKey.longValue();
      break;
    case VarType::Byte:
      position = indexKey.byteValue();
      break;
    case VarType::Single:
      position = roundPosition(indexKey.singleValue());
      break;
    case VarType::Double:
      position = roundPosition(indexKey.doubleValue());
      break;
    default:
      raiseCollection(collection_error::kInvalidDatatype, u"Invalid datatype");
  }
  // A Single or Double that cannot be rounded to a 32-bit number is out of range, just like a
  // position past the end.
  if (!position) return {std::nullopt, false};
  const std::int64_t index = *position - base_;
  if (index < 0 || index >= static_cast<std::int64_t>(order_.size())) return {std::nullopt, false};
  return {static_cast<std::size_t>(index), false};
}

std::size_t CSuperCollection::resolveOrRaise(const Variant& indexKey) const {
  Resolved r = resolve(indexKey);
  if (!r.index) {
    if (r.byKey) raiseKeyNotFound();
    raiseVbError(vberr::kSubscriptOutOfRange);
  }
  return *r.index;
}

void CSuperCollection::renumber(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    // Writes the 0-based index back into each slot in [from, to), keeping slot.index the inverse
    // of order_.
    slots_[static_cast<std::size_t>(order_[i])].index = static_cast<std::int32_t>(i);
  }
}

void CSuperCollection::moveIndex(std::size_t from, std::size_t to) {
  if (from == to) return;
  const std::int32_t slot = order_[from];
  // Moving forward shifts the items between one step toward the front: [a,b,c] from 0 to 2 gives
  // [b,c,a].
  if (from < to) {
    std::move(order_.begin() + static_cast<std::ptrdiff_t>(from) + 1,
              order_.begin() + static_cast<std::ptrdiff_t>(to) + 1,
              order_.begin() + static_cast<std::ptrdiff_t>(from));
    order_[to] = slot;
    renumber(from, to + 1);
  } else {
    // Moving backward shifts them one step toward the end: [a,b,c] from 2 to 0 gives [c,a,b].
    std::move_backward(order_.begin() + static_cast<std::ptrdiff_t>(to),
                       order_.begin() + static_cast<std::ptrdiff_t>(from),
                       order_.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    order_[to] = slot;
    renumber(to, from + 1);
  }
}

void CSuperCollection::remove(const Variant& indexKey) {
  const std::size_t index = resolveOrRaise(indexKey);
  const std::int32_t slotNumber = order_[index];
  Slot& s = slots_[static_cast<std::size_t>(slotNumber)];
  dropKeyEntry(s);
  // The value is released only once the collection is consistent again, since an item's
  // terminate code may look at it.
  Variant released = std::move(s.value);
  s.value.clear();
  // index -1 marks the slot free; enumerators still holding this slot number skip it.
  s.index = -1;
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing position 2 of 4 with base 1 erases index 1 and renumbers the former indices 2 and 3
  // as 1 and 2.
  renumber(index, order_.size());
}

Variant CSuperCollection::item(const Variant& indexKey) const {
  Resolved r = resolve(indexKey);
  if (!r.index) return Variant();
  return slots_[static_cast<std::size_t>(order_[*r.index])].value;
}

void CSuperCollection::setItem(const Variant& indexKey, const Variant& newItem) {
  if (!allowItemAsignments_) raiseVbError(vberr::kNotSupported);
  Resolved r = resolve(indexKey);
  // Both a missing key and an out-of-range position raise key not found here.
  if (!r.index) raiseKeyNotFound();
  Variant& stored = slots_[static_cast<std::size_t>(order_[*r.index])].value;
  // An object is replaced by reference (Set), a plain value by value (Let), which takes an
  // object's default value.
  Variant replacement;
  if (stored.isObject()) {
    if (!newItem.isObject()) raiseVbError(vberr::kObjectRequired);
    replacement = newItem;
  } else {
    replacement = newItem.isObject() ? defaultValue(newItem) : newItem;
  }
  // The swap leaves the old value in replacement, released at return once the slot already holds
  // the new one.
  stored.swap(replacement);
}

Ref<Enumerator> CSuperCollection::newEnum() {
  // An empty collection gets a one-entry copy holding kNoPosition, which next skips.
  std::vector<std::int32_t> copy = order_.empty() ? std::vector<std::int32_t>{kNoPosition} : order_;
  return makeRef<cEnumerationObject>(link_, std::move(copy), 0, generation_);
}

void CSuperCollection::clear() {
  resetStorage();
}

std::int32_t CSuperCollection::moveItem(const Variant& moved, const Variant& target) {
  if (aliveEnumerators_ > 0) {
    raiseCollection(collection_error::kMoveInLoop, u"Move not allowed while in For...Each loop.");
  }
  const std::size_t from = resolveOrRaise(moved);
  const std::size_t to = resolveOrRaise(target);
  moveIndex(from, to);
  // Base 1, moving position 1 to position 3: from 0, to 2, returns 3.
  return base_ + static_cast<std::int32_t>(to);
}

// ---- enumeration

cEnumerationObject::cEnumerationObject(std::shared_ptr<collection_detail::Link> link,
                                       std::vector<std::int32_t> copy, std::size_t cursor,
                                       std::uint64_t generation)
    : link_(std::move(link)), copy_(std::move(copy)), cursor_(cursor), generation_(generation) {
  // Each live enumerator, clones included, counts in aliveEnumerators_ and blocks moves until
  // destroyed; nothing is counted once the collection is gone.
  if (link_->owner) ++link_->owner->aliveEnumerators_;
}

cEnumerationObject::~cEnumerationObject() {
  if (link_->owner) --link_->owner->aliveEnumerators_;
}

bool cEnumerationObject::next(Variant& out) {
  const CSuperCollection* c = link_->owner;
  // After Clear (or a new BaseIndex) the slot numbers of the copy name nothing of this walk.
  if (!c || c->generation_ != generation_) return false;
  const std::vector<std::int32_t>& order = c->order_;
  // Items appended since the copy was taken are picked up, provided the collection still agrees
  // with the copy at the cursor (or the cursor has passed the copy's end) so nothing is seen twice.
  if (order.size() > copy_.size() &&
      (cursor_ >= copy_.size() || order[cursor_] == copy_[cursor_])) {
    copy_ = order;
  }
  while (cursor_ < copy_.size()) {
    const std::int32_t slot = copy_[cursor_++];
    if (slot == kNoPosition || static_cast<std::size_t>(slot) >= c->slots_.size()) continue;
    const auto& s = c->slots_[static_cast<std::size_t>(slot)];
    if (s.index < 0) continue;  // removed during the walk
    out = s.value;
    return true;
  }
  return false;
}

void cEnumerationObject::skip(std::size_t n) {
  // Advances at most to the copy's end: with 5 entries and cursor 3, skip(10) sets cursor 5.
  cursor_ += std::min(n, copy_.size() - std::min(cursor_, copy_.size()));
}

Ref<Enumerator> cEnumerationObject::clone() {
  return makeRef<cEnumerationObject>(link_, copy_, cursor_, generation_);
}

}  // namespace vantorel
