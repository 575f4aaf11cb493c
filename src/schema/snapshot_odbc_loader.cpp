// The snapshot of a database reached over ODBC: every table and view of the catalogue (or those
// of one name), read through the same description as the model's loader and recorded by the
// snapshot's own rules; and the columns of one custom view's query.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/access_custom_view.hpp"
#include "database/bulk_catalogue.hpp"
#include "database/catalogue_selection.hpp"
#include "database/connection_details.hpp"
#include "database/odbc_database_loader.hpp"
#include "database/schema_question.hpp"
#include "database/table_description.hpp"
#include "foundation/product.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "foundation/value_format.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/data_error.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/ui/ui.hpp"
#include "schema/schema_snapshot.hpp"
#include "schema/snapshot_fields.hpp"

namespace vantorel {

namespace {

// Fields 1..TblFldCnt from the described columns; a duplicate name is left out and takes the
// table out of generation. Keys only come with a catalogue table's description.
void recordColumns(AGSchemaTable& tbl, const TableDescription& d, std::int16_t kind,
                   bool withExtras) {
  tbl.TblFields.fld.assign(d.columns.size() + 1, AGSchemaField{});
  std::int16_t j = 0;
  for (const ColumnDescription& c : d.columns) {
    if (c.duplicate) {
      tbl.TblGen = false;
      // As the model's load notes it: the last such column.
      tbl.TblNotes = duplicateColumnText(c.column.name);
      continue;
    }
    AGSchemaField& fld = tbl.TblFields.fld[static_cast<std::size_t>(++j)];
    fld.FldSeq = j;
    readOdbcColumn(fld, c, kind, withExtras);
    if (c.primaryKey) fld.FldIsPrimaryKey = true;
    if (c.required) fld.FldReq = true;
    if (c.uniqueIndex) fld.FldUniqueIdx = true;
  }
  tbl.TblFldCnt = j;
  if (d.typeNames) LoadFieldTypeNames(tbl, *d.typeNames);
}

// The record of one table or view of the catalogue, as LoadADODB's main pass fills it.
void recordTable(AGSchemaTable& tbl, const data::TableRow& row, const Expected<TableDescription>& d,
                 std::int16_t kind, const std::vector<std::u16string>& notes = {}) {
  tbl.TblGen = true;
  tbl.TblSchema = row.schema;
  tbl.TblName = row.name;
  tbl.TblType = row.type;
  tbl.TblUpdatable = true;
  if (!d) {
    // Listed, but its columns are unknown: the record keeps why, for the check not to take it
    // for a table without any.
    const std::u16string& text = d.failure().text;
    tbl.TblGen = false;
    tbl.TblReadError = text.empty() ? u"The columns could not be read." : text;
    return;
  }
  recordColumns(tbl, *d, kind, true);
  setTableKey(tbl);
  for (const std::u16string& note : notes) {
    tbl.TblNotes += (tbl.TblNotes.empty() ? u"" : u"\r\n") + note;
  }
}

}  // namespace

Expected<> AGPSchema::LoadADODB(DatabaseLoad& load, const std::u16string& sDbType,
                                const std::u16string& sDbName, const std::u16string& sUID,
                                const std::u16string& sPwd, const std::u16string& sConnStr,
                                const std::u16string& sSchema, const std::u16string& sTableName) {
  const bool loadAll = sTableName.empty();
  // The provider's failure ends the load in the loader's words, as does the schema question's
  // (which has no provider lines: see adoFailureText).
  const auto loadFailure = [](const Failure& failure) {
    return Failure{adoFailureText(failure), 3};
  };
  if (loadAll) Status(load.session).DispStatus(Variant(u"Connecting to Data Source..."));
  const bool dsn = sDbType == u"ODBC" && sConnStr.empty();
  Expected<data::Connection> opened =
      data::Connection::open(dsn ? data::dsnConnectionString(sDbName, sUID, sPwd) : sConnStr);
  if (!opened) return loadFailure(opened.failure());
  data::Connection& cnn = *opened;

  db_.DBName = sDbName;
  db_.DBType = u"ODBC";
  db_.DBPath.clear();
  db_.DBUseServerMapPath = false;
  db_.DBPhyPath.clear();
  db_.DBUID = sUID;
  db_.DBPwd = sPwd;
  db_.DBConnstr = sConnStr;
  const data::ProviderProperties& p = cnn.properties();
  db_.DBADOVer = p.driverManagerVersion;
  db_.DBDBMSName = recordedDbmsName(p.dbmsName);
  db_.DBDBMSVer = p.dbmsVersion;
  db_.DBOLEDBVer = p.driverOdbcVersion;
  db_.DBProviderName = p.driverName;
  db_.DBProviderVer = p.driverVersion;
  dbmsName_ = toUpper(db_.DBDBMSName);
  dbmsKind_ = GetDbmsType(dbmsName_);

  if (dbmsKind_ == kDbmsPostgreSql) {
    if (sDbType == u"ODBC") {
      load.pg = GetPgDsnInfo(sDbName);
    } else if (!sConnStr.empty()) {
      ParsePgConnStr(sConnStr, load.pg);
    }
  }
  // There is no native SQL Server provider to reopen an ODBC source through here; the open
  // ODBC connection is what the native one falls back to.
  load.quote = SetSqlQuote(load.sqlQuoteSetting, dbmsName_);

  if (loadAll) Status(load.session).DispStatus(Variant(u"Loading Database Tables/Views..."));
  const Expected<std::vector<data::TableRow>> listed = data::listTables(cnn, {});
  if (!listed) {
    // Without the list nothing can be said about which tables exist.
    db_.tableListError = adoFailureText(listed.failure());
    return loadFailure(listed.failure());
  }
  const std::vector<data::TableRow>& rows = *listed;
  if (dbmsKind_ == kDbmsOracle) {
    if (sSchema.empty()) {
      // A question that could not be put ends the load as the provider's failures do.
      Expected<std::u16string> chosen = ChooseOracleSchema(rows, u"", sUID, &askForOracleSchema);
      if (!chosen) return loadFailure(chosen.failure());
      oracleSchema_ = std::move(*chosen);
    } else {
      oracleSchema_ = sSchema;
    }
    db_.DBSchema = oracleSchema_;
  }
  // The model's own selection: the same rows, so the same tables, on every server.
  const Expected<CatalogueFilter> filter = catalogueFilterFor(cnn, db_.DBDBMSName, oracleSchema_);
  if (!filter) return loadFailure(filter.failure());
  const std::vector<CatalogueEntry> entries = selectCatalogueRows(rows, *filter);
  Expected<BulkCatalogue> read =
      loadAll ? BulkCatalogue::read(cnn, entries, dbmsKind_, load.catalogueInBulk)
              : Expected<BulkCatalogue>(BulkCatalogue());
  if (!read) return loadFailure(read.failure());
  BulkCatalogue& catalogue = *read;
  const auto total = static_cast<std::int32_t>(entries.size());
  std::int32_t done = 0;
  std::vector<AGSchemaTable>& tables = db_.Tables.Tbl;
  for (const CatalogueEntry& entry : entries) {
    const data::TableRow& row = entry.row;
    if (!loadAll && row.name != sTableName) continue;
    if (loadAll)
      Status(load.session).DispStatus(Variant(u"Loading " + row.type + u" " + row.name + u"..."));
    AGSchemaTable& tbl = tables.emplace_back();
    tbl.TblSeq = static_cast<std::int16_t>(tables.size() - 1);
    const Expected<TableDescription> d = catalogue.describe(cnn, row, dbmsKind_, load.quote);
    if (!d && data::isConnectionLost(d.failure())) return loadFailure(d.failure());
    recordTable(tbl, row, d, dbmsKind_, entry.notes);
    ++done;
    if (loadAll) Status(load.session).SetStatus(Variant(GetPercent(done, total)));
    ui::yieldToHost();
  }
  if (loadAll) {
    if (Expected<> unlisted = recordUnlisted(cnn, load); !unlisted) {
      return loadFailure(unlisted.failure());
    }
  }
  db_.DBTblCnt = static_cast<std::int16_t>(tables.size() - 1);
  return {};
}

Expected<> AGPSchema::recordUnlisted(data::Connection& cnn, const DatabaseLoad& load) {
  std::vector<AGSchemaTable>& tables = db_.Tables.Tbl;
  // The names listed, as written and by kind without case, so that each stored object is looked
  // for once rather than against every table; a table read below joins them.
  std::unordered_set<std::u16string> exactNames;
  std::unordered_map<std::u16string, std::unordered_set<std::u16string, NoCaseHash, NoCaseEqual>>
      namesOfKind;
  const auto note = [&](const AGSchemaTable& tbl) {
    exactNames.insert(tbl.TblName);
    namesOfKind[tbl.TblType].insert(tbl.TblName);
  };
  for (auto tbl = tables.begin() + 1; tbl < tables.end(); ++tbl) note(*tbl);
  for (const StoredObject& object : expected_) {
    // A name the list holds as the other kind is that object now (a table replaced by a view
    // of its name): reading it again as the stored kind would give the name twice.
    const auto ofKind = namesOfKind.find(object.type);
    const bool listed = exactNames.contains(object.name) ||
                        (ofKind != namesOfKind.end() && ofKind->second.contains(object.name));
    if (listed) continue;
    const data::TableRow row{u"", object.schema, object.name, object.type, u""};
    const std::optional<Expected<TableDescription>> d =
        describeUnlistedTable(cnn, row, dbmsKind_, load.quote);
    if (!d) continue;
    if (!*d && data::isConnectionLost(d->failure())) return d->failure();
    AGSchemaTable& tbl = tables.emplace_back();
    tbl.TblSeq = static_cast<std::int16_t>(tables.size() - 1);
    recordTable(tbl, row, *d, dbmsKind_);
    note(tbl);
  }
  return {};
}

Expected<> AGPSchema::readCustomView(const std::u16string& sConnStr,
                                     const std::u16string& sTableName, const std::u16string& sSQL) {
  if (const std::optional<std::u16string> file = accessFileOfConnection(sConnStr)) {
    return readAccessCustomView(*file, sTableName, sSQL);
  }
  Expected<data::Connection> opened = data::Connection::open(sConnStr);
  if (!opened) return Failure{adoFailureText(opened.failure(), false), 3};
  data::Connection& cnn = *opened;
  db_.connectionDatabase = cnn.properties().currentCatalog;
  const std::int16_t kind = GetDbmsType(customViewDbmsName_);
  AGSchemaTable& tbl = customViewRecord(sTableName);
  if (containsNoCase(customViewDbmsName_, u"ORA") &&
      tbl.TblName.find(u' ') != std::u16string::npos) {
    tbl.TblGen = false;
    return Failure{productTitle() + u": Invalid Oracle Custom View Name", 1};
  }
  const Expected<TableDescription> d = describeCustomView(cnn, sTableName, sSQL, kind);
  if (!d && data::isConnectionLost(d.failure())) {
    return Failure{adoFailureText(d.failure(), false), 3};
  }
  if (!d) return customViewUnread(tbl, d.failure().text);
  recordColumns(tbl, *d, kind, false);
  if (tbl.TblFldCnt == 0) return customViewWithoutColumns(tbl);
  return {};
}

AGSchemaTable& AGPSchema::customViewRecord(const std::u16string& sTableName) {
  db_.Tables.Tbl.assign(2, AGSchemaTable{});
  AGSchemaTable& tbl = db_.Tables.Tbl[1];
  tbl.TblGen = true;
  tbl.TblName = sTableName;
  tbl.TblType = u"CUSTOMVIEW";
  tbl.TblUpdatable = true;
  return tbl;
}

Failure AGPSchema::customViewUnread(AGSchemaTable& tbl, const std::u16string& reason) {
  tbl.TblGen = false;
  tbl.TblReadError = reason;
  return Failure{productTitle() + u": " + reason, 1};
}

Failure AGPSchema::customViewWithoutColumns(AGSchemaTable& tbl) {
  // A query without columns is no picture of the custom view: every field would seem gone.
  tbl.TblGen = false;
  return Failure{productTitle() + u": The query of " + tbl.TblName + u" returns no columns!", 1};
}

}  // namespace vantorel
