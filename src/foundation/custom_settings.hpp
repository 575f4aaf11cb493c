#pragma once
// AGPSettings: typed values for settings that no object declares, read from the user's custom
// settings file:
//   <zt-setting>
//     <section name="Project">
//       <setting id="MySetting" type="Boolean" value="1"/>
//     </section>
//   </zt-setting>
// Element and attribute names, section names and ids all match exactly (with case).
#include <memory>
#include <optional>
#include <string>

#include "foundation/session_link.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/ref.hpp"
#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel {

class EngineSession;
class NoticeList;

class AGPSettings : public Object {
 public:
  // Settings apart from the session's own: a script's, which read the store of its creator's
  // session, or, made without a session, of one of their own.
  AGPSettings();
  explicit AGPSettings(Ref<EngineSession> session);
  ~AGPSettings() override;
  const ClassInfo& classInfo() const noexcept override;

  // The session whose store LoadSettings reads.
  EngineSession& session() const noexcept { return session_.get(); }

  // Re-reads the file named by the registry value "ConfigFile" under settingsKey(), read through
  // the session's accessor; shows nothing. A missing or malformed file leaves no document and
  // fails with the text the user is to be told.
  Expected<> load(EngineSession& session);
  // The setting's type name ("String" when its type is empty); empty when not found.
  std::u16string LoadSettingType(const std::u16string& Section, const std::u16string& Id) const;
  // The setting's value converted by its type (ConvertSetting); Empty when not found.
  Variant LoadSettingValue(const std::u16string& Section, const std::u16string& Id) const;

  // Reads the file at a path known already, showing nothing; why it did not load, when it did
  // not, and then no document remains.
  Expected<> loadFrom(const std::u16string& path);
  bool hasDocument() const noexcept { return doc_ != nullptr; }

 private:
  friend AGPSettings& SharedSettings(EngineSession& session, NoticeList& notices);
  // The session's own settings. The session holds them, so they do not hold the session back:
  // the two would keep each other alive for ever.
  struct OwnedBy {
    EngineSession& session;
  };
  explicit AGPSettings(OwnedBy owner) noexcept;

  struct Found {
    std::u16string type;
    std::u16string value;
  };
  bool find(const std::u16string& section, const std::u16string& id, Found& found) const;

  SessionLink session_;
  std::unique_ptr<xml::Document> doc_;
};

// The session's one instance, created and its file loaded on first use. That use has no
// operation of its own: a failed load is told on the list of the caller's operation, or else on
// the session's (EngineSession::notices).
AGPSettings& SharedSettings(EngineSession& session);
AGPSettings& SharedSettings(EngineSession& session, NoticeList& notices);

// For the steps that load the settings file: adds the notice of a failed load to the list of
// the operation they work for.
void tellSettingsLoadFailure(NoticeList& notices, const Failure& failure);

}  // namespace vantorel
