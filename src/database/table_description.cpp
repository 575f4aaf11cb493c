/*
 * Builds the TableDescription of an ODBC table, view or custom view. A query that returns no rows
 * gives the result's metadata. Extra reads per DBMS follow: MySQL SHOW FIELDS and defaults,
 * PostgreSQL defaults, enums and type names, SQLite's own column list, and SQL Server row GUIDs.
 * Base tables then get keys, unique indexes and column facts, and SQLite corrections come last so
 * they override the driver. Column names repeated regardless of letter case are kept but flagged
 * duplicate, and every per-column step skips those. Each extra read runs under attemptStep, and
 * the description stops only on a failure attemptStep passes back.
 */
#include "database/table_description.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "database/column_defaults.hpp"
#include "database/column_facts.hpp"
#include "database/custom_sql_statement.hpp"
#include "database/index_grouping.hpp"
#include "database/load_steps.hpp"
#include "database/postgresql_fields.hpp"
#include "database/sqlite_columns.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace {

// Applies the action to each non-duplicate column whose name matches exactly, letter case
// included; a name no column has does nothing.
template <typename Action>
void forColumnsNamed(TableDescription& table, std::u16string_view name, Action&& action) {
  for (ColumnDescription& c : table.columns) {
    if (!c.duplicate && c.column.name == name) action(c);
  }
}

// Asks SQL Server's COLUMNPROPERTY about the schema-qualified, quoted table name. The answer is
// true only when a first row with a first value equal to 1 comes back; no rows count as false.
Expected<bool> isRowGuid(data::Connection& cnn, const TableDescription& table,
                         const std::u16string& column) {
  const Expected<data::QueryResult> result =
      data::runQuery(cnn, u"SELECT COLUMNPROPERTY(OBJECT_ID(?), ?, 'IsRowGuidCol')",
                     {Variant(cnn.quoteName(table.schema, table.name)), Variant(column)});
  if (!result) return result.failure();
  return !result->rows.empty() && !result->rows.front().empty() &&
         data::integerOf(result->rows.front().front()) == 1;
}

// What each kind of database tells of the columns beyond the result's metadata. A lost
// connection is the failure.
Expected<> readColumnExtras(data::Connection& cnn, TableDescription& table, std::int16_t kind) {
  // Each holder stays empty unless its DBMS read ran and succeeded, so the column loop below takes
  // nothing from it.
  std::optional<data::QueryResult> showFields, defaults;
  std::map<std::u16string, std::vector<std::u16string>> enumValues;
  std::map<std::u16string, std::u16string> mySqlDefaults;
  std::map<std::u16string, SqliteColumn> sqliteColumns;
  // Each read keeps what it was given; one that fails leaves its part out.
  const auto keep = [](auto& into, auto read) -> Expected<> {
    if (!read) return std::move(read).failure();
    into = std::move(*read);
    return {};
  };
  Expected<bool> step = true;
  if (kind == kDbmsMySql) {
    step = attemptStep([&] {
      return keep(showFields, data::runQuery(cnn, showFieldsQuery(cnn, table.schema, table.name)));
    });
    if (!step) return std::move(step).failure();
    step = attemptStep(
        [&] { return keep(mySqlDefaults, readMySqlDefaults(cnn, table.schema, table.name)); });
    if (!step) return std::move(step).failure();
  } else if (kind == kDbmsPostgreSql) {
    step = attemptStep(
        [&] { return keep(defaults, readPostgreSqlDefaults(cnn, table.schema, table.name)); });
    if (!step) return std::move(step).failure();
    step = attemptStep(
        [&] { return keep(enumValues, readPostgreSqlEnumValues(cnn, table.schema, table.name)); });
    if (!step) return std::move(step).failure();
  } else if (isSqlite(cnn)) {
    step = attemptStep(
        [&] { return keep(sqliteColumns, readSqliteColumns(cnn, table.schema, table.name)); });
    if (!step) return std::move(step).failure();
  }
  for (ColumnDescription& c : table.columns) {
    if (c.duplicate) continue;
    const std::u16string& name = c.column.name;
    // SHOW FIELDS results exist only for MySQL, so only MySQL columns get a MySQL type here.
    if (showFields) c.mysql = mySqlColumnType(*showFields, name);
    // One COLUMNPROPERTY query for each GUID column, and only on SQL Server.
    if (kind == kDbmsSqlServer && c.column.type == data::AdoType::Guid) {
      step = attemptStep([&] { return keep(c.rowGuid, isRowGuid(cnn, table, name)); });
      if (!step) return std::move(step).failure();
    }
    // The defaults come from whichever DBMS read filled its holder; where more than one applies,
    // the later assignments below overwrite the earlier ones.
    if (defaults) c.columnDefault = postgreSqlColumnDefault(*defaults, name);
    if (const auto values = enumValues.find(name); values != enumValues.end()) {
      c.pgEnumValues = values->second;
    }
    if (const auto d = mySqlDefaults.find(name); d != mySqlDefaults.end())
      c.columnDefault = d->second;
    if (const auto s = sqliteColumns.find(name); s != sqliteColumns.end()) {
      c.columnDefault = s->second.columnDefault;
      // A generated column loses any default it was given just above.
      if (s->second.generated) {
        // Computed from other columns: nobody writes it.
        c.generated = true;
        c.columnDefault.reset();
      }
    }
  }
  return {};
}

// Primary key, required columns and unique single-column indexes; views have none. A lost
// connection is the failure.
Expected<> readKeys(data::Connection& cnn, TableDescription& table, std::int16_t kind,
                    const SqlQuote& quote) {
  // An empty schema leaves the scope without one, so the catalogue calls search without a schema
  // filter.
  data::SchemaScope scope;
  if (!table.schema.empty()) scope.schema = table.schema;
  TableKeys keys;
  Expected<bool> step = true;
  // Access skips the primary-key and required-column listings; its keys come only from the index
  // grouping below.
  if (kind != kDbmsAccess) {
    step = attemptStep([&]() -> Expected<> {
      const Expected<std::vector<data::PrimaryKeyRow>> rows =
          data::listPrimaryKeys(cnn, scope, table.name);
      if (!rows) return rows.failure();
      for (const data::PrimaryKeyRow& row : *rows) keys.primaryKey.push_back(row.column);
      return {};
    });
    if (!step) return std::move(step).failure();
    step = attemptStep([&]() -> Expected<> {
      const Expected<std::vector<data::ColumnRow>> rows = listTableColumns(cnn, scope, table.name);
      if (!rows) return rows.failure();
      for (const data::ColumnRow& row : *rows) {
        if (row.required()) keys.required.push_back(row.name);
      }
      return {};
    });
    if (!step) return std::move(step).failure();
  }
  std::optional<std::vector<data::IndexRow>> indexes;
  const auto readIndexes = [&](const std::u16string& name) -> Expected<> {
    Expected<std::vector<data::IndexRow>> rows = data::listIndexes(cnn, scope, name);
    if (!rows) return std::move(rows).failure();
    indexes = std::move(*rows);
    return {};
  };
  step = attemptStep([&] { return readIndexes(table.name); });
  if (!step) return std::move(step).failure();
  // When the index listing left nothing (its failure absorbed by attemptStep), MySQL is asked once
  // more with the table name quoted by the project's quote setting.
  if (!indexes && kind == kDbmsMySql) {
    step = attemptStep([&] { return readIndexes(QuoteSqlNameRaw(quote, Variant(table.name))); });
    if (!step) return std::move(step).failure();
  }
  if (indexes) {
    std::vector<IndexColumn> rows;
    rows.reserve(indexes->size());
    for (const data::IndexRow& row : *indexes) {
      rows.push_back({row.indexName, row.unique, row.column, std::nullopt});
    }
    IndexMarks marks = groupIndexColumns(rows, kind);
    // Primary-key columns found through the indexes are appended to those the primary-key listing
    // gave; a repeated name is harmless because applyKeys only sets a flag.
    keys.primaryKey.insert(keys.primaryKey.end(), marks.primary.begin(), marks.primary.end());
    keys.unique = std::move(marks.unique);
  }
  applyKeys(table, keys);
  return {};
}

std::u16string probeText(const data::Connection& cnn, const std::u16string& schema,
                         const std::u16string& name) {
  // WHERE 0=1 returns no rows, only the result's column metadata, so a large table costs nothing
  // to probe.
  return u"SELECT * FROM " + cnn.quoteName(schema, name) + u" WHERE 0=1";
}

}  // namespace

// Lists the catalogue's columns for the table. When at least one row names exactly this table,
// rows naming any other table are dropped; when none matches exactly, every row is kept.
Expected<std::vector<data::ColumnRow>> listTableColumns(data::Connection& cnn,
                                                        const data::SchemaScope& scope,
                                                        const std::u16string& table) {
  Expected<std::vector<data::ColumnRow>> listed = data::listColumns(cnn, scope, table);
  if (!listed) return listed;
  std::vector<data::ColumnRow>& rows = *listed;
  const auto exact = [&](const data::ColumnRow& row) { return row.table == table; };
  if (std::any_of(rows.begin(), rows.end(), exact)) {
    std::erase_if(rows, [&](const data::ColumnRow& row) { return !exact(row); });
  }
  return listed;
}

// Drops columns without a name. Each later column whose name repeats an earlier one, ignoring
// letter case, is flagged duplicate: for "ID" then "id", only "id" is. Order is kept.
std::vector<ColumnDescription> describedColumns(std::vector<data::FieldDescription> columns) {
  std::vector<ColumnDescription> described;
  described.reserve(columns.size());
  std::unordered_set<std::u16string, NoCaseHash, NoCaseEqual> names;
  for (data::FieldDescription& column : columns) {
    if (column.name.empty()) continue;
    ColumnDescription d;
    d.duplicate = !names.insert(column.name).second;
    d.column = std::move(column);
    described.push_back(std::move(d));
  }
  return described;
}

// Sets the primary-key, required and unique-index flags by exact name; names of no column, and
// duplicate columns, are left alone.
void applyKeys(TableDescription& table, const TableKeys& keys) {
  for (const std::u16string& name : keys.primaryKey) {
    forColumnsNamed(table, name, [](ColumnDescription& c) { c.primaryKey = true; });
  }
  for (const std::u16string& name : keys.required) {
    forColumnsNamed(table, name, [](ColumnDescription& c) { c.required = true; });
  }
  for (const std::u16string& name : keys.unique) {
    forColumnsNamed(table, name, [](ColumnDescription& c) { c.uniqueIndex = true; });
  }
}

Expected<std::vector<data::FieldDescription>> probeTableColumns(data::Connection& cnn,
                                                                const std::u16string& schema,
                                                                const std::u16string& name) {
  // The statement runs the no-row probe. Its cursor is closed after the description is read,
  // whatever that read returned, before the caller issues further statements on the connection.
  data::Statement probe(cnn);
  if (Expected<> ran = probe.execDirect(probeText(cnn, schema, name)); !ran) {
    return std::move(ran).failure();
  }
  Expected<std::vector<data::FieldDescription>> columns = data::describeResult(probe);
  probe.closeCursor();
  return columns;
}

Expected<TableDescription> describeOdbcTable(data::Connection& cnn, const data::TableRow& row,
                                             std::int16_t kind, const SqlQuote& quote) {
  TableDescription table;
  table.schema = row.schema;
  table.name = row.name;
  table.type = row.type;
  // The order is the probe, the DBMS extras, PostgreSQL type names, and then, for base tables
  // only, keys and facts. SQLite corrections come last.
  Expected<std::vector<data::FieldDescription>> probed =
      probeTableColumns(cnn, table.schema, table.name);
  if (!probed) return std::move(probed).failure();
  table.columns = describedColumns(std::move(*probed));
  if (Expected<> extras = readColumnExtras(cnn, table, kind); !extras) {
    return std::move(extras).failure();
  }
  if (kind == kDbmsPostgreSql) {
    // This call takes the table name before the schema, unlike the other readers, plus an empty
    // fourth argument.
    Expected<std::optional<std::vector<PgMetadataField>>> typeNames =
        readFieldTypeNames(cnn, table.name, table.schema, u"");
    if (!typeNames) return std::move(typeNames).failure();
    table.typeNames = std::move(*typeNames);
  }
  // Only the type "TABLE" gets keys and the full column facts; any other type gets at most the
  // PostgreSQL length below.
  if (table.type == u"TABLE") {
    if (Expected<> keys = readKeys(cnn, table, kind, quote); !keys) {
      return std::move(keys).failure();
    }
    const Expected<bool> step = attemptStep([&]() -> Expected<> {
      const Expected<std::map<std::u16string, ColumnFacts>> facts =
          readColumnFacts(cnn, table, kind);
      if (!facts) return facts.failure();
      for (ColumnDescription& c : table.columns) {
        // Facts are matched by exact name and applied to non-duplicate columns only.
        if (const auto f = facts->find(c.column.name); !c.duplicate && f != facts->end()) {
          applyColumnFacts(c, f->second);
        }
      }
      return {};
    });
    if (!step) return step.failure();
  } else if (kind == kDbmsPostgreSql) {
    // A view's bit string has the length its table's has; the rest of the facts are a table's.
    const Expected<bool> step = attemptStep([&]() -> Expected<> {
      const Expected<std::map<std::u16string, ColumnFacts>> facts =
          readColumnFacts(cnn, table, kind);
      if (!facts) return facts.failure();
      for (ColumnDescription& c : table.columns) {
        const auto f = facts->find(c.column.name);
        // For a PostgreSQL view only a known length is taken, and it replaces the defined size the
        // probe reported.
        if (!c.duplicate && f != facts->end() && f->second.length) {
          c.column.definedSize = *f->second.length;
        }
      }
      return {};
    });
    if (!step) return step.failure();
  }
  // Runs after the other steps, so the BLOB and DECIMAL rewrites and the rowid mark hold over what
  // the driver described. A view has no rowid alias to mark.
  if (isSqlite(cnn)) {
    describeSqliteBlobs(table.columns);
    describeSqliteDecimals(table.columns);
    if (table.type == u"TABLE") {
      const Expected<bool> step = attemptStep([&] { return markRowidAlias(cnn, table); });
      if (!step) return step.failure();
    }
  }
  return table;
}

// Probes a table the catalogue did not list. A probe that fails for a reason other than a lost
// connection or denied access gives nullopt (no table to describe). Those two reasons are returned
// as failures. A probe that succeeds leads to the full description, which probes again.
std::optional<Expected<TableDescription>> describeUnlistedTable(data::Connection& cnn,
                                                                const data::TableRow& row,
                                                                std::int16_t dbmsKind,
                                                                const SqlQuote& quote) {
  // The probe's statement goes before the description runs its own.
  Expected<> ran = data::Statement(cnn).execDirect(probeText(cnn, row.schema, row.name));
  if (!ran) {
    if (!data::isConnectionLost(ran.failure()) && !data::isAccessDenied(ran.failure())) {
      return std::nullopt;
    }
    return Expected<TableDescription>(std::move(ran).failure());
  }
  return describeOdbcTable(cnn, row, dbmsKind, quote);
}

Expected<TableDescription> describeCustomView(data::Connection& cnn, const std::u16string& name,
                                              const std::u16string& sql, std::int16_t kind) {
  // The text is read by the rules of the server it goes to, whatever the project says it is.
  Expected<std::u16string> query = checkCustomQuery(sql, GetDbmsType(cnn.properties().dbmsName));
  if (!query) return std::move(query).failure();
  Expected<std::vector<data::FieldDescription>> described = data::describeQuery(cnn, *query);
  if (!described) return std::move(described).failure();
  TableDescription table;
  table.name = name;
  table.type = u"CUSTOMVIEW";
  if (kind == kDbmsPostgreSql) {
    Expected<std::optional<std::vector<PgMetadataField>>> typeNames =
        readQueryTypeNames(cnn, name, *described);
    if (!typeNames) return std::move(typeNames).failure();
    table.typeNames = std::move(*typeNames);
  }
  table.columns = describedColumns(std::move(*described));
  if (isSqlite(cnn)) {
    describeSqliteBlobs(table.columns);
    describeSqliteDecimals(table.columns);
  }
  return table;
}

// The duplicate-column warning text, with the product title in front and the column name inside.
std::u16string duplicateColumnText(const std::u16string& name) {
  return productTitle() + u": Duplicate Column Name - " + name +
         u" found! ASP scripts may not be generated correctly! Please rename duplicated field "
         u"names to ensure correct generation!";
}

OdbcFieldDefinition adoFieldDefinition(const data::FieldDescription& column) {
  OdbcFieldDefinition d;
  d.Name = column.name;
  d.Type = static_cast<std::int16_t>(column.type);
  // ADO's Precision is a byte; 255 stands for "not a number".
  d.Precision = static_cast<std::uint8_t>(std::clamp(column.precision, 0, 255));
  d.DefinedSize = column.definedSize;
  d.Attributes = column.attributes;
  d.IsAutoIncrement = Variant(column.autoIncrement);
  return d;
}

}  // namespace vantorel
