#include "database/custom_view_loader.hpp"

#include <vector>

#include "database/access_custom_view.hpp"
#include "database/access_table_loader.hpp"
#include "database/custom_sql_analyzer.hpp"
#include "database/custom_view_qualifiers.hpp"
#include "database/pg_metadata.hpp"
#include "database/table_description.hpp"
#include "fields/field_settings.hpp"
#include "foundation/product.hpp"
#include "foundation/setting_values.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/query_metadata.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

CustomSqlColumn describeCustomViewColumn(const CustomSqlAnalyzer& analyzer, const SqlQuote& quote,
                                         const std::u16string& name) {
  CustomSqlColumn column = analyzer.describeColumn(name);
  if (column.sourceName.empty()) {
    column = analyzer.describeColumn(QuoteSqlNameRaw(quote, Variant(name)));
  }
  return column;
}

namespace {

const DescribedSource* describedSource(const CustomViewSources& sources,
                                       const std::u16string& name) {
  for (const DescribedSource& source : sources.described) {
    if (source.column == name) return &source;
  }
  return nullptr;
}

// The custom view's settings before its columns are known; false when it may not be described.
bool beginCustomView(const DatabaseLoad& load, AGPTable& table, const std::u16string& sTableName,
                     const std::u16string& sSQL) {
  AGProperties& bag = table.properties();
  bag.setting(kTblType) = Variant(u"CUSTOMVIEW");
  bag.setting(kTblCustomSQL) = Variant(sSQL);
  bag.setting(kTblLoaded) = Variant(true);
  bag.setting(kTblGen) = Variant(true);
  if (load.dbmsKind == kDbmsOracle && table.tblName().find(u' ') != std::u16string::npos) {
    bag.setting(kTblCustomError) = Variant(productTitle() + u": Oracle Table/View Name [" +
                                           sTableName + u"] contain spaces,table not loaded!");
    bag.setting(kTblGen) = Variant(false);
    return false;
  }
  return true;
}

Failure failCustomView(const DatabaseLoad& load, AGPTable& table, const std::u16string& reason) {
  AGProperties& bag = table.properties();
  bag.setting(kTblGen) = Variant(false);
  bag.setting(kTblCustomError) = Variant(reason);
  table.LoadTableDefault(load.tableDefaults());
  return Failure{reason, 1};
}

// Adds the field `name` for the load and fills it through `fill`, unless a field of that name in
// any letter case is there: field names are keys that ignore case. The failure is what adding it
// met (no number left for one more field).
template <typename Fill>
Expected<> addCustomViewField(DatabaseLoad& load, AGPTable& table, const std::u16string& name,
                              bool duplicate, const Fill& fill) {
  AGPFields& fields = table.fields();
  if (duplicate || fields.find(name)) {
    table.properties().setting(kTblGen) = Variant(false);
    table.properties().setting(kTblCustomError) = Variant(duplicateColumnText(name));
    return {};
  }
  const Expected<bool> added = addLoadedField(load, fields, table.tblName(), name);
  if (!added) return added.failure();
  if (!*added) return {};
  // A field just made takes every definition the description gives; one it refused would keep
  // its user defaults, and the custom view would still load.
  if (AGPField* field = fields.find(name)) static_cast<void>(fill(*field));
  return {};
}

}  // namespace

void ParseCustomSql(AGPTable& table, const CustomViewSources& sources) {
  const Expected<> parsed =
      ParseCustomSql(table, sources, recordedSqlQuote(sources.db),
                     GetDbmsType(settingText(sources.db.properties().setting(kDBDBMSName))));
  if (!parsed) parsed.failure().raise();
}

Expected<> ParseCustomSql(AGPTable& table, const CustomViewSources& sources, const SqlQuote& quote,
                          std::int16_t kind) {
  // Any other database (SQLite, say) is read with every quote style, not as Access, which
  // would take its standard "quoted names" for text.
  CustomSqlAnalyzer analyzer;
  const Expected<std::u16string> sql = tryToString(table.properties().setting(kTblCustomSQL));
  if (!sql) return sql.failure();
  if (!analyzer.analyse(*sql, kind)) return {};
  const ModelQualifiers model(sources.db, kind, sources.connectionDatabase);
  AGPFields& fields = table.fields();
  for (std::int32_t i = 0; i < fields.count(); ++i) {
    AGPField& field = fields.at(static_cast<std::size_t>(i));
    const Expected<std::u16string> name = field.tryFldName();
    if (!name) return name.failure();
    CustomSqlColumn column = describeCustomViewColumn(analyzer, quote, *name);
    if (const DescribedSource* described = describedSource(sources, *name)) {
      // The file's own reading knows each column's table; the text's can only guess where a
      // star reaches a name two tables share ("b.col1" under "a.*"). An expression has none.
      // Every column is named in one form, the file's names in the database's quotes, whatever
      // the query wrote (an alias of its table, no quotes).
      if (described->table.empty()) {
        column.sourceName.clear();
      } else {
        column.sourceName = QuoteSqlNameRaw(quote, Variant(described->table)) + u"." +
                            QuoteSqlNameRaw(quote, Variant(described->field));
      }
      column.sourceTable = described->table;
      column.sourceField = described->field;
    } else if (!column.sourceSchema.empty()) {
      const Expected<bool> modelTable =
          model.namesModelTable(column.sourceSchema, column.sourceTable);
      if (!modelTable) return modelTable.failure();
      if (!*modelTable) {
        column.sourceTable.clear();
        column.sourceField.clear();
      }
    }
    AGProperties& bag = field.properties();
    bag.setting(kFldAlias) = Variant(column.alias);
    bag.setting(kFldSourceName) = Variant(column.sourceName);
    bag.setting(kFldSourceTable) = Variant(column.sourceTable);
    bag.setting(kFldSourceField) = Variant(column.sourceField);
  }
  return {};
}

void ParseCustomSql(AGPTable& table, AGPDatabase& db) {
  CustomViewSources sources{db, storedConnectionDatabase(db), {}};
  AGProperties& bag = db.properties();
  if (equalsNoCase(settingAsText(bag.setting(kDBType)), u"ACCESS")) {
    // A file that cannot be read now leaves the sources to the query's text, as a query the
    // file cannot describe does.
    Expected<data::access::AccessFile> file =
        data::access::AccessFile::open(fs::toNative(settingAsText(bag.setting(kDBPhyPath))));
    const Expected<AccessQueryColumns> d =
        file ? describeAccessQuery(*file, settingAsText(table.properties().setting(kTblCustomSQL)))
             : Expected<AccessQueryColumns>(file.failure());
    if (d) {
      for (const data::access::AccessColumn& column : *d) {
        sources.described.push_back({column.name, column.sourceTable, column.sourceField});
      }
    }
  }
  ParseCustomSql(table, sources);
}

Expected<> Load_ADOCustomView(DatabaseLoad& load, AGPTable& table, AGPDatabase& db,
                              data::Connection& cnn, const std::u16string& sTableName,
                              const std::u16string& sSQL) {
  if (!beginCustomView(load, table, sTableName, sSQL)) return {};
  const Expected<TableDescription> d = describeCustomView(cnn, sTableName, sSQL, load.dbmsKind);
  // A lost connection is no fault of the query: the load fails with its text alone, as does
  // what the model gives back.
  const auto alone = [](const Failure& failure) { return Failure{failure.text, 1}; };
  if (!d && data::isConnectionLost(d.failure())) return alone(d.failure());
  if (!d) return failCustomView(load, table, d.failure().text);
  table.properties().setting(kTblCustomError) = Variant(u"");
  for (const ColumnDescription& c : d->columns) {
    const Expected<> added =
        addCustomViewField(load, table, c.column.name, c.duplicate, [&](AGPField& field) {
          return field.LoadFld_ADO(adoFieldDefinition(c.column), load.fieldDefaults());
        });
    if (!added) return alone(added.failure());
  }
  if (Expected<> parsed = ParseCustomSql(table, {db, cnn.properties().currentCatalog, {}},
                                         load.quote, load.dbmsKind);
      !parsed) {
    return alone(parsed.failure());
  }
  if (d->typeNames) {
    if (Expected<> named = applyFieldTypeNames(table.fields(), *d->typeNames); !named) {
      return alone(named.failure());
    }
  }
  table.LoadTableDefault(load.tableDefaults());
  return {};
}

Expected<> Load_AccessCustomView(DatabaseLoad& load, AGPTable& table, AGPDatabase& db,
                                 data::access::AccessFile& file, const std::u16string& sTableName,
                                 const std::u16string& sSQL) {
  if (!beginCustomView(load, table, sTableName, sSQL)) return {};
  const Expected<AccessQueryColumns> d = describeAccessQuery(file, sSQL);
  // The file's failure, and what the model gives back, read as the file's failures do.
  const auto fileFailure = [](const Failure& failure) {
    return Failure{productTitle() + u": " + failure.text, 1};
  };
  if (!d && isAccessFileFailure(d.failure())) return fileFailure(d.failure());
  if (!d) return failCustomView(load, table, d.failure().text);
  table.properties().setting(kTblCustomError) = Variant(u"");
  CustomViewSources sources{db, u"", {}};
  for (const data::access::AccessColumn& column : *d) {
    const Expected<> added =
        addCustomViewField(load, table, column.name, false, [&](AGPField& field) {
          return field.LoadFld_DAO(daoFieldDefinition(column), load.fieldDefaults());
        });
    if (!added) return fileFailure(added.failure());
    sources.described.push_back({column.name, column.sourceTable, column.sourceField});
  }
  if (Expected<> parsed = ParseCustomSql(table, sources, load.quote, load.dbmsKind); !parsed) {
    return fileFailure(parsed.failure());
  }
  table.LoadTableDefault(load.tableDefaults());
  return {};
}

}  // namespace vantorel
