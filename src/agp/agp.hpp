#pragma once
// AGP: the project object a host creates first and template scripts know as "PROJ". One object
// holds one project: its settings bag (the project catalogue), its database collection with the
// current database, and the engine options read with the user's defaults. Creating it forms the
// session's folder strings, seeds a new user's settings from the machine-wide
// copy and applies the user's defaults. The members whose work lies in a higher layer (Save,
// Load, GenScript, LoadDB, CheckDB, the extensions ...) are that layer's functions of an AGP&,
// which the automation surface (src/surface/project_members.cpp) gives scripts as members.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/properties.hpp"
#include "foundation/setting_slot_memo.hpp"
#include "foundation/template_lookup.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGPDatabase;
class AGPDatabases;
class AGPLanguage;
class AGPMenus;

// A report's load: its outcome, and the reserved words' file when it could not be read again
// (the report was made without them), for the entry to tell of first.
struct ReportLoad {
  Expected<> outcome;
  Expected<> keywords;
};

class AGP final : public Object {
 public:
  // A project object in the calling thread's session.
  AGP();
  // A project object in the given session, which it shares with every other object made in it.
  explicit AGP(Ref<EngineSession> shared);
  ~AGP() override;

  EngineSession& session() const noexcept { return *session_; }

  const ClassInfo& classInfo() const noexcept override;

  std::int32_t lhWnd() const noexcept { return lhWnd_; }
  void setLhWnd(std::int32_t hwnd) noexcept { lhWnd_ = hwnd; }
  bool ProjInit() const noexcept { return projInit_; }
  // The project-level output files, created empty on first use.
  AGControlItems& controlList();
  // The current database, or nullptr.
  Ref<AGPDatabase> DB() const;
  AGPMenus& MenuList() const;
  // Number of databases held (0 or 1).
  std::int16_t DBCnt();
  // The settings bag, created on first use.
  AGProperties& properties();
  AGPLanguage& Language() const;

  // A declared setting converted to its data type; an undeclared name is declared from the
  // custom settings file (section "Project") with that file's type and value, which is returned.
  // The empty name raises 5 and declares nothing.
  Variant GetV(const std::u16string& Name);
  // GetV of a script's argument (its text, as a string parameter takes it), quicker for a
  // string read again: templates read the same settings hundreds of times a page.
  Variant settingNamed(const Variant& name) {
    if (properties_ && name.isString()) {
      if (const std::optional<KeptSetting> kept = settingSlots_.find(*properties_, name)) {
        return convertSetting(properties_->value(kept->slot), kept->conversion);
      }
    }
    return settingNamedFirst(name);
  }
  // Stores the value converted to the setting's type; an undeclared name is declared as GetV
  // does and gets the value unconverted. Always Empty. The empty name raises 5.
  Variant SetV(const std::u16string& Name, const Variant& Value);

  const std::u16string& ProjErr() const;
  void setProjErr(const std::u16string& text);

  // The project-name write also gives ProjVar, the project's script identifier.
  std::u16string ProjName();
  void setProjName(const std::u16string& str);
  std::u16string ProjVar();
  std::u16string SyncLog();
  // The destination write also becomes the session's DestinationFolder.
  std::u16string Destination();
  void setDestination(const std::u16string& str);

  // Starts a new project: name and script identifier, then the user's defaults. Nothing held
  // before (database, menus, phrases) is cleared.
  void AddProj(const std::u16string& strProjName);
  // Empties every setting (declared again without values) and drops the databases.
  void DeleteProj();

  // The user's defaults under ProjectKey for every RegSave setting, the engine options under
  // GeneralKey, then the fixed values every project starts from.
  void LoadDefault();

  // ---- The live database: unloading, reports, charts and setting copies ----
  // Each returns its refusal, for the entry a script calls to leave in ProjErr.

  // Drops a loaded table's charts and fields; the table stays, not loaded and not generated.
  Expected<> UnLoadTable(const std::u16string& sTableName);
  // A report named sTableName over the loaded table or view sFromTableName.
  ReportLoad LoadReport(const std::u16string& sTableName, const std::u16string& sFromTableName);
  Expected<> LoadChart(const std::u16string& sChartName, const std::u16string& sTableName);
  // A new chart of the same table with the old one's synchronised settings and trendlines.
  Expected<> CopyChart(const std::u16string& sOldChartName, const std::u16string& sNewChartName,
                       const std::u16string& sTableName);
  // The synchronised settings of a table and of each field of the same name in the other.
  // False, copying nothing, without a database or when a table is missing.
  bool CopyTableSettings(const std::u16string& SourceTable, const std::u16string& TargetTable);
  // False, copying nothing, without a database or when a table or field is missing.
  bool CopyFieldSettings(const std::u16string& SourceTable, const std::u16string& SourceField,
                         const std::u16string& TargetTable, const std::u16string& TargetField);
  // Back to the state without a database: the database, the menus and the login settings go.
  void UnLoadDB();
  // Reads the reserved words again from the file the user's settings name ("Keyword"). A file
  // that cannot be read is the failure, for the entry to tell of; loading goes on without it.
  Expected<> ReloadKeywords();

  const std::u16string& FullVersion() const noexcept { return fullVersion_; }
  // "*" stands for the script extension.
  std::u16string ResolveExt(const std::u16string& value) const;

  // Engine options read by LoadDefault.
  bool BackupFileFlag() const noexcept { return backupFileFlag_; }
  void setBackupFileFlag(bool v) noexcept { backupFileFlag_ = v; }
  const std::u16string& UserCodePath() const noexcept { return userCodePath_; }
  void setUserCodePath(const std::u16string& v) { userCodePath_ = v; }
  std::int16_t UnloadThreshold() const noexcept { return unloadThreshold_; }

  // The key the current database is held under in the database collection.
  const std::u16string& CurrentDbKey() const noexcept { return currentDbKey_; }
  void setCurrentDbKey(const std::u16string& key) { currentDbKey_ = key; }
  void setDB(Ref<AGPDatabase> db);
  AGPDatabases& databases();

  // The first run's copy of the machine-wide settings, in one write of the user's store. With
  // missingOnly it repairs a copy an older start-up left half done: only absent values are added.
  void CopyDefaultSettings(bool missingOnly = false);
  void CopyRegistryKey(const std::u16string& key, bool missingOnly);

  // The template set the project uses: the one the user's settings name until a generation or
  // check takes the project's own "Template" setting.
  TemplateInUse& templateInUse() noexcept { return templateInUse_; }
  // The user's last answer to a keep-or-update question about this project (True keeps): the
  // load's schema check, a synchronisation's key question, or a check's question about a changed
  // template archive. A generation throws its compiled templates away unless it is True.
  bool syncKeepAnswer() const noexcept { return syncKeepAnswer_; }
  void setSyncKeepAnswer(bool keep) noexcept { syncKeepAnswer_ = keep; }

  // Objects of later layers the project holds for them. The expression engine (an AGScript)
  // is set while a generation runs, so that BuildExParseFunction uses the run's engine; the
  // template controls (an AGPControls) are the control list of the template set last loaded,
  // which scripts see as "Controls" also between generations.
  Ref<Object>& exParseEngine() noexcept { return exParseEngine_; }
  Ref<Object>& templateControls() noexcept { return templateControls_; }
  // The schema snapshot (an AGPSchema) a check or synchronisation holds while it runs.
  Ref<Object>& schemaSnapshot() noexcept { return schemaSnapshot_; }

 private:
  void InitProjProperties();
  void ClearProperties();
  void MakeFolderPath(const std::u16string& path);
  void ClearSecurityTable();
  // settingNamed of a name not kept, or not kept for the bag's declarations now.
  Variant settingNamedFirst(const Variant& name);
  // An undeclared name, declared from the custom settings file; its value there.
  Variant declareFromSettingsFile(const std::u16string& name);

  Ref<EngineSession> session_;
  std::int32_t lhWnd_ = 0;
  bool projInit_ = false;
  bool backupFileFlag_ = false;
  bool syncKeepAnswer_ = false;
  std::int16_t unloadThreshold_ = 0;
  Ref<AGProperties> properties_;
  SettingSlotMemo settingSlots_;  // settingNamed's names
  Ref<AGPDatabases> databases_;
  Ref<AGPDatabase> db_;
  Ref<AGControlItems> controlList_;
  Ref<Object> exParseEngine_;
  Ref<Object> templateControls_;
  Ref<Object> schemaSnapshot_;
  std::u16string currentDbKey_;
  std::u16string keywordFile_;
  std::u16string fullVersion_;
  std::u16string scriptExt_;
  std::u16string userCodePath_;
  TemplateInUse templateInUse_;
};

}  // namespace vantorel
