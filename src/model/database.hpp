#pragma once
// AGPDatabase: the project's one database, its 30 connection and site-security settings in a
// bag declared from the database catalog (MaxUploadSize defaulted from the user's DatabaseKey)
// and its tables. Releasing it unloads the tables one by one under a progress display.
#include <optional>
#include <string>

#include "fields/new_field_defaults.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/properties.hpp"
#include "foundation/setting_catalog.hpp"
#include "model/new_table_defaults.hpp"
#include "model/tables.hpp"
#include "platform/automation/object.hpp"

namespace vantorel {

enum DatabaseSetting : SettingSlot {
  kDBName,
  kDBType,
  kDBPath,
  kDBUseServerMapPath,
  kDBPhyPath,
  kDBUID,
  kDBPwd,
  kDBQuoteS,
  kDBQuoteE,
  kDBConnstr,
  kDBADOVer,
  kDBDBMSName,
  kDBDBMSVer,
  kDBOLEDBVer,
  kDBProviderName,
  kDBProviderVer,
  kDBSchema,
  kMaxUploadSize,
  kSecUserLevelFld,
  kSecDefault,
  kSecuUserIDFld,
  kUseDynamicUserLevel,
  kUserLevelTbl,
  kUserLevelIdFld,
  kUserLevelNameFld,
  kUserLevelPrivTbl,
  kUserLevelPrivTblNameFld,
  kUserLevelPrivUserLevelFld,
  kUserLevelPrivPrivFld,
  kSecuParentUserIDFld,
};

const SettingCatalog& databaseCatalog();

class AGPDatabase final : public Object {
 public:
  // Declares the catalog and reads the registry defaults. A database made on its own (a
  // script's CreateObject) is in the calling thread's session.
  AGPDatabase();
  // A database made in `session`: its tables' progress display, menu entries and phrases are
  // that session's.
  explicit AGPDatabase(EngineSession& session);

  const ClassInfo& classInfo() const noexcept override;

  AGProperties& properties();
  // Any setting by name as text; an undeclared name is declared as a saved "String" row.
  std::u16string GetV(const std::u16string& name);
  // Converted by the row's type; an undeclared name is declared and keeps the text as given.
  Variant SetV(const std::u16string& name, const std::u16string& value);
  AGPTables& tables();
  EngineSession& session() const noexcept { return *session_; }

  // Key and DBName are one setting; the key the database was added under does not follow.
  std::u16string dbName();
  void setDbName(const std::u16string& name);
  // The security each table set up from now on is given (see newTableDefaults).
  std::u16string secDefault();
  void setSecDefault(const std::u16string& value);

  // The project's RepeatColumns and defaultDateFormat as the last operation that put the
  // database in line with its project took them (its load from the project, a table or custom
  // view added there, the project file's read, a synchronisation): fields made for the database
  // later, by a script or by the database's own loaders, take them as that operation's did.
  // Both 0 before the first; the project file's read leaves the repeat-column count as it was.
  struct ProjectFieldSettings {
    std::int16_t repeatColumns = 0;
    std::int16_t dateFormat = 0;
  };
  ProjectFieldSettings& projectFieldSettings() noexcept { return projectFieldSettings_; }
  // The defaults of a field or table made for the database outside a load: its DBMS name
  // (DBDBMSName) with the settings above, and its SecDefault.
  NewFieldDefaults newFieldDefaults();
  NewTableDefaults newTableDefaults();

  // Kept by database loading while it reads the tables of one schema.
  std::u16string& schemaFilter() noexcept { return schemaFilter_; }

  // A connection string as the project file in folder stored it, read as resolved (a file
  // named relative to the project file made absolute). A save into the same folder writes the
  // stored text back while DBConnstr is still the resolved one.
  struct StoredConnstr {
    std::u16string stored;
    std::u16string resolved;
    std::u16string folder;
  };
  std::optional<StoredConnstr>& storedConnstr() noexcept { return storedConnstr_; }

 protected:
  void terminate() noexcept override;

 private:
  Ref<EngineSession> session_;
  Ref<AGProperties> properties_;
  std::optional<StoredConnstr> storedConnstr_;
  Ref<AGPTables> tables_;
  std::u16string schemaFilter_;
  ProjectFieldSettings projectFieldSettings_;
};

// The defaults of a table or field made outside any load (a script's call): those of the
// database that holds it, none for one outside any database.
NewTableDefaults newTableDefaultsOf(const AGPTable& table);
NewFieldDefaults newFieldDefaultsOf(const AGPField& field);

}  // namespace vantorel
