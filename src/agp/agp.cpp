/*
 * Builds and runs one project object over a session it shares with the other objects made in it.
 * The constructor seeds the settings bag, copies the machine-wide settings into the user's store,
 * applies the user's defaults and forms the session's folder strings, in that order. The settings
 * bag, database collection and control list are made on first use, and each accessor creates them
 * if they are absent. GetV, settingNamed and SetV read or write a declared setting by its slot,
 * and declare an unknown name from the custom settings file on first touch. DeleteProj empties the
 * settings and databases but keeps the bag object, so the host's references to it stay valid.
 */
#include "agp/agp.hpp"

#include <utility>

#include "foundation/captions.hpp"
#include "foundation/custom_settings.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/script_text.hpp"
#include "foundation/setting_members.hpp"
#include "foundation/system_info.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/user_folders.hpp"
#include "foundation/value_conversion.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/folders.hpp"
#include "platform/text/strings.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"

namespace vantorel {

namespace {

void requireName(const std::u16string& name) {
  // The empty name can never be declared; refusing it up front leaves the bag untouched.
  if (name.empty()) {
    raiseVbError(vberr::kInvalidProcedureCall);
  }
}

}  // namespace

AGP::AGP() : AGP(makeRef<EngineSession>()) {}

AGP::AGP(Ref<EngineSession> shared) : session_(std::move(shared)) {
  InitProjProperties();
  fullVersion_ = fullVersion();
  scriptExt_ = u"asp";

  const Variant languageFolder =
      GetRegValue(session(), u"HKCU", installation().generalKey, u"LanguageFolder");
  // A LanguageFolder value already in the user's store means an earlier start-up copied settings,
  // so only absent values are added; without it the full copy runs, advanced filters included.
  CopyDefaultSettings(!toString(languageFolder).empty());

  session().extensionsFolder =
      toString(GetRegValue(session(), u"HKCU", installation().extensionsKey, u"SourceFolder"));
  // Read before the extensions folder gets its fallback, so it depends only on the user's
  // settings.
  templateInUse_ = UsersTemplateSet(session());
  if (session().extensionsFolder.empty()) {
    session().extensionsFolder = fs::joinPath(sys::programFolder(), u"extensions");
  }

  // Runs after the copy, so the user's defaults it reads from the current-user store include the
  // values just copied.
  LoadDefault();

  // lhWnd_ is still 0 here; no host window has been set yet.
  session().myDocumentsFolder = GetSpecialFolderPath(lhWnd_, kFolderIdDocuments);
  const std::u16string documents(trimBlanks(session().myDocumentsFolder));
  // Without a documents folder the working folders would land in the file system's root.
  if (documents.empty()) {
    session().userDataFolder.clear();
    MakeBackupAndReportFolders(session(), {});
    return;
  }
  session().userDataFolder =
      fs::joinPath(documents, StripSpacesAndSlashes(installation().productName));
  MakeFolderPath(session().userDataFolder);
  MakeBackupAndReportFolders(session(), session().userDataFolder);
}

AGP::~AGP() = default;

const ClassInfo& AGP::classInfo() const noexcept {
  return MemberTable<AGP>::get(u"AGP");
}

AGProperties& AGP::properties() {
  if (!properties_) properties_ = makeRef<AGProperties>(projectCatalog());
  return *properties_;
}

void AGP::InitProjProperties() {
  // The bag stays the same object, so a host holding AGP.Properties sees the new declarations.
  if (properties_) {
    properties_->reset();
  } else {
    properties_ = makeRef<AGProperties>(projectCatalog());
  }
}

void AGP::ClearProperties() {
  AGProperties& bag = properties();
  // Always removes the first entry until the bag is empty. If a removal fails, the count does not
  // shrink, so the break stops the loop from running forever.
  while (bag.count() > 0) {
    const Ref<AGProperty> first = bag.at(0);
    if (!bag.remove(first->name())) break;
  }
}

AGPMenus& AGP::MenuList() const {
  return SharedMenus(session());
}
AGPLanguage& AGP::Language() const {
  return SharedLanguage(session());
}

const std::u16string& AGP::ProjErr() const {
  return session().lastErrorText;
}
void AGP::setProjErr(const std::u16string& text) {
  session().lastErrorText = text;
}

Variant AGP::GetV(const std::u16string& Name) {
  requireName(Name);
  AGProperties& bag = properties();
  if (const std::optional<SettingSlot> slot = bag.slotOf(Name)) {
    // The stored value is converted on every read, so the bag keeps whatever SetV or the defaults
    // stored.
    return convertSetting(bag.value(*slot), bag.record(*slot).conversion);
  }
  return declareFromSettingsFile(Name);
}

Variant AGP::settingNamedFirst(const Variant& name) {
  AGProperties& bag = properties();
  const Variant text = settingName(name);
  requireName(text.stringValue());
  // The slot is kept only when the name is already declared. A name declared here is kept on its
  // next read, when this branch finds its slot.
  if (const std::optional<SettingSlot> slot = bag.slotOf(text.stringValue())) {
    settingSlots_.keep(bag, text, *slot);
    return convertSetting(bag.value(*slot), bag.record(*slot).conversion);
  }
  return declareFromSettingsFile(text.stringValue());
}

Variant AGP::declareFromSettingsFile(const std::u16string& name) {
  AGProperties& bag = properties();
  const std::u16string type = SharedSettings(session()).LoadSettingType(u"Project", name);
  Variant value = SharedSettings(session()).LoadSettingValue(u"Project", name);
  bag.add(name, type, false, 0, true, true);
  // The slot exists because add has just declared the name. The file's value is stored and
  // returned as read, without conversion.
  bag.setValue(*bag.slotOf(name), value);
  return value;
}

Variant AGP::SetV(const std::u16string& Name, const Variant& Value) {
  requireName(Name);
  AGProperties& bag = properties();
  if (const std::optional<SettingSlot> slot = bag.slotOf(Name)) {
    // The setting's declared data type drives the conversion. A declared setting therefore cannot
    // change its type through SetV.
    bag.setValue(*slot, ConvertSetting(Value, Variant(bag.record(*slot).dataType)));
    return Variant();
  }
  const std::u16string type = SharedSettings(session()).LoadSettingType(u"Project", Name);
  bag.add(Name, type, false, 0, true, true);
  bag.setValue(*bag.slotOf(Name), Value);
  return Variant();
}

std::u16string AGP::ProjName() {
  return toString(properties().setting(kProjName));
}

void AGP::setProjName(const std::u16string& str) {
  properties().setting(kProjName) = Variant(str);
  // A new name always replaces the script identifier, so ProjVar never keeps the previous
  // project's identifier.
  properties().setting(kProjVar) = GetVarName(session(), Variant(str), Variant(u""));
}

std::u16string AGP::ProjVar() {
  return toString(properties().setting(kProjVar));
}
std::u16string AGP::SyncLog() {
  return toString(properties().setting(kProjSyncLog));
}
std::u16string AGP::Destination() {
  return toString(properties().setting(kProjDestination));
}

void AGP::setDestination(const std::u16string& str) {
  properties().setting(kProjDestination) = Variant(str);
  session().destinationFolder = str;
}

void AGP::AddProj(const std::u16string& strProjName) {
  setProjName(strProjName);
  LoadDefault();
  projInit_ = true;
}

AGPDatabases& AGP::databases() {
  if (!databases_) databases_ = makeRef<AGPDatabases>(*session_);
  return *databases_;
}

Ref<AGPDatabase> AGP::DB() const {
  return db_;
}
void AGP::setDB(Ref<AGPDatabase> db) {
  db_ = std::move(db);
}
std::int16_t AGP::DBCnt() {
  return static_cast<std::int16_t>(databases().count());
}

void AGP::DeleteProj() {
  ClearProperties();
  // Cleared before the collection is emptied, so DB() never returns a database that is being
  // removed.
  db_ = nullptr;
  // Each database goes as the object it is: one whose DBName was changed after it was added
  // would be missed by a removal under its name and stay loaded.
  AGPDatabases& held = databases();
  while (held.count() > 0) {
    const Ref<AGPDatabase> database(&held.at(0));
    // A failed removal would leave the count unchanged, so the loop stops instead of repeating the
    // same entry.
    if (!held.removeDatabase(*database)) break;
  }
  // The key named the database just removed; keeping it would point at nothing.
  currentDbKey_.clear();
  // Gives back the bag's starting declarations after ClearProperties removed them all, then marks
  // the project as not started.
  InitProjProperties();
  projInit_ = false;
}

void AGP::MakeFolderPath(const std::u16string& path) {
  // A folder that cannot be made is simply missing; start-up goes on without it.
  static_cast<void>(fs::makeFolders(path));
}

std::u16string AGP::ResolveExt(const std::u16string& value) const {
  // For example, "*" gives "asp" as set by the constructor, and "htm" is returned unchanged.
  return value == u"*" ? scriptExt_ : value;
}

AGControlItems& AGP::controlList() {
  if (!controlList_) controlList_ = makeRef<AGControlItems>();
  return *controlList_;
}

}  // namespace vantorel
