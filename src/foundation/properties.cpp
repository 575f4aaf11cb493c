/*
 * Keeps a model object's settings as one value per slot, catalog rows first and added settings
 * after, with AGProperty as a view that reads and writes one slot through its bag. A name is
 * looked up in the catalog (a remembered hint, then a hash find), then among the added names. A
 * deletion only marks its slot, so slots never move and a value stays readable through views
 * handed out earlier. The Side table is made on the first add, remove, declaration edit or
 * detached record, and until then record(slot) reads the shared catalog directly.
 */
#include "foundation/properties.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/automation/class_info.hpp"
#include "platform/automation/enumerator.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

// What a bag holds beyond its catalog's rows and values.
struct AGProperties::Side {
  std::vector<SettingRecord> added;  // slots catalogSize() and up
  // The names the added settings were declared under (a setting renamed later keeps its key).
  std::vector<std::u16string> addedKeys;  // by slot - catalogSize(), as added
  // Hash index from added names to their slots; a find compares candidates against addedKeys, and
  // remove erases the entry so a deleted added setting is not found again.
  NameSlots addedByName;
  // A catalog row is copied here on its first edit (see editRecord), so the shared catalog itself
  // is never written.
  std::unordered_map<SettingSlot, SettingRecord> edited;  // catalog rows changed through a view
  // Slots past its end count as live (see isLive), which is why only remove and detachedSlot
  // resize it.
  std::vector<bool> removed;                              // by slot; also detached records
  // The number of true entries in removed, detached records included; count() subtracts it, and
  // at() and hasEveryCatalogRow() take zero as their fast path.
  SettingSlot removedCount = 0;
};

namespace {

// Follows the bag's slots, which only ever grow and keep the declaration order, so the walk
// never yields a setting twice and needs no copy of the order.
class PropertyEnumerator final : public Enumerator {
 public:
  // The cursor is the next slot to examine, not a count of settings already yielded.
  explicit PropertyEnumerator(Ref<AGProperties> bag, SettingSlot cursor = 0)
      : bag_(std::move(bag)), cursor_(cursor) {}

  // Asks the bag for the first live slot at or after the cursor, so deletions and additions
  // between calls are seen. With live slots 0 and 2, cursor 0 yields 0 and moves to 1, the next
  // call yields 2 and moves to 3, and the third returns false.
  bool next(Variant& out) override {
    const std::optional<SettingSlot> slot = bag_->nextSetting(cursor_);
    if (!slot) return false;
    cursor_ = *slot + 1;
    out = Variant(makeRef<AGProperty>(bag_, *slot));
    return true;
  }
  void reset() override { cursor_ = 0; }
  // The copy starts at the same cursor and shares the bag, so both walks see the same settings.
  Ref<Enumerator> clone() override { return makeRef<PropertyEnumerator>(bag_, cursor_); }

 private:
  // The reference keeps the bag alive for as long as the walk exists.
  Ref<AGProperties> bag_;
  SettingSlot cursor_;
};

}  // namespace

// --- AGProperty ---------------------------------------------------------------------------

AGProperty::AGProperty() : bag_(makeRef<AGProperties>()) {
  // The record gets a slot in a private bag that is marked removed at once, so that bag's count(),
  // lookups and walks all skip it.
  slot_ = bag_->detachedSlot();
}

const ClassInfo& AGProperty::classInfo() const noexcept {
  return MemberTable<AGProperty>::get(u"AGProperty");
}

// Reads through the bag, so an edit made through another view of the same slot is seen here.
const SettingRecord& AGProperty::record() const noexcept {
  return bag_->record(slot_);
}
// Every setter goes through the bag's editRecord, which counts a declaration change even when the
// new value equals the old one.
SettingRecord& AGProperty::editRecord() {
  return bag_->editRecord(slot_);
}

const std::u16string& AGProperty::name() const noexcept {
  return record().name;
}
// Only the record changes: the bag still finds the setting under its catalog row name or its added
// key, and declaredExactlyAs compares against that key too.
void AGProperty::setName(const std::u16string& name) {
  editRecord().name = name;
}
const std::u16string& AGProperty::dataType() const noexcept {
  return record().dataType;
}
// The type and conversion are derived from the new name here, so the three fields always change
// together.
void AGProperty::setDataType(const std::u16string& dataType) {
  SettingRecord& r = editRecord();
  r.dataType = dataType;
  r.type = settingTypeFromName(dataType);
  r.conversion = settingConversionOf(dataType);
}
const Variant& AGProperty::value() const noexcept {
  return bag_->value(slot_);
}
// Goes through the bag so that a watch on the bag counts the write.
void AGProperty::setValue(const Variant& value) {
  bag_->setValue(slot_, value);
}
bool AGProperty::regSave() const noexcept {
  return record().regSave;
}
void AGProperty::setRegSave(bool v) {
  editRecord().regSave = v;
}
std::int32_t AGProperty::regFormat() const noexcept {
  return record().regFormat;
}
void AGProperty::setRegFormat(std::int32_t v) {
  editRecord().regFormat = v;
}
bool AGProperty::fileSave() const noexcept {
  return record().fileSave;
}
void AGProperty::setFileSave(bool v) {
  editRecord().fileSave = v;
}
bool AGProperty::sync() const noexcept {
  return record().sync;
}
void AGProperty::setSync(bool v) {
  editRecord().sync = v;
}

// --- AGProperties --------------------------------------------------------------------------

AGProperties::AGProperties() = default;

// One Empty value per catalog row, so each row's slot equals its row number.
AGProperties::AGProperties(const SettingCatalog& catalog)
    : catalog_(&catalog), values_(catalog.size()) {}

AGProperties::~AGProperties() = default;

const ClassInfo& AGProperties::classInfo() const noexcept {
  return MemberTable<AGProperties>::get(u"AGProperties");
}

// Once the Side table exists, matchesCatalog() is false and record() goes through
// recordOfChangedBag.
AGProperties::Side& AGProperties::side() {
  if (!side_) side_ = std::make_unique<Side>();
  return *side_;
}

// A bag without a Side table, or a slot past the end of removed, counts as live.
bool AGProperties::isLive(SettingSlot slot) const noexcept {
  return !side_ || slot >= side_->removed.size() || !side_->removed[slot];
}

// Only catalog slots are checked, so deleted added settings do not matter; rows past the end of
// removed are live.
bool AGProperties::hasEveryCatalogRow() const noexcept {
  if (!side_ || side_->removedCount == 0) return true;
  const SettingSlot rows = std::min<SettingSlot>(catalogSize(), side_->removed.size());
  for (SettingSlot s = 0; s < rows; ++s) {
    if (side_->removed[s]) return false;
  }
  return true;
}

// Called only when side_ exists. Slots past the catalog index added; a catalog row's edited copy,
// if any, wins over the shared row.
const SettingRecord& AGProperties::recordOfChangedBag(SettingSlot slot) const noexcept {
  const SettingSlot fixed = catalogSize();
  if (slot >= fixed) return side_->added[slot - fixed];
  if (!side_->edited.empty()) {
    auto it = side_->edited.find(slot);
    if (it != side_->edited.end()) return it->second;
  }
  return (*catalog_)[slot];
}

// The change is counted before the record is handed out. An added slot already has a Side table
// because appendSlot created it. A catalog row's first edit copies the row into edited, and later
// edits reuse that copy.
SettingRecord& AGProperties::editRecord(SettingSlot slot) {
  ++declarations_;
  noteDeclarationChange();
  const SettingSlot fixed = catalogSize();
  if (slot >= fixed) return side_->added[slot - fixed];
  Side& s = side();
  auto it = s.edited.find(slot);
  if (it == s.edited.end()) it = s.edited.emplace(slot, (*catalog_)[slot]).first;
  return it->second;
}

// Detached records are in removedCount, so they drop out of the count as well.
std::int32_t AGProperties::count() const noexcept {
  const std::size_t removed = side_ ? side_->removedCount : 0;
  return static_cast<std::int32_t>(values_.size() - removed);
}

// Example: a catalog row that was deleted and then added again under the same name is found dead
// by the catalog search (isLive false), so the lookup falls through to the added names and returns
// the new slot. A catalog hit found by the hash search is remembered as the next hint.
std::optional<SettingSlot> AGProperties::slotOf(std::u16string_view name) const {
  if (catalog_) {
    if (std::optional<SettingSlot> row = catalog_->hintFor(name); row && isLive(*row)) return row;
  }
  // One hash of the name for both look-ups.
  const std::uint64_t hash = NameSlots::hashOf(name);
  if (catalog_) {
    if (std::optional<SettingSlot> row = catalog_->find(name, hash); row && isLive(*row)) {
      catalog_->rememberHint(name, *row);
      return row;
    }
  }
  if (side_) return addedSlotOf(name, hash);
  return std::nullopt;
}

// The callback turns a candidate slot into its declared key for comparison; slot minus catalog
// size indexes addedKeys.
std::optional<SettingSlot> AGProperties::addedSlotOf(std::u16string_view name,
                                                     std::uint64_t hash) const {
  const SettingSlot fixed = catalogSize();
  return side_->addedByName.find(name, hash, [&](SettingSlot s) -> const std::u16string& {
    return side_->addedKeys[s - fixed];
  });
}

// Compares code units exactly, unlike the case-blind slotOf: a setting declared as "Path" gives
// false for "PATH". Renames made through setName are not seen, because the key comes from the
// catalog row or addedKeys.
bool AGProperties::declaredExactlyAs(SettingSlot slot, std::u16string_view name) const noexcept {
  if (slot >= values_.size() || !isLive(slot)) return false;
  // The name the slot is found under: its catalog row's, or the one it was added with.
  const SettingSlot fixed = catalogSize();
  const std::u16string& key =
      slot < fixed ? (*catalog_)[slot].name : side_->addedKeys[slot - fixed];
  return key.size() == name.size() &&
         std::memcmp(key.data(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

// The pointer is into values_, so a later add, which grows that vector, can invalidate it.
const Variant* AGProperties::findValue(std::u16string_view name) const {
  std::optional<SettingSlot> slot = slotOf(name);
  return slot ? &values_[*slot] : nullptr;
}

// The new slot is the current size of values_. Its key stays empty until add fills it, and
// detached records keep the empty key. No watch is notified here; add does that first.
SettingSlot AGProperties::appendSlot(SettingRecord record) {
  ++declarations_;
  Side& s = side();
  const auto slot = static_cast<SettingSlot>(values_.size());
  s.added.push_back(std::move(record));
  s.addedKeys.emplace_back();
  values_.emplace_back();
  return slot;
}

// removed is resized to cover the new slot before it is marked.
SettingSlot AGProperties::detachedSlot() {
  const SettingSlot slot = appendSlot(SettingRecord());
  Side& s = side();
  s.removed.resize(values_.size());
  s.removed[slot] = true;
  ++s.removedCount;
  return slot;
}

bool AGProperties::add(std::u16string_view name, std::u16string_view dataType, bool regSave,
                       std::int32_t regFormat, bool fileSave, bool sync) {
  // An existing live setting of that name in any case blocks the add, and the existing setting is
  // left as it is.
  if (name.empty() || slotOf(name)) return false;
  // Only a deleted row can come to read a setting declared now.
  if (watch_ && !isLive(watch_->row)) noteDeclarationChange();
  const SettingSlot slot = appendSlot(SettingRecord(std::u16string(name), std::u16string(dataType),
                                                    regSave, regFormat, fileSave, sync));
  Side& s = side();
  // The key is the name as declared now, and later renames leave it alone.
  s.addedKeys[slot - catalogSize()] = std::u16string(name);
  s.addedByName.insert(NameSlots::hashOf(name), slot);
  return true;
}

// A catalog row cannot be erased from the shared catalog, so it is only marked and isLive filters
// it out. An added slot also loses its hash entry.
bool AGProperties::remove(std::u16string_view name) {
  if (name.empty()) return false;
  std::optional<SettingSlot> slot = slotOf(name);
  if (!slot) return false;
  ++declarations_;
  noteDeclarationChange();
  Side& s = side();
  if (*slot >= catalogSize()) s.addedByName.erase(NameSlots::hashOf(name), *slot);
  // removed may be shorter than values_ after adds, since only remove and detachedSlot resize it.
  if (s.removed.size() < values_.size()) s.removed.resize(values_.size());
  s.removed[*slot] = true;
  ++s.removedCount;
  // The value stays in its slot: a view handed out earlier keeps reading it.
  return true;
}

// Once slotOf has missed, add fails only for the empty name. The new setting takes add's defaults:
// String, file-saved, synchronised.
std::optional<SettingSlot> AGProperties::declare(std::u16string_view name) {
  if (std::optional<SettingSlot> slot = slotOf(name)) return slot;
  if (!add(name)) return std::nullopt;
  return slotOf(name);
}

// A deleted catalog row is declared again under its catalog name as an added setting, and that new
// slot's value is returned. This relies on the name being non-empty, since declare gives a slot
// only then.
Variant& AGProperties::settingOfChangedBag(SettingSlot catalogRow) {
  if (isLive(catalogRow)) return values_[catalogRow];
  return values_[*declare((*catalog_)[catalogRow].name)];
}

// The const form cannot declare, so it reads an added setting of the same name if there is one, or
// else a shared Empty value.
const Variant& AGProperties::settingOfChangedBag(SettingSlot catalogRow) const {
  if (isLive(catalogRow)) return values_[catalogRow];
  static const Variant kUndeclared;
  const Variant* v = findValue((*catalog_)[catalogRow].name);
  return v ? *v : kUndeclared;
}

// Dropping the Side table discards the added settings, edits and deletions together; values go
// back to one Empty per catalog row.
void AGProperties::reset() {
  ++declarations_;
  noteDeclarationChange();
  side_.reset();
  values_.assign(catalogSize(), Variant());
}

// Reached only with a watch set (see setValue). Example: with watched row 3 deleted, a write to
// slot 7 counts, because slot 7 may be the row's new declaration.
void AGProperties::noteWrite(SettingSlot slot) noexcept {
  // A deleted row reads whichever slot carries its name.
  if (slot == watch_->row || !isLive(watch_->row)) ++watch_->changes;
}

// The const_cast lets a const bag hand out a view that holds a Ref to it; a write through that
// view changes the bag.
Ref<AGProperty> AGProperties::view(SettingSlot slot) const {
  return makeRef<AGProperty>(Ref<AGProperties>(const_cast<AGProperties*>(this)), slot);
}

Ref<AGProperty> AGProperties::find(std::u16string_view name) const {
  std::optional<SettingSlot> slot = slotOf(name);
  if (!slot) return nullptr;
  return view(*slot);
}

Ref<AGProperty> AGProperties::item(std::u16string_view name) {
  std::optional<SettingSlot> slot = declare(name);
  if (!slot) return nullptr;
  return view(*slot);
}

// The index's text goes through declare, so an unknown name is declared as item(name) would
// declare it.
Ref<AGProperty> AGProperties::item(const Variant& index) {
  std::optional<std::u16string> name = settingNameOf(index);
  if (!name) return nullptr;
  return item(std::u16string_view(*name));
}

// With nothing deleted, the index maps straight to a slot. Otherwise live slots are counted down:
// with slot 1 deleted, at(1) passes slot 0 (index 1 becomes 0), skips slot 1 without decrementing,
// and returns slot 2.
Ref<AGProperty> AGProperties::at(std::size_t index) const {
  if (!side_ || side_->removedCount == 0) return view(static_cast<SettingSlot>(index));
  for (SettingSlot s = 0; s < values_.size(); ++s) {
    if (isLive(s) && index-- == 0) return view(s);
  }
  return nullptr;
}

// A linear scan over every slot; deleted slots are stepped over one by one.
std::optional<SettingSlot> AGProperties::nextSetting(SettingSlot from) const {
  for (SettingSlot s = from; s < values_.size(); ++s) {
    if (isLive(s)) return s;
  }
  return std::nullopt;
}

// The enumerator holds a Ref to the bag, so the walk keeps it alive.
Ref<Enumerator> AGProperties::newEnum() {
  return makeRef<PropertyEnumerator>(Ref<AGProperties>(this));
}

// String variants are used directly; any other value is converted with tryToString, and a failed
// conversion gives nullopt.
std::optional<std::u16string> settingNameOf(const Variant& index) {
  if (index.isString()) return index.stringValue();
  Expected<std::u16string> name = tryToString(index);
  if (!name) return std::nullopt;
  return std::move(*name);
}

}  // namespace vantorel
