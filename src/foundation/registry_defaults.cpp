/*
 * Reads per-setting defaults from the user's registry hive and writes them into property bags. For
 * each catalog, user key and missing-value policy, the converted defaults of every regSave row are
 * built once and kept in the session's RegistryDefaultsCache. They are rebuilt when the accessor
 * hands back a different hive object. loadRegistryDefaults applies the cached values, then reads
 * directly from the key any settings that were added, or edited to be registry-saved.
 */
#include "foundation/registry_defaults.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/c_registry.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/registry/reg_error.hpp"
#include "platform/registry/reg_hives.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// The accessor's failure text is kept and reclassed as kRegistryError.
Expected<std::shared_ptr<const reg::RegKey>> userHive(EngineSession& session) {
  Expected<std::shared_ptr<const reg::RegKey>> hive = session.registry.userHiveForDefaults();
  if (!hive) return Failure{std::move(hive).failure().text, kRegistryError};
  return hive;
}

// A missing value under TypedZero gives the type's zero, so a missing Boolean gives false.
// Otherwise a missing value is converted from empty text, and a stored one from its text, by the
// row's DataType.
Variant defaultOf(const reg::RegKey* key, const SettingRecord& row, MissingDefault missing) {
  const reg::RegValue* stored = key ? key->findValue(row.name) : nullptr;
  if (!stored && missing == MissingDefault::TypedZero) return typedZero(row.type);
  Variant text = stored ? cRegistry::valueOf(*stored) : Variant(u"");
  return ConvertSetting(text, Variant(row.dataType));
}

}  // namespace

// The converted defaults of each catalog under each key new objects on the thread asked for,
// valid for one state of the store. A load asks for the same few catalogs once per object, so
// a short list searched in order serves them without making a key.
struct RegistryDefaultsCache {
  struct Entry {
    const SettingCatalog* catalog = nullptr;
    std::u16string userKey;
    MissingDefault missing = MissingDefault::TypedZero;
    // Marks an entry that has been filled, since a null hive alone cannot tell a new entry from
    // one filled without a hive.
    bool filled = false;
    // Compared by pointer to tell whether the store has changed since the fill.
    std::shared_ptr<const reg::RegKey> hive;
    // Replaced, never changed: defaults handed out keep the values they were read with.
    std::shared_ptr<const RegistryDefaults::Values> values;
  };
  std::vector<Entry> entries;
};

namespace {

// Searched in order and appended to when missing. The returned reference points into the vector,
// so it is valid only until a later call appends.
const RegistryDefaultsCache::Entry& cached(EngineSession& session, const SettingCatalog& catalog,
                                           std::u16string_view userKey, MissingDefault missing,
                                           const std::shared_ptr<const reg::RegKey>& hive) {
  std::shared_ptr<RegistryDefaultsCache>& cache = session.registryDefaults;
  if (!cache) cache = std::make_shared<RegistryDefaultsCache>();
  std::vector<RegistryDefaultsCache::Entry>& entries = cache->entries;
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
    return e.catalog == &catalog && e.missing == missing && e.userKey == userKey;
  });
  if (entry == entries.end()) {
    entries.push_back({&catalog, std::u16string(userKey), missing});
    entry = std::prev(entries.end());
  }
  // Refilled on first use or when the hive pointer differs. A new values vector replaces the old
  // one, so defaults already handed out keep theirs.
  if (!entry->filled || entry->hive != hive) {
    entry->filled = true;
    entry->hive = hive;
    auto values = std::make_shared<RegistryDefaults::Values>();
    // With no hive or no key, every row follows the missing-value policy.
    const reg::RegKey* key = hive ? hive->findPath(userKey) : nullptr;
    for (SettingSlot s = 0; s < catalog.size(); ++s) {
      if (catalog[s].regSave) values->emplace_back(s, defaultOf(key, catalog[s], missing));
    }
    entry->values = std::move(values);
  }
  return *entry;
}

}  // namespace

RegistryDefaultsScope::RegistryDefaultsScope(EngineSession& session)
    : session_(&session), outermost_(session.registry.pinUserHive()) {}


RegistryDefaultsScope::~RegistryDefaultsScope() {
  if (outermost_) session_->registry.unpinUserHive();
}

// Integer is a 16-bit zero and Long a 32-bit one; Variant, and any other type, gives Empty.
Variant typedZero(SettingType type) {
  switch (type) {
    case SettingType::String:
      return Variant(u"");
    case SettingType::Boolean:
      return Variant(false);
    case SettingType::Integer:
      return Variant(std::int16_t{0});
    case SettingType::Long:
      return Variant(std::int32_t{0});
    case SettingType::Single:
      return Variant(0.0f);
    case SettingType::Double:
      return Variant(0.0);
    case SettingType::Variant:
      break;
  }
  return Variant();
}

Expected<RegistryDefaults> RegistryDefaults::read(EngineSession& session,
                                                  const SettingCatalog& catalog,
                                                  std::u16string_view userKey,
                                                  MissingDefault missing) {
  Expected<std::shared_ptr<const reg::RegKey>> hive = userHive(session);
  if (!hive) return std::move(hive).failure();
  // The values are shared with the cache entry, not copied.
  return RegistryDefaults(cached(session, catalog, userKey, missing, *hive).values);
}

void RegistryDefaults::applyTo(AGProperties& bag) const {
  // setting(slot) declares a deleted row again before writing its default.
  for (const auto& [slot, value] : *values_) bag.setting(slot) = value;
}

void loadRegistryDefaults(EngineSession& session, AGProperties& bag, std::u16string_view userKey,
                          MissingDefault missing) {
  Expected<std::shared_ptr<const reg::RegKey>> read = userHive(session);
  if (!read) {
    throw AutomationError(kRegistryError, kRegistryDefaultsSource, std::move(read).failure().text);
  }
  const std::shared_ptr<const reg::RegKey>& hive = *read;
  const SettingCatalog* catalog = bag.catalog();
  if (catalog) {
    const bool asDeclared = bag.matchesCatalog();
    // A catalog row the caller edited to stop being registry-saved is skipped through its own
    // record.
    for (const auto& [slot, value] : *cached(session, *catalog, userKey, missing, hive).values) {
      // A row whose declaration a caller edited is read by its own record below.
      if (asDeclared || bag.record(slot).regSave) bag.setting(slot) = value;
    }
    // Nothing added or edited: every registry-saved setting is a catalog row, done above.
    if (asDeclared) return;
  }
  const reg::RegKey* key = hive ? hive->findPath(userKey) : nullptr;
  const SettingSlot fixed = catalog ? catalog->size() : 0;
  std::vector<std::pair<SettingSlot, Variant>> others;
  bag.forEachSetting([&](SettingSlot slot, const SettingRecord& row, const Variant&) {
    // A catalog row whose catalog entry is not registry-saved but whose record is has been edited,
    // so the cache above could not cover it.
    const bool edited = slot < fixed && !(*catalog)[slot].regSave;
    if (row.regSave && (slot >= fixed || edited)) {
      others.emplace_back(slot, defaultOf(key, row, missing));
    }
  });
  // Values are written after the walk so the bag does not change while forEachSetting runs, and
  // setValue lets a watch count each write.
  for (auto& [slot, value] : others) bag.setValue(slot, std::move(value));
}

}  // namespace vantorel
