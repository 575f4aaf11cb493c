// The project object's loads from the live database: LoadDB's gives the project its one database,
// LoadTable's reads one table or view of it.
#include "database/project_database_load.hpp"

#include <exception>
#include <utility>

#include "agp/agp.hpp"
#include "agp/entry_steps.hpp"
#include "agp/extension_hooks.hpp"
#include "agp/menu_sync.hpp"
#include "database/access_database_loader.hpp"
#include "database/database_load.hpp"
#include "database/odbc_database_loader.hpp"
#include "database/schema_question.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/product.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/ui/ui.hpp"
#include "project/project_catalogue.hpp"

namespace vantorel {

namespace {

constexpr char16_t kLoadFailed[] = u"Load Database failed!";

bool isAccess(const std::u16string& type) {
  return equalsNoCase(type, u"ACCESS");
}

// The loaders tell an ODBC data source by the type "ODBC" exactly; the entries take it in any
// letter case, and a data source named as "Odbc" must not end in a failed connection.
std::u16string loaderType(const std::u16string& type) {
  if (equalsNoCase(type, u"ODBC")) return u"ODBC";
  return type;
}

// The key the database is held under: an Access file's name, the data source name, or "DB".
std::u16string databaseKey(const DatabaseLoadArguments& a) {
  if (isAccess(a.sDbType)) {
    const std::size_t at = a.sPhyPath.find_last_of(u"\\/");
    return at == std::u16string::npos ? a.sPhyPath : a.sPhyPath.substr(at + 1);
  }
  if (equalsNoCase(a.sDbType, u"ODBC")) return a.sDbName.empty() ? u"ODBC" : a.sDbName;
  return u"DB";
}

// The project settings the loaders and the new fields read while the load runs, recorded on the
// database for the fields made for it later. Nothing an earlier database found (its DBMS name)
// reaches the new tables: the load starts from what this database holds.
DatabaseLoad copyLoadSettings(AGP& project, AGPDatabase& db) {
  AGProperties& bag = project.properties();
  AGPDatabase::ProjectFieldSettings& recorded = db.projectFieldSettings();
  // A repeat-column count that is no number counts as none.
  recorded.repeatColumns = settingAsInteger(bag.setting(kProjRepeatColumns));
  recorded.dateFormat = dateFormatSetting(bag);
  DatabaseLoad load(project.session());
  takeDatabaseDefaults(load, db);
  load.sqlQuoteSetting = settingAsText(bag.setting(kProjSQLQuote));
  load.dynamicLoad = settingAsBool(bag.setting(kProjDynamicLoadDB));
  return load;
}

// Runs a loader. A failure comes back with the loader's reason, else the entry's own words. The
// loaders return what fails below them as their failures; what is left is running out of memory
// and the like, after which the caller discards what the load made.
template <typename Loader>
Expected<> runLoader(Loader&& loader) {
  Failure unexplained{kLoadFailed, kNoReasonOfItsOwn};
  try {
    Expected<> outcome = loader();
    if (outcome) return {};
    if (!outcome.failure().text.empty()) return Failure{std::move(outcome).failure().text};
  } catch (const std::exception&) {
    // The load is over; its reason is the entry's own words.
  }
  return unexplained;
}

// A table read again (after UnLoadTable) keeps what the user set on it; only what the loaders
// read from the database is new. The loaders give every table its defaults as they read it,
// which would otherwise lose the user's captions, pages and security with every re-read.
class KeptTableSettings {
 public:
  // Nothing is kept for a table that never had its defaults (only registered by a dynamic
  // load): its first read gives them.
  explicit KeptTableSettings(AGPTable& table) {
    AGProperties& bag = table.properties();
    if (settingAsText(bag.setting(kTblVar)).empty()) return;
    bag.forEachSetting([&](SettingSlot slot, const SettingRecord&, const Variant& value) {
      if (!readFromDatabase(slot)) kept_.emplace_back(slot, value);
    });
  }
  void restore(AGPTable& table) const {
    AGProperties& bag = table.properties();
    for (const auto& [slot, value] : kept_) bag.setValue(slot, value);
  }

 private:
  static bool readFromDatabase(SettingSlot slot) {
    switch (slot) {
      case kTblType:
      case kTblSchema:
      case kTblKey:
      case kTblSQL:
      case kTblError:
      case kTblLoaded:
      case kTblUpdatable:
        return true;
      default:
        return false;
    }
  }

  std::vector<std::pair<SettingSlot, Variant>> kept_;
};

// The database read into the project, up to its extensions and menus; a load that fails leaves
// no database behind. The keyword reload's outcome and the notices go to `result`.
Expected<> loadDatabase(AGP& project, const DatabaseLoadArguments& a, LoadResult& result) {
  project.session().statusText = productTitle() + u" - Loading Database...";
  if (project.DB()) return Failure{u"database already loaded!"};
  const std::u16string key = databaseKey(a);
  // An Access path without a file name (empty, or ending in a separator) names no database.
  if (isAccess(a.sDbType) && key.empty()) return Failure{u"invalid database path!"};
  project.setCurrentDbKey(key);
  if (const Expected<> keywords = project.ReloadKeywords(); !keywords)
    tellKeywordLoadFailure(result.notices, keywords.failure());
  EntryStatus status(project, u"Loading Database", false);
  AGPDatabases& databases = project.databases();
  if (!databases.add(key)) {
    // A database left in the collection by an earlier error: nothing new to load into.
    project.setCurrentDbKey(u"");
    return Failure{u"support 1 db only!"};
  }
  const Ref<AGPDatabase> db(databases.find(key));
  project.setDB(db);
  DatabaseLoad load = copyLoadSettings(project, *db);
  // The thousands of tables and fields a large database makes take their defaults from one
  // snapshot of the user's settings.
  Expected<> loaded = runLoader([&] {
    const RegistryDefaultsScope pinned(load.session);
    if (isAccess(a.sDbType)) {
      return loadAccessDatabase(load, *db,
                                {a.sPath, a.sPhyPath, a.bDBUseServerMapPath, a.sUID, a.sPwd, u""});
    }
    return loadOdbcDatabase(
        load, *db, {loaderType(a.sDbType), a.sDbName, a.sUID, a.sPwd, a.sConnStr, u"", a.sSchema},
        &askForOracleSchema);
  });
  result.notices.addAll(load.notices);
  status.close();
  if (!loaded) {
    project.setDB(nullptr);
    databases.removeDatabase(*db);
    project.setCurrentDbKey(u"");
  }
  return loaded;
}

// The table read into the model, up to its extensions and menus. The keyword reload's outcome
// and the notices go to `result`.
Expected<> loadTable(AGP& project, const std::u16string& sTableName, LoadResult& result) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db) return Failure{databaseNotLoaded()};
  AGPTables& tables = db->tables();
  Ref<AGPTable> table = tableNamedExactly(tables, sTableName);
  const bool added = !table;
  if (added) {
    if (!tables.add(sTableName)) {
      // The project's names ignore letter case: say which table holds the name.
      const Ref<AGPTable> holder = tables.named(sTableName);
      if (holder) {
        return Failure{titledMessage(
            u"Table " + sTableName + u" cannot be added: the project has " + holder->tblType() +
            u" " + holder->tblName() + u", and its names ignore letter case!")};
      }
      return Failure{titledMessage(u"Table " + sTableName + u" cannot be added!")};
    }
    table = tables.named(sTableName);
    table->properties().setting(kTblGen) = Variant(false);
    table->properties().setting(kTblLoaded) = Variant(false);
  }
  if (settingAsBool(table->properties().setting(kTblLoaded))) {
    return Failure{titledMessage(u"Table " + sTableName + u" already loaded!")};
  }
  const KeptTableSettings kept(*table);
  // What an earlier load said of the table is no reason for this one.
  table->properties().setting(kTblError) = Variant(u"");
  ui::yieldToHost();
  if (const Expected<> keywords = project.ReloadKeywords(); !keywords)
    tellKeywordLoadFailure(result.notices, keywords.failure());
  // The date format follows the project's setting as it is now; the repeat-column count stays
  // the one the database was loaded with.
  db->projectFieldSettings().dateFormat = dateFormatSetting(project.properties());
  DatabaseLoad load(project.session());
  takeDatabaseDefaults(load, *db);
  load.sqlQuoteSetting = settingAsText(project.properties().setting(kProjSQLQuote));

  AGProperties& d = db->properties();
  const std::u16string type = settingAsText(d.setting(kDBType));
  Expected<> read = runLoader([&] {
    const RegistryDefaultsScope pinned(load.session);
    if (isAccess(type)) {
      return loadAccessDatabase(
          load, *db,
          {settingAsText(d.setting(kDBPath)), settingAsText(d.setting(kDBPhyPath)),
           settingAsBool(d.setting(kDBUseServerMapPath)), settingAsText(d.setting(kDBUID)),
           settingAsText(d.setting(kDBPwd)), sTableName});
    }
    return loadOdbcDatabase(
        load, *db,
        {loaderType(type), settingAsText(d.setting(kDBName)), settingAsText(d.setting(kDBUID)),
         settingAsText(d.setting(kDBPwd)), settingAsText(d.setting(kDBConnstr)), sTableName,
         settingAsText(d.setting(kDBSchema))},
        &askForOracleSchema);
  });
  result.notices.addAll(load.notices);
  const bool loaded = settingAsBool(table->properties().setting(kTblLoaded));
  // The loader's reason for a table it found but could not read (a privilege, a lock): the
  // table is there, and "not found" would send the user looking for the wrong fault.
  const std::u16string readError = settingAsText(table->properties().setting(kTblError));
  // A table this call added and could not read is not in the database, or not reachable now:
  // it goes again rather than stay behind as a table without fields.
  if (added && !loaded) tables.remove(table->tblName());
  if (!read) return read;
  if (!loaded && !readError.empty()) {
    return Failure{titledMessage(u"Table " + sTableName + u" could not be read! " + readError)};
  }
  if (!loaded) return Failure{titledMessage(u"Table " + sTableName + u" not found!")};
  kept.restore(*table);
  return {};
}

}  // namespace

LoadResult loadProjectDatabase(AGP& project, const DatabaseLoadArguments& a) {
  LoadResult result;
  result.outcome = loadDatabase(project, a, result);
  return result;
}

void finishDatabaseLoad(AGP& project) {
  hooks::LoadExtensions(project);
  SyncMenus(project);
}

LoadResult loadProjectTable(AGP& project, const std::u16string& sTableName) {
  LoadResult result;
  result.outcome = loadTable(project, sTableName, result);
  return result;
}

void finishTableLoad(AGP& project, const std::u16string& sTableName) {
  hooks::ApplyExtensionsToTable(project, sTableName);
  SyncMenus(project);
}

}  // namespace vantorel
