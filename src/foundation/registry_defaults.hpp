#pragma once
// The current user's defaults for new objects: every RegSave setting of a bag read from one
// registry key, value name = setting name, converted by the setting's type.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/properties.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class EngineSession;

enum class MissingDefault {
  // A missing value is converted from the empty text: "" for a String setting, Empty otherwise.
  EmptyText,
  // A missing value gives the type's zero: "", False or 0.
  TypedZero,
};

// The source a store that cannot be read is raised with.
inline constexpr char16_t kRegistryDefaultsSource[] = u"cRegistry";

// The defaults of one catalog's registry-saved settings as read once: what an operation that
// makes many objects (a load) reads before it makes them and hands to each, so that a store
// that cannot be read is the operation's failure rather than a constructor's raise.
class RegistryDefaults {
 public:
  // The store's failure (26001 and its reason) when it cannot be read. The converted defaults
  // of a catalog are kept in the session until the store changes, so making thousands of
  // objects does not read and convert the same values thousands of times.
  static Expected<RegistryDefaults> read(EngineSession& session, const SettingCatalog& catalog,
                                         std::u16string_view userKey, MissingDefault missing);
  // Into a bag declared from that catalog and not edited since (a new object's).
  void applyTo(AGProperties& bag) const;

  using Values = std::vector<std::pair<SettingSlot, Variant>>;

 private:
  explicit RegistryDefaults(std::shared_ptr<const Values> values) : values_(std::move(values)) {}

  std::shared_ptr<const Values> values_;
};

// The same for any bag, read now: for an object made on its own (a script's CreateObject, a
// list's Add). The store's failure raises (26001, source kRegistryDefaultsSource).
void loadRegistryDefaults(EngineSession& session, AGProperties& bag, std::u16string_view userKey,
                          MissingDefault missing);

// While one exists for a session, new objects there take their defaults from the store as it was
// when the outermost one began, so a bulk load need not look at the store file for each of its
// thousands of objects. Changes made to the store meanwhile are seen after it ends.
class RegistryDefaultsScope {
 public:
  explicit RegistryDefaultsScope(EngineSession& session);
  ~RegistryDefaultsScope();
  RegistryDefaultsScope(const RegistryDefaultsScope&) = delete;
  RegistryDefaultsScope& operator=(const RegistryDefaultsScope&) = delete;

 private:
  EngineSession* session_;
  bool outermost_;
};

// The zero of a setting type: "", False, 0 or Empty.
Variant typedZero(SettingType type);

}  // namespace vantorel
