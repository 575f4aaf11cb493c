/*
 * Reads the user's custom settings XML file, named by a registry value, and answers typed lookups
 * by section and id. load gets the path from configFilePath and hands it to loadFrom, which keeps
 * the parsed document only when parsing succeeds. find walks that document, and the two
 * LoadSetting methods shape what it finds. SharedSettings gives each session one instance, kept in
 * session.settings, built with the non-owning OwnedBy constructor and loaded once on first
 * request.
 */
#include "foundation/custom_settings.hpp"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/settings_key.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

namespace {

std::u16string configFilePath(EngineSession& session) {
  try {
    const Variant value =
        GetRegValue(session, Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
                    Variant(std::u16string(u"ConfigFile")));
    // An absent or null registry value gives an empty path, which load still passes to loadFrom.
    if (value.isEmpty() || value.isNull()) return {};
    return toString(value);
  } catch (const std::exception&) {
    return {};  // an unreadable value counts as no file named
  }
}

}  // namespace

AGPSettings::AGPSettings() : AGPSettings(makeRef<EngineSession>()) {}

AGPSettings::AGPSettings(Ref<EngineSession> session) : session_(std::move(session)) {}

AGPSettings::AGPSettings(OwnedBy owner) noexcept : session_(owner.session) {}

AGPSettings::~AGPSettings() = default;

const ClassInfo& AGPSettings::classInfo() const noexcept {
  return MemberTable<AGPSettings>::get(u"AGPSettings");
}

Expected<> AGPSettings::load(EngineSession& session) {
  const std::u16string path = configFilePath(session);
  if (!loadFrom(path))
    return Failure{u"Unable to load custom setting file: '" + path + u"'. Please check."};
  return {};
}

Expected<> AGPSettings::loadFrom(const std::u16string& path) {
  // Dropping the old document before parsing means a failed reload leaves none, not the previous
  // file's settings; only a successful parse installs the new one.
  doc_.reset();
  auto doc = std::make_unique<xml::Document>();
  Expected<> parsed = xml::parseFile(*doc, path, xml::ReadMode::Normalised);
  if (parsed) doc_ = std::move(doc);
  return parsed;
}

bool AGPSettings::find(const std::u16string& section, const std::u16string& id,
                       Found& found) const {
  if (!doc_ || section.empty() || id.empty()) return false;
  const std::string sectionName = toUtf8(section);
  const std::string idName = toUtf8(id);
  const xml::Node root = doc_->child("zt-setting");
  // Every section with a matching name is searched in document order, so an id in a later section
  // of the same name is still found; the first matching setting wins.
  for (const xml::Node s : root.children("section")) {
    if (sectionName != s.attribute("name").value()) continue;
    for (const xml::Node setting : s.children("setting")) {
      if (idName != setting.attribute("id").value()) continue;
      found.type = xml::attributeText(setting, "type");
      if (found.type.empty()) found.type = u"String";
      found.value = xml::attributeText(setting, "value");
      return true;
    }
  }
  return false;
}

std::u16string AGPSettings::LoadSettingType(const std::u16string& Section,
                                            const std::u16string& Id) const {
  Found found;
  return find(Section, Id, found) ? found.type : std::u16string();
}

Variant AGPSettings::LoadSettingValue(const std::u16string& Section,
                                      const std::u16string& Id) const {
  Found found;
  if (!find(Section, Id, found)) return Variant();
  return ConvertSetting(Variant(found.value), Variant(found.type));
}

AGPSettings& SharedSettings(EngineSession& session) {
  return SharedSettings(session, session.notices);
}

AGPSettings& SharedSettings(EngineSession& session, NoticeList& notices) {
  Ref<AGPSettings>& shared = session.settings;
  if (!shared) {
    // The instance is stored even when its load fails, so later calls reuse it without a document,
    // and each lookup answers not found instead of reading the file again.
    Ref<AGPSettings> settings(new AGPSettings(AGPSettings::OwnedBy{session}));
    // The first lookup loads the file, wherever it comes from, and tells of it there.
    if (Expected<> loaded = settings->load(session); !loaded)
      tellSettingsLoadFailure(notices, loaded.failure());
    shared = settings;
  }
  return *shared;
}

}  // namespace vantorel
