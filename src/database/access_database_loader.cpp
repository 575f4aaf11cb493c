/*
 * Loads an Access file into the project's model in two passes: first the tables, then the stored
 * select queries as views. One AccessDatabaseLoad shares the file, the model's table collection
 * and a progress count across both passes. loadAccessDatabase opens the file and writes the
 * database settings only for a whole-file load. It then runs the table pass and, only if that
 * succeeds, the view pass. With a table name given, only that object is read again, and only if
 * the model already holds it. Failures from the file or the model stop the load with number 1 and
 * text formatted by daoFailureText.
 */
#include "database/access_database_loader.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "database/access_table_loader.hpp"
#include "database/access_view_key.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "foundation/value_format.hpp"
#include "platform/data/access_error.hpp"
#include "platform/data/access_file.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace access = data::access;

namespace {

// One load of one file: the database filled, the file read, the progress shown.
class AccessDatabaseLoad {
 public:
  // loadAll_ follows from an empty name, and total_ counts tables and queries together, so the
  // percentage covers both passes. tableName_ is a reference, so the caller's name must outlive
  // the run.
  AccessDatabaseLoad(DatabaseLoad& load, AGPDatabase& database, access::AccessFile& file,
                     const std::u16string& tableName)
      : load_(load),
        database_(database),
        tables_(database.tables()),
        file_(file),
        tableName_(tableName),
        loadAll_(tableName.empty()),
        total_(static_cast<std::int32_t>(file.tableNames().size() + file.queries().size())) {}

  // The file's failure, or what the model gave back, ends the load: its failure as the load's.
  Expected<> loadTables() {
    if (loadAll_)
      Status(load_.session).DispStatus(Variant(std::u16string(u"Loading Database Tables...")));
    // Tables that are skipped still advance the count, so processed_ reaches total_ when both
    // passes end.
    for (const std::u16string& name : file_.tableNames()) {
      if (isLoadableAccessTable(name)) {
        if (Expected<> loaded = loadTable(name); !loaded) return loaded;
      }
      advance();
    }
    return {};
  }

  Expected<> loadViews() {
    if (loadAll_)
      Status(load_.session).DispStatus(Variant(std::u16string(u"Loading Database Views...")));
    // The tables load without the stored queries; the user is told why no view came.
    if (!file_.queryFailure().empty()) {
      load_.notices.add(Notice{u"Queries not loaded due to ADOX Error: " + file_.queryFailure()});
    }
    const std::vector<std::u16string> viewNames = file_.viewNames();
    for (const access::QueryInfo& info : file_.queries()) {
      // In single-object mode only a view whose name equals tableName_ exactly, with the same
      // letter case, is read.
      if (isLoadableAccessView(info, viewNames) && (loadAll_ || info.name == tableName_)) {
        if (Expected<> loaded = loadView(info.name); !loaded) return loaded;
      }
      advance();
    }
    return {};
  }

 private:
  Expected<> loadTable(const std::u16string& name) {
    if (loadAll_) {
      Status(load_.session).DispStatus(Variant(u"Loading Table " + name + u"..."));
      // A false result means the model did not add the name; the table is left alone and the load
      // goes on.
      const Expected<bool> added = addLoadedTable(load_, tables_, name);
      if (!added) return modelFailure(added.failure());
      if (!*added) return {};
      Ref<AGPTable> table = tables_.named(name);
      // The type and not-loaded are set before the file is read, so a read failure or a table
      // without columns leaves the table known but not loaded.
      table->properties().setting(kTblType) = Variant(std::u16string(u"TABLE"));
      table->properties().setting(kTblLoaded) = Variant(false);
      const Expected<access::AccessTable> definition = file_.readTable(name);
      if (!definition) return fileFailure(definition.failure());
      if (!definition->columns.empty())
        return modelStep(LoadTbl_DAO(load_, *table, *definition, loadAll_));
      return {};
    }
    // Reloads only the named table, and only one the model already has; a new name is not added
    // here.
    if (name != tableName_ || !tables_.find(name)) return {};
    const Expected<access::AccessTable> definition = file_.readTable(name);
    if (!definition) return fileFailure(definition.failure());
    if (!definition->columns.empty()) {
      return modelStep(LoadTbl_DAO(load_, *tables_.named(name), *definition, loadAll_));
    }
    return {};
  }

  Expected<> loadView(const std::u16string& name) {
    // The query is read before either branch, so a query that cannot be read fails the load even
    // when no view would be touched.
    const Expected<access::AccessQuery> read = file_.readQuery(name);
    if (!read) return fileFailure(read.failure());
    const access::AccessQuery& definition = *read;
    if (loadAll_) {
      Status(load_.session).DispStatus(Variant(u"Loading View " + name + u"..."));
      const Expected<bool> added = addLoadedTable(load_, tables_, name);
      if (!added) return modelFailure(added.failure());
      if (*added) {
        Ref<AGPTable> view = tables_.named(name);
        view->properties().setting(kTblType) = Variant(std::u16string(u"VIEW"));
        view->properties().setting(kTblLoaded) = Variant(false);
        if (Expected<> loaded = modelStep(LoadView_DAO(load_, *view, definition, loadAll_));
            !loaded) {
          return loaded;
        }
      }
    } else if (tables_.find(name)) {
      if (Expected<> loaded =
              modelStep(LoadView_DAO(load_, *tables_.named(name), definition, loadAll_));
          !loaded) {
        return loaded;
      }
    }
    // Runs for any view the model holds under this name, whether or not this load added it: it
    // stores the view's SQL and sets up its key.
    if (!tables_.find(name)) return {};
    Ref<AGPTable> view = tables_.named(name);
    view->properties().setting(kTblSQL) = Variant(definition.sql);
    return modelStep(SetupViewKey(database_, *view, definition));
  }

  // The load's failure for the file's, and for what the model gave back (a store of the user's
  // defaults that cannot be read, a setting a script left that does not convert), each with its
  // source.
  static Failure fileFailure(const Failure& failure) {
    // The failure is numbered 1 whatever its original number, which survives only inside the text.
    return Failure{daoFailureText(failure, access::kAccessSource), 1};
  }
  Failure modelFailure(const Failure& failure) const {
    return Failure{daoFailureText(failure, load_.modelFailureSource()), 1};
  }
  Expected<> modelStep(const Expected<>& step) const {
    if (!step) return modelFailure(step.failure());
    return {};
  }

  // Called once for each object of either pass, whether it was loaded or not.
  void advance() {
    ++processed_;
    if (loadAll_) Status(load_.session).SetStatus(Variant(GetPercent(processed_, total_)));
  }

  DatabaseLoad& load_;
  AGPDatabase& database_;
  AGPTables& tables_;
  access::AccessFile& file_;
  const std::u16string& tableName_;
  const bool loadAll_;
  const std::int32_t total_;
  std::int32_t processed_ = 0;
};

// Written only for a whole-file load. The OLE DB settings get N.A. because no provider is used.
void writeDatabaseSettings(DatabaseLoad& load, AGPDatabase& database,
                           const AccessLoadArguments& arguments, const access::AccessFile& file) {
  AGProperties& bag = database.properties();
  const std::u16string notApplicable = u"N.A.";
  bag.setting(kDBType) = Variant(std::u16string(u"ACCESS"));
  bag.setting(kDBUseServerMapPath) = Variant(arguments.DBUseServerMapPath);
  bag.setting(kDBPath) = Variant(arguments.DBPath);
  bag.setting(kDBPhyPath) = Variant(arguments.DBPhyPath);
  bag.setting(kDBUID) = Variant(arguments.uid);
  bag.setting(kDBPwd) = Variant(arguments.pwd);
  bag.setting(kDBADOVer) = Variant(std::u16string(kAccessEngineVersion));
  bag.setting(kDBDBMSName) = Variant(std::u16string(u"ACCESS"));
  bag.setting(kDBDBMSVer) = Variant(file.version());
  bag.setting(kDBOLEDBVer) = Variant(notApplicable);
  bag.setting(kDBProviderName) = Variant(notApplicable);
  bag.setting(kDBProviderVer) = Variant(notApplicable);
  // The DBMS name is set before SetSqlQuote receives it, and the quote pair it returns is both
  // kept on the load and written to the settings.
  load.setDbmsName(u"ACCESS");
  load.quote = SetSqlQuote(load.sqlQuoteSetting, load.dbmsName);
  bag.setting(kDBQuoteS) = Variant(load.quote.open);
  bag.setting(kDBQuoteE) = Variant(load.quote.close);
}

}  // namespace

bool isLoadableAccessTable(std::u16string_view name) {
  // The comparison is exact and case-sensitive.
  return name != u"Switchboard Items";
}

bool isLoadableAccessView(const access::QueryInfo& info,
                          const std::vector<std::u16string>& viewNames) {
  // The query counts as a view only if its exact name is in the file's view list; the query's
  // other details are not consulted.
  return std::find(viewNames.begin(), viewNames.end(), info.name) != viewNames.end();
}

std::vector<const access::AccessColumn*> loadedAccessColumns(
    const std::vector<access::AccessColumn>& columns, bool* duplicate) {
  std::vector<const access::AccessColumn*> kept;
  std::unordered_set<std::u16string, NoCaseHash, NoCaseEqual> names;
  // The result holds pointers into columns, so columns must outlive it. For ID, Name, NAME and an
  // unnamed column, the result is ID and Name, with duplicate set.
  if (duplicate) *duplicate = false;
  for (const access::AccessColumn& column : columns) {
    if (column.name.empty()) continue;
    if (names.insert(column.name).second) {
      kept.push_back(&column);
    } else if (duplicate) {
      *duplicate = true;
    }
  }
  return kept;
}

std::u16string daoFailureText(const Failure& failure, std::u16string_view source) {
  // Each of the three lines is preceded by CRLF, and the last is followed by one: with number 7
  // they read Error # 7, Generated by and the source, then Description and two spaces before the
  // text.
  return u"\r\nError # " + toU16(failure.number) + u"\r\nGenerated by " + std::u16string(source) +
         u"\r\nDescription  " + failure.text + u"\r\n";
}

Expected<> loadAccessDatabase(DatabaseLoad& load, AGPDatabase& database,
                              const AccessLoadArguments& arguments) {
  // Loading nothing and reporting success would leave the project without tables unexplained.
  if (arguments.DBPhyPath.empty()) {
    return Failure{u"Open MS Access database failed. Error: No database file was named.", 1};
  }
  // uid and pwd are kept for the generated site; the reader needs neither.
  // The path may be written with either separator, as the host's paths are.
  Expected<access::AccessFile> file = access::AccessFile::open(fs::toNative(arguments.DBPhyPath));
  // The open failure is numbered 1 like the rest, with the file's own number in the text.
  if (!file) return Failure{daoFailureText(file.failure(), access::kAccessSource), 1};
  if (arguments.sTableName.empty()) writeDatabaseSettings(load, database, arguments, *file);
  AccessDatabaseLoad run(load, database, *file, arguments.sTableName);
  Expected<> loaded = run.loadTables();
  // Views load only after every table has loaded without failure.
  if (loaded) loaded = run.loadViews();
  return loaded;
}

}  // namespace vantorel
