#include "database/odbc_database_loader.hpp"

#include <optional>
#include <vector>

#include "database/access_custom_view.hpp"
#include "database/bulk_catalogue.hpp"
#include "database/connection_details.hpp"
#include "database/custom_view_loader.hpp"
#include "database/table_schema_loader.hpp"
#include "foundation/product.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/access_file.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/query.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/memory_tuning.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

// What the model takes for one field, about: its settings' values and its own strings (2.6 KB),
// less what the catalogue's reading gives back as the fields are made. Pages faulted in beyond
// what the fields take cost as much as those they take.
constexpr std::size_t kFieldBytes = 2304;
// What a table takes before its fields, about: in the catalogue read in bulk, its columns' names
// and facts (a few hundred bytes a column, for a table of a few dozen columns), then in the
// model its own settings.
constexpr std::size_t kTableBytes = 8 * 1024;

// One whole-database load or single-table re-read, with the database it fills.
class OdbcDatabaseLoad {
 public:
  OdbcDatabaseLoad(DatabaseLoad& load, AGPDatabase& db, const OdbcLoadArguments& arguments,
                   SchemaChooser chooseSchema)
      : load_(load),
        db_(db),
        bag_(db.properties()),
        a_(arguments),
        bLoadAll_(arguments.sTableName.empty()),
        chooseSchema_(std::move(chooseSchema)) {}

  Expected<> run() {
    if (std::u16string missing = missingSource(); !missing.empty()) {
      // The driver manager would open its default data source for nothing named.
      return Failure{std::move(missing), 3};
    }
    if (bLoadAll_) Status(load_.session).DispStatus(Variant(u"Connecting to Data Source..."));
    Expected<data::Connection> opened = data::Connection::open(connectionString());
    if (!opened) return loadFailure(opened.failure());
    data::Connection& cnn = *opened;
    if (bLoadAll_) writeConnectionSettings(cnn);
    // A name a script left that is no text fails the load.
    Expected<std::u16string> dbmsName = tryToString(bag_.setting(kDBDBMSName));
    if (!dbmsName) return loadFailure(dbmsName.failure());
    load_.setDbmsName(std::move(*dbmsName));
    kind_ = load_.dbmsKind;
    if (kind_ == kDbmsPostgreSql) {
      if (a_.DBType == u"ODBC") {
        load_.pg = GetPgDsnInfo(a_.DBName);
      } else if (!a_.sConnStr.empty()) {
        ParsePgConnStr(a_.sConnStr, load_.pg);
      }
    }
    if (kind_ == kDbmsSqlServer && a_.DBType == u"ODBC") {
      // There is no native SQL Server provider to reopen the source through here; the open
      // ODBC connection is what the native one falls back to.
      sqlServerDsn_ = GetSqlServerDsnInfo(a_.DBName);
    }
    if (bLoadAll_) {
      load_.quote = SetSqlQuote(load_.sqlQuoteSetting, load_.dbmsName);
      bag_.setting(kDBQuoteS) = Variant(load_.quote.open);
      bag_.setting(kDBQuoteE) = Variant(load_.quote.close);
      Status(load_.session).DispStatus(Variant(u"Loading Database Tables/Views..."));
    } else {
      Expected<SqlQuote> recorded = readRecordedSqlQuote(db_);
      if (!recorded) return loadFailure(recorded.failure());
      load_.quote = std::move(*recorded);
    }
    const Expected<std::vector<data::TableRow>> rows = data::listTables(cnn, {});
    if (!rows) return loadFailure(rows.failure());
    if (kind_ == kDbmsOracle) {
      if (Expected<> chosen = chooseOracleSchema(*rows); !chosen)
        return loadFailure(chosen.failure());
    }
    if (Expected<> loaded = loadRows(cnn, *rows); !loaded) return loadFailure(loaded.failure());
    return {};
  }

 private:
  std::u16string missingSource() const {
    if (a_.DBType == u"ODBC" && a_.sConnStr.empty()) {
      return trimBlanks(a_.DBName).empty() ? u"invalid DBName specified!" : u"";
    }
    return trimBlanks(a_.sConnStr).empty() ? u"invalid connection string specified!" : u"";
  }

  std::u16string connectionString() const {
    if (a_.DBType == u"ODBC" && a_.sConnStr.empty()) {
      return data::dsnConnectionString(a_.DBName, a_.uid, a_.pwd);
    }
    return a_.sConnStr;
  }

  void writeConnectionSettings(const data::Connection& cnn) {
    bag_.setting(kDBType) = Variant(a_.DBType);
    bag_.setting(kDBPath) = Variant(u"");
    bag_.setting(kDBUseServerMapPath) = Variant(false);
    bag_.setting(kDBPhyPath) = Variant(u"");
    bag_.setting(kDBUID) = Variant(a_.uid);
    bag_.setting(kDBPwd) = Variant(a_.pwd);
    bag_.setting(kDBConnstr) = Variant(a_.sConnStr);
    const data::ProviderProperties& p = cnn.properties();
    // A property the driver does not answer leaves its row as it was, but for the DBMS name.
    const auto write = [&](SettingSlot row, const std::u16string& value) {
      if (!value.empty()) bag_.setting(row) = Variant(value);
    };
    write(kDBADOVer, p.driverManagerVersion);
    bag_.setting(kDBDBMSName) = Variant(recordedDbmsName(p.dbmsName));
    write(kDBDBMSVer, p.dbmsVersion);
    write(kDBOLEDBVer, p.driverOdbcVersion);
    write(kDBProviderName, p.driverName);
    write(kDBProviderVer, p.driverVersion);
  }

  // The question's failure when the user had to be asked and no answer came.
  Expected<> chooseOracleSchema(const std::vector<data::TableRow>& rows) {
    std::u16string& schemaFilter = db_.schemaFilter();
    if (!bLoadAll_ || !a_.sSchema.empty()) {
      schemaFilter = a_.sSchema;
    } else {
      Expected<std::u16string> chosen =
          ChooseOracleSchema(rows, schemaFilter, a_.uid, chooseSchema_);
      if (!chosen) return std::move(chosen).failure();
      schemaFilter = std::move(*chosen);
    }
    if (bLoadAll_) bag_.setting(kDBSchema) = Variant(schemaFilter);
    return {};
  }

  // The whole load's failure from the provider's, or from what the model gave back, which has no
  // provider lines (see adoFailureText).
  static Failure loadFailure(const Failure& failure) { return Failure{adoFailureText(failure), 3}; }

  // A lost connection is the failure, as is what the model gives back (a store of the user's
  // defaults that cannot be read, a setting a script left that does not convert); a table that
  // cannot be read keeps its error.
  Expected<> loadRows(data::Connection& cnn, const std::vector<data::TableRow>& rows) {
    const Expected<CatalogueFilter> filter =
        catalogueFilterFor(cnn, load_.dbmsName, db_.schemaFilter());
    if (!filter) return filter.failure();
    const std::vector<CatalogueEntry> entries = selectCatalogueRows(rows, *filter);
    // The heap the catalogue's reading and the tables take comes faulted in, as the fields' does
    // below.
    if (bLoadAll_ && !load_.dynamicLoad) sys::prefaultHeap(entries.size() * kTableBytes);
    // A dynamic load only registers the tables: nothing to read.
    Expected<BulkCatalogue> read =
        bLoadAll_ && !load_.dynamicLoad
            ? BulkCatalogue::read(cnn, entries, kind_, load_.catalogueInBulk)
            : Expected<BulkCatalogue>(BulkCatalogue());
    if (!read) return std::move(read).failure();
    BulkCatalogue& catalogue = *read;
    // Each field's settings are a few kilobytes first written as it is made: faulted in now, in
    // a few calls, the thousands of pages a large database's model takes cost a fraction of
    // what a fault each does (on a virtual machine a large part of the model's build time).
    sys::prefaultHeap(catalogue.columnCount() * kFieldBytes);
    AGPTables& tables = db_.tables();
    std::int32_t processed = 0;
    const auto total = static_cast<std::int32_t>(entries.size());
    bool listed = false;
    for (const CatalogueEntry& entry : entries) {
      const data::TableRow& row = entry.row;
      if (!bLoadAll_ && row.name != a_.sTableName) continue;
      listed = true;
      if (bLoadAll_) {
        Status(load_.session)
            .DispStatus(Variant(u"Loading " + row.type + u" " + row.name + u"..."));
        const Expected<bool> added = addLoadedTable(load_, tables, row.name);
        if (!added) return added.failure();
        if (*added) {
          tables.named(row.name)->properties().setting(kTblLoaded) = Variant(false);
        }
      }
      if (tables.find(row.name)) {
        Ref<AGPTable> table = tables.named(row.name);
        if (Expected<> loaded = Load_ADO(load_, *table, cnn, row, bLoadAll_, &catalogue); !loaded) {
          return loaded;
        }
        if (Expected<> noted = addNotes(*table, entry.notes); !noted) return noted;
      }
      ++processed;
      if (bLoadAll_) Status(load_.session).SetStatus(Variant(GetPercent(processed, total)));
    }
    if (!bLoadAll_ && !listed) return loadUnlisted(cnn);
    return {};
  }

  // MariaDB leaves a table the user may not read out of its list: asked for by name, such a
  // table keeps the server's refusal as its error instead of passing for one that is not there.
  Expected<> loadUnlisted(data::Connection& cnn) {
    AGPTables& tables = db_.tables();
    if (kind_ != kDbmsMySql || !tables.find(a_.sTableName)) return {};
    const data::TableRow row{u"", u"", a_.sTableName, u"TABLE", u""};
    const std::optional<Expected<TableDescription>> d =
        describeUnlistedTable(cnn, row, kind_, load_.quote);
    if (!d) return {};
    Ref<AGPTable> table = tables.named(a_.sTableName);
    if (*d) return Load_ADO(load_, *table, cnn, row, false, nullptr);
    if (data::isConnectionLost(d->failure())) return d->failure();
    table->properties().setting(kTblError) = Variant(d->failure().text);
    return {};
  }

  // An error a script left that is no text is the failure.
  static Expected<> addNotes(AGPTable& table, const std::vector<std::u16string>& notes) {
    if (notes.empty()) return {};
    Variant& error = table.properties().setting(kTblError);
    Expected<std::u16string> text = tryToString(error);
    if (!text) return std::move(text).failure();
    for (const std::u16string& note : notes) *text += (text->empty() ? u"" : u"\r\n") + note;
    error = Variant(std::move(*text));
    return {};
  }

  DatabaseLoad& load_;
  AGPDatabase& db_;
  AGProperties& bag_;
  const OdbcLoadArguments& a_;
  bool bLoadAll_;
  SchemaChooser chooseSchema_;
  std::int16_t kind_ = 0;
  std::optional<SqlServerDsnInfo> sqlServerDsn_;
};

}  // namespace

std::u16string adoFailureText(const Failure& failure, bool numbered) {
  const std::u16string& title = productTitle();
  if (data::isLoginRefused(failure)) {
    return title + u": Unable to connect to Data Source! User ID / Password not valid!";
  }
  std::u16string text;
  std::int32_t i = 0;
  for (const data::DiagRecord& record : data::recordsOf(failure)) {
    ++i;
    if (numbered) text += u"\r\nError #" + toU16(i) + u":";
    text += u"\r\n   ADO Error   #" + toU16(data::kProviderFailed);
    text += u"\r\n   Description  " + record.line();
    // Provider lines come from the ODBC layer alone.
    text += u"\r\n   Source       ODBC";
  }
  if (text.empty()) return title + u": ADO Connection Error " + failure.text;
  return title + u": " + text;
}

Expected<> loadOdbcDatabase(DatabaseLoad& load, AGPDatabase& db, const OdbcLoadArguments& arguments,
                            const SchemaChooser& chooseSchema) {
  return OdbcDatabaseLoad(load, db, arguments, chooseSchema).run();
}

namespace {

// Adds the custom view sTableName for the load and fills it through `fill`, whose failure is the
// load's as it comes; `failed` words the failure of the adding itself (a store of the user's
// defaults that cannot be read, no number left). A custom view that fails is taken out again.
template <typename Fill, typename Failed>
Expected<> addCustomView(DatabaseLoad& load, AGPDatabase& db, const std::u16string& sTableName,
                         const Fill& fill, const Failed& failed) {
  AGPTables& tables = db.tables();
  const Expected<bool> added = addLoadedTable(load, tables, sTableName);
  if (!added) return failed(added.failure());
  if (!*added) {
    if (!tables.find(sTableName)) return Failure{u"", 1};
    return Failure{productTitle() + u": Table/View " + sTableName + u" already exists!", 1};
  }
  Ref<AGPTable> table = tables.named(sTableName);
  table->properties().setting(kTblLoaded) = Variant(false);
  Expected<> outcome = fill(*table);
  if (!outcome) tables.remove(sTableName);
  return outcome;
}

// The Access file could not be opened, or a table or query of it read: the file's failure,
// whatever the query asked of it. What the model gives back reads the same.
Failure accessFileFailure(const Failure& failure) {
  return Failure{productTitle() + u": " + failure.text, 1};
}

// No Jet or ACE provider exists here: the file the connection names is read directly.
Expected<> loadAccessCustomView(DatabaseLoad& load, AGPDatabase& db, const std::u16string& path,
                                const std::u16string& sTableName, const std::u16string& sSQL) {
  // Read before the load's failures begin: a name a script left that is no text raises to the
  // entry, as it always has.
  load.setDbmsName(toString(db.properties().setting(kDBDBMSName)));
  load.quote = SetSqlQuote(load.sqlQuoteSetting, load.dbmsName);
  Expected<data::access::AccessFile> file = data::access::AccessFile::open(fs::toNative(path));
  if (!file) return accessFileFailure(file.failure());
  return addCustomView(
      load, db, sTableName,
      [&](AGPTable& table) {
        return Load_AccessCustomView(load, table, db, *file, sTableName, sSQL);
      },
      &accessFileFailure);
}

// The database's settings the custom view's reading takes; one a script left that is no text is
// the failure.
Expected<> readDatabaseSettings(DatabaseLoad& load, AGPDatabase& db) {
  AGProperties& bag = db.properties();
  Expected<std::u16string> dbmsName = tryToString(bag.setting(kDBDBMSName));
  if (!dbmsName) return std::move(dbmsName).failure();
  load.setDbmsName(std::move(*dbmsName));
  load.quote = SetSqlQuote(load.sqlQuoteSetting, load.dbmsName);
  if (load.dbmsKind != kDbmsPostgreSql) return {};
  Expected<std::u16string> type = tryToString(bag.setting(kDBType));
  if (!type) return std::move(type).failure();
  if (*type == u"ODBC") {
    Expected<std::u16string> name = tryToString(bag.setting(kDBName));
    if (!name) return std::move(name).failure();
    load.pg = GetPgDsnInfo(*name);
    return {};
  }
  Expected<std::u16string> stored = tryToString(bag.setting(kDBConnstr));
  if (!stored) return std::move(stored).failure();
  if (!stored->empty()) ParsePgConnStr(*stored, load.pg);
  return {};
}

// What the custom view's adding meets in the model, and the database settings it reads.
Failure odbcCustomViewFailure(const Failure& failure) {
  return Failure{adoFailureText(failure), 1};
}

}  // namespace

Expected<> loadOdbcCustomView(DatabaseLoad& load, AGPDatabase& db, const std::u16string& sConnStr,
                              const std::u16string& sTableName, const std::u16string& sSQL) {
  if (const std::optional<std::u16string> file = accessFileOfConnection(sConnStr)) {
    return loadAccessCustomView(load, db, *file, sTableName, sSQL);
  }
  Expected<data::Connection> opened = data::Connection::open(sConnStr);
  if (!opened) return Failure{adoFailureText(opened.failure()), 1};
  data::Connection& cnn = *opened;
  if (Expected<> read = readDatabaseSettings(load, db); !read) {
    return odbcCustomViewFailure(read.failure());
  }
  return addCustomView(
      load, db, sTableName,
      [&](AGPTable& table) { return Load_ADOCustomView(load, table, db, cnn, sTableName, sSQL); },
      &odbcCustomViewFailure);
}

}  // namespace vantorel
