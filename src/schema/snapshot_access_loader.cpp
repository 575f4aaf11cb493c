// The snapshot of an Access file: its user tables with their fields and keys, and the stored
// queries listed among its views, read through the same reader and selection as the model's
// Access loader and recorded by the snapshot's own rules.
#include <vector>

#include "database/access_custom_view.hpp"
#include "database/access_database_loader.hpp"
#include "database/access_view_key.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/access_error.hpp"
#include "platform/data/access_file.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/strings.hpp"
#include "schema/schema_snapshot.hpp"
#include "schema/snapshot_fields.hpp"

namespace vantorel {

namespace access = data::access;

namespace {

// Fields 1..TblFldCnt from the columns the model's loader takes; false when one was left out
// for its name.
bool recordFields(AGSchemaTable& tbl, const std::vector<access::AccessColumn>& columns) {
  // duplicate reports whether loadedAccessColumns left out a column because an earlier one has its
  // name; kept holds the surviving columns in their order.
  bool duplicate = false;
  const std::vector<const access::AccessColumn*> kept = loadedAccessColumns(columns, &duplicate);
  // assign drops any earlier fields and makes one slot more than the kept columns, so element 0
  // stays empty; for example, three kept columns give four elements and TblFldCnt 3.
  tbl.TblFields.fld.assign(kept.size() + 1, AGSchemaField{});
  std::int16_t j = 0;
  for (const access::AccessColumn* column : kept) {
    // j is incremented first, so the first kept column lands at index 1, and FldSeq numbers the
    // kept columns without a gap where one was left out.
    AGSchemaField& fld = tbl.TblFields.fld[static_cast<std::size_t>(++j)];
    fld.FldSeq = j;
    readAccessColumn(fld, *column);
    // readAccessColumn does not set the source pair, so it is copied here; for a custom view's
    // column it names the file's table and column shown.
    fld.sourceTable = column->sourceTable;
    fld.sourceField = column->sourceField;
  }
  tbl.TblFldCnt = j;
  return !duplicate;
}

// Searches fields 1..TblFldCnt by exact, case-sensitive name; nullptr when an index names a field
// that was not recorded, such as one left out as a duplicate.
AGSchemaField* fieldNamed(AGSchemaTable& tbl, std::u16string_view name) {
  for (std::int16_t j = 1; j <= tbl.TblFldCnt; ++j) {
    AGSchemaField& fld = tbl.TblFields.fld[static_cast<std::size_t>(j)];
    if (fld.FldName == name) return &fld;
  }
  return nullptr;
}

void recordTable(AGSchemaTable& tbl, const access::AccessTable& definition) {
  if (definition.columns.empty()) return;  // no fields: not generated, no keys
  // TblGen is true only when no column was left out; a table without columns returned above keeps
  // the default false.
  tbl.TblGen = recordFields(tbl, definition.columns);
  tbl.TblUpdatable = true;
  for (const access::AccessIndex& index : definition.indexes) {
    // If several indexes report primary, the last one's names end up in TblKey; sorting makes the
    // order of the index's fields irrelevant, so fields B, A give "A\r\nB".
    if (index.primary()) {
      for (const std::u16string& name : index.fields) {
        if (AGSchemaField* fld = fieldNamed(tbl, name)) fld->FldIsPrimaryKey = true;
      }
      tbl.TblKey = toString(SortLines(Variant(join(index.fields, u"\r\n"))));
    }
    // Only a single-field unique index marks its field; a composite unique index marks none of its
    // fields.
    if (index.unique && index.fields.size() == 1) {
      if (AGSchemaField* fld = fieldNamed(tbl, index.fields.front())) fld->FldUniqueIdx = true;
    }
  }
  // Without its indexes the table's keys are unknown, not absent.
  if (!definition.indexNote.empty()) tbl.TblReadError = definition.indexNote;
}

// The view's key and updatability, from the tables recorded so far.
void SetupViewKey(AGSchemaTable& view, const access::AccessQuery& query,
                  const std::vector<AGSchemaTable>& tables, std::int16_t tableCount) {
  // Searches tables 1..tableCount and keeps the last exact match; nullopt when the name is not a
  // recorded table, such as another query.
  const TableKeyLookup tableKey = [&](std::u16string_view name) {
    std::optional<std::u16string> key;
    for (std::int16_t i = 1; i <= tableCount; ++i) {
      const AGSchemaTable& t = tables[static_cast<std::size_t>(i)];
      if (t.TblName == name) key = t.TblKey;
    }
    return key;
  };
  std::vector<std::u16string> fieldNames;
  for (std::int16_t j = 1; j <= view.TblFldCnt; ++j) {
    fieldNames.push_back(view.TblFields.fld[static_cast<std::size_t>(j)].FldName);
  }
  // The answer decides updatability; TblKey is replaced only when a key comes back, otherwise it
  // keeps its current value.
  const ViewKeyAnswer answer = viewKeyOf(describeViewSql(query), tableKey, view.TblKey, fieldNames);
  view.TblUpdatable = answer.updatable;
  if (answer.key) view.TblKey = *answer.key;
}

}  // namespace

// Tables are recorded before queries so that a view's key can be looked up from the tables already
// recorded; every failure of this loader has number 1.
Expected<> AGPSchema::LoadDAODB(DatabaseLoad& load, const std::u16string& sPath,
                                const std::u16string& sPhyPath, bool bDBUseServerMapPath,
                                const std::u16string& sUID, const std::u16string& sPwd,
                                const std::u16string& sTableName) {
  // An empty snapshot taken for a successful one would show every table as removed.
  if (sPhyPath.empty()) {
    return Failure{u"Open MS Access database failed. Error: No database file was named.", 1};
  }
  const bool loadAll = sTableName.empty();
  // Progress is shown only for a whole-file load; reading one name leaves the display as it is.
  if (loadAll) Status(load.session).DispStatus(Variant(u"Loading Database Tables..."));
  Expected<access::AccessFile> opened = access::AccessFile::open(fs::toNative(sPhyPath));
  // This failure comes before markLoaded, so the snapshot stays unloaded and unfilled.
  if (!opened) return Failure{daoFailureText(opened.failure(), access::kAccessSource), 1};
  access::AccessFile& file = *opened;
  // From here on loaded() is true even if the load fails below, and read refuses any further load
  // of this snapshot.
  markLoaded();
  db_.DBName.clear();
  db_.DBType = u"ACCESS";
  db_.DBUseServerMapPath = bDBUseServerMapPath;
  db_.DBPath = sPath;
  db_.DBPhyPath = sPhyPath;
  db_.DBUID = sUID;
  db_.DBPwd = sPwd;
  db_.DBADOVer = kAccessEngineVersion;
  db_.DBDBMSName = u"ACCESS";
  db_.DBDBMSVer = file.version();
  db_.DBOLEDBVer = db_.DBProviderName = db_.DBProviderVer = u"N.A.";
  dbmsName_ = u"ACCESS";
  dbmsKind_ = kDbmsAccess;
  load.quote = SetSqlQuote(load.sqlQuoteSetting, dbmsName_);
  if (!file.queryFailure().empty()) {
    // Without the list of views every view would seem removed.
    db_.viewListError = u"Queries not loaded due to ADOX Error: " + file.queryFailure();
    return Failure{db_.viewListError, 1};
  }

  // The total counts every table name and query, recorded or not, and advance runs for each, so
  // the percentage reaches 100; for example, 8 tables and 2 queries step by 10.
  const auto total = static_cast<std::int32_t>(file.tableNames().size() + file.queries().size());
  std::int32_t done = 0;
  const auto advance = [&] {
    ++done;
    if (loadAll) Status(load.session).SetStatus(Variant(GetPercent(done, total)));
  };
  std::vector<AGSchemaTable>& tables = db_.Tables.Tbl;
  // TblSeq is the new record's index, so tables and views share one sequence: with 5 tables the
  // first view is 6.
  const auto addRecord = [&](const std::u16string& name, const char16_t* type) -> AGSchemaTable& {
    AGSchemaTable& tbl = tables.emplace_back();
    tbl.TblSeq = static_cast<std::int16_t>(tables.size() - 1);
    tbl.TblName = name;
    tbl.TblType = type;
    return tbl;
  };
  for (const std::u16string& name : file.tableNames()) {
    if (isLoadableAccessTable(name) && (loadAll || name == sTableName)) {
      if (loadAll) Status(load.session).DispStatus(Variant(u"Loading Table " + name + u"..."));
      AGSchemaTable& tbl = addRecord(name, u"TABLE");
      if (const Expected<access::AccessTable> read = file.readTable(name)) {
        recordTable(tbl, *read);
      } else {
        // A table whose definition cannot be read keeps the provider's text, so the check leaves
        // it as it is instead of taking it for a table without columns.
        tbl.TblGen = false;
        tbl.TblReadError = read.failure().text;
      }
    }
    advance();
  }
  // Set before the views are added, so SetupViewKey searches only tables; recounted below to
  // include the views.
  db_.DBTblCnt = static_cast<std::int16_t>(tables.size() - 1);
  if (loadAll) Status(load.session).DispStatus(Variant(u"Loading Database Views..."));
  const std::vector<std::u16string> listed = file.viewNames();
  for (const access::QueryInfo& info : file.queries()) {
    if (isLoadableAccessView(info, listed) && (loadAll || info.name == sTableName)) {
      if (loadAll) Status(load.session).DispStatus(Variant(u"Loading View " + info.name + u"..."));
      AGSchemaTable& view = addRecord(info.name, u"VIEW");
      // Set before the query is read, so a view that fails to read still counts as updatable,
      // alongside its TblReadError.
      view.TblUpdatable = true;
      if (const Expected<access::AccessQuery> query = file.readQuery(info.name)) {
        // The duplicate result is ignored here, so a view's TblGen stays at its default false.
        recordFields(view, query->columns);
        view.TblSQL = query->sql;
        // This must follow recordFields, because the key is worked out from the view's field
        // names.
        SetupViewKey(view, *query, tables, db_.DBTblCnt);
      } else {
        view.TblReadError = query.failure().text;
      }
    }
    advance();
  }
  db_.DBTblCnt = static_cast<std::int16_t>(tables.size() - 1);
  return {};
}

Expected<> AGPSchema::readAccessCustomView(const std::u16string& path,
                                           const std::u16string& sTableName,
                                           const std::u16string& sSQL) {
  // The record is prepared first, so each failure below can mark it not generated and store its
  // reason.
  AGSchemaTable& tbl = customViewRecord(sTableName);
  // The file could not be opened or one of its tables read, or the query is refused.
  Expected<access::AccessFile> file = access::AccessFile::open(fs::toNative(path));
  if (!file) return customViewUnread(tbl, file.failure().text);
  const Expected<AccessQueryColumns> d = describeAccessQuery(*file, sSQL);
  if (!d) return customViewUnread(tbl, d.failure().text);
  // customViewRecord set TblGen true; a column left out for its name clears it, yet the read still
  // succeeds.
  if (!recordFields(tbl, *d)) tbl.TblGen = false;
  if (tbl.TblFldCnt == 0) return customViewWithoutColumns(tbl);
  return {};
}

}  // namespace vantorel
