#pragma once
// What the project objects of one host share: the working folders, the text of the last failure
// (the project object's ProjErr), the settings the shared procedures work with (template lookup,
// code page, registry access) and the shared objects (status, settings, keywords, and those of
// later layers). Every project object refers to one; scripts' CreateObject gives the objects it
// makes the session of the engine that runs the script.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/c_registry.hpp"
#include "foundation/notice.hpp"
#include "platform/automation/creation_context.hpp"
#include "platform/automation/ref.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel {

class AGPKeyword;
class AGPSettings;
class AGPStatus;
struct RegistryDefaultsCache;

class EngineSession final : public CreationContext {
 public:
  EngineSession();

  // Text of the last failure; empty means none. Set at the project object's entry points.
  std::u16string lastErrorText;
  // The caption of the running load's or unload's progress display (the phase, "...").
  std::u16string statusText;

  std::u16string myDocumentsFolder, userDataFolder, backupFolder, reportFolder, extensionsFolder;
  // The last destination written through the project's Destination property.
  std::u16string destinationFolder;
  // Below the user data folder: the unpacked extensions, and the compiled templates.
  std::u16string extensionWorkFolder, templateCacheFolder;

  // The engine options read with the user's defaults.
  std::u16string languageFolderPath;
  std::int32_t scriptEngineTimeout = 0;

  // Set by InitLocaleCharset: the system code page as decimal text, and its charset name.
  Variant systemCodePage;
  std::u16string systemCharset;

  // The shared registry accessor, and the value type of its last GetRegValue. While a bulk load
  // runs (RegistryDefaultsScope) the accessor holds the current user's settings as the store
  // held them when it began: the defaults of each new object, and every other read of them
  // until something writes to the store, take this one snapshot instead of checking the store
  // file again.
  cRegistry registry;
  std::int32_t lastRegValueType = 0;
  // The converted per-user defaults of new objects, by catalog and key, until the store changes.
  std::shared_ptr<RegistryDefaultsCache> registryDefaults;

  // What steps with no operation of their own tell (a settings file read on first use, a
  // declaration's condition), shown as each comes once the host or the surface gives the list
  // its way to show them; kept until then.
  NoticeList notices;

  // The session's shared objects, made on first use by their own accessors.
  Ref<AGPStatus> status;
  Ref<AGPSettings> settings;
  Ref<AGPKeyword> keywords;
  // Shared objects of later layers, which this layer cannot name; each layer hands its own out
  // typed: menus, language and advanced filters; the template file cache and the template
  // archive unpacker.
  Ref<Object> menus, language, filter;
  Ref<Object> fileCache, unzip;
  // The extension list, the custom scripts and the code base.
  Ref<Object> extensions, customScripts, codeBase;

 private:
  ~EngineSession() override;
};

// The shared object kept in one of the session's slots, made on first use.
template <typename T, typename Slot>
T& sharedObject(Ref<Slot>& slot) {
  if (!slot) slot = makeRef<T>();
  return static_cast<T&>(*slot);
}

}  // namespace vantorel
