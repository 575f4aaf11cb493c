/*
 * Wraps the ODBC catalogue calls SQLTables, SQLColumns, SQLPrimaryKeys and SQLStatistics. Each
 * builds its restrictions as Argument values, runs the call through Statement::call on a new
 * statement, fetches the rows, and maps result columns by their ODBC ordinal into TableRow,
 * ColumnRow, PrimaryKeyRow or IndexRow. Names given to pattern arguments are escaped so they match
 * literally. On MySQL-kind connections an absent catalogue falls back to the connection's current
 * one.
 */
#include "platform/data/schema_rowsets.hpp"

#include <algorithm>

#include "platform/data/statement.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::data {

namespace {

// An argument of a catalogue call: a null pointer when the restriction is left out.
class Argument {
 public:
  // The text is stored with withDriverSlack's trailing zeros, but the length stays that of the
  // original text; for example, "ab" is kept as six units and passed with length 2.
  explicit Argument(const std::optional<std::u16string>& value)
      : value_(value ? std::optional<std::u16string>(withDriverSlack(*value)) : std::nullopt),
        length_(value ? sqlLength(*value) : 0) {}
  // A left-out restriction passes a null pointer with length 0, which the catalogue functions take
  // as no restriction.
  SQLWCHAR* text() { return value_ ? sqlText(*value_) : nullptr; }
  SQLSMALLINT length() const { return length_; }

 private:
  // The padded buffer is held as a member so it lives as long as the Argument that the call's
  // lambda reads.
  std::optional<std::u16string> value_;
  SQLSMALLINT length_;
};

std::optional<std::u16string> catalogFor(const Connection& connection, const SchemaScope& scope) {
  // An explicit catalogue is always used. Without one, only MySQL-kind connections substitute the
  // current catalogue, and an empty current catalogue leaves the call unrestricted.
  if (scope.catalog || !connection.isMySqlKind()) return scope.catalog;
  const std::u16string& current = connection.properties().currentCatalog;
  if (current.empty()) return std::nullopt;
  return current;
}

// Pattern arguments take "_" and "%" as wildcards; a name is matched as written.
std::optional<std::u16string> literalPattern(const Connection& connection,
                                             const std::optional<std::u16string>& name) {
  if (!name) return name;
  const std::u16string escape = connection.infoText(SQL_SEARCH_PATTERN_ESCAPE);
  // When the driver reports no escape character, the name is passed unchanged, wildcards included.
  if (escape.empty()) return name;
  // The escape character is doubled first, so the escapes added below are not doubled again; with
  // "\" as the escape, "a_b%" becomes "a\_b\%".
  std::u16string escaped = replaceAll(*name, escape, escape + escape);
  escaped = replaceAll(escaped, u"_", escape + u"_");
  return replaceAll(escaped, u"%", escape + u"%");
}

// Calls visit with each row as it is fetched.
template <typename Visit>
Expected<> forEachRow(Statement& statement, Visit&& visit) {
  std::vector<Variant> row;
  for (;;) {
    // The same vector is handed to every fetch, and readRows moves out of it after each visit.
    const Expected<bool> fetched = statement.fetchRow(row);
    if (!fetched) return fetched.failure();
    if (!*fetched) return {};
    visit(row);
  }
}

Expected<std::vector<std::vector<Variant>>> readRows(Statement& statement) {
  std::vector<std::vector<Variant>> rows;
  Expected<> read =
      forEachRow(statement, [&](std::vector<Variant>& row) { rows.push_back(std::move(row)); });
  if (!read) return std::move(read).failure();
  return rows;
}

const Variant& at(const std::vector<Variant>& row, std::size_t column) {
  static const Variant kNull = Variant::null();
  // Columns are 1-based as in ODBC. A position beyond the row yields a shared Null, so a driver
  // that returns fewer columns gives nulls instead of reading past the end.
  return column >= 1 && column <= row.size() ? row[column - 1] : kNull;
}

std::u16string text(const std::vector<Variant>& row, std::size_t column) {
  return textOf(at(row, column));
}

std::optional<std::int32_t> optionalInteger(const std::vector<Variant>& row, std::size_t column) {
  const Variant& v = at(row, column);
  // Both Null and Empty count as absent, so an unset DECIMAL_DIGITS or CHAR_OCTET_LENGTH comes
  // back as nullopt rather than 0.
  if (v.isNull() || v.isEmpty()) return std::nullopt;
  return integerOf(v);
}

std::u16string typeList(const std::vector<std::u16string>& types) {
  std::u16string list;
  for (const std::u16string& type : types) {
    if (!list.empty()) list += u',';
    // Each type is quoted and the list is comma-separated; for example, {"TABLE","VIEW"} gives
    // 'TABLE','VIEW', the form SQLTables accepts for its type argument.
    list += u"'" + type + u"'";
  }
  return list;
}

}  // namespace

Expected<std::vector<TableRow>> listTables(Connection& connection, const SchemaScope& scope,
                                           const std::vector<std::u16string>& types,
                                           const std::optional<std::u16string>& table) {
  Argument catalog(catalogFor(connection, scope));
  // Schema and table name go through literalPattern because SQLTables treats them as patterns; the
  // catalogue is passed as written.
  Argument schema(literalPattern(connection, scope.schema));
  Argument name(literalPattern(connection, table));
  // An empty type list becomes a null argument, so every table type is listed.
  Argument typeArg(types.empty() ? std::nullopt : std::optional<std::u16string>(typeList(types)));
  Statement statement(connection);
  if (Expected<> listed = statement.call(
          [&](SQLHSTMT h) {
            return SQLTablesW(h, catalog.text(), catalog.length(), schema.text(), schema.length(),
                              name.text(), name.length(), typeArg.text(), typeArg.length());
          },
          u"the tables cannot be listed");
      !listed) {
    return std::move(listed).failure();
  }
  const Expected<std::vector<std::vector<Variant>>> read = readRows(statement);
  if (!read) return read.failure();
  std::vector<TableRow> rows;
  for (const auto& row : *read) {
    // Result columns 1 to 5 of SQLTables are TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE and
    // REMARKS.
    rows.push_back({text(row, 1), text(row, 2), text(row, 3), text(row, 4), text(row, 5)});
  }
  return rows;
}

Expected<> visitColumns(Connection& connection, const SchemaScope& scope,
                        const std::optional<std::u16string>& table,
                        const std::function<void(const ColumnRow&)>& visit,
                        const std::optional<std::u16string>& column) {
  Argument catalog(catalogFor(connection, scope));
  Argument schema(literalPattern(connection, scope.schema));
  Argument tableArg(literalPattern(connection, table));
  Argument columnArg(literalPattern(connection, column));
  Statement statement(connection);
  if (Expected<> listed = statement.call(
          [&](SQLHSTMT h) {
            return SQLColumnsW(h, catalog.text(), catalog.length(), schema.text(), schema.length(),
                               tableArg.text(), tableArg.length(), columnArg.text(),
                               columnArg.length());
          },
          u"the columns cannot be listed");
      !listed) {
    return listed;
  }
  // Rows go to visit one at a time rather than being collected. A fetch failure stops the walk and
  // is returned after the rows already visited.
  return forEachRow(statement, [&](const std::vector<Variant>& row) {
    ColumnRow r;
    r.catalog = text(row, 1);
    r.schema = text(row, 2);
    r.table = text(row, 3);
    r.name = text(row, 4);
    r.dataType = static_cast<SQLSMALLINT>(integerOf(at(row, 5)));
    r.typeName = text(row, 6);
    r.columnSize = integerOf(at(row, 7));
    r.decimalDigits = optionalInteger(row, 9);
    // A null NULLABLE reads as SQL_NULLABLE_UNKNOWN rather than 0, since 0 would mean
    // SQL_NO_NULLS.
    r.nullable = static_cast<SQLSMALLINT>(integerOf(at(row, 11), SQL_NULLABLE_UNKNOWN));
    r.remarks = text(row, 12);
    r.defaultValue = at(row, 13);
    r.octetLength = optionalInteger(row, 16);
    r.ordinal = integerOf(at(row, 17));
    visit(r);
  });
}

Expected<std::vector<ColumnRow>> listColumns(Connection& connection, const SchemaScope& scope,
                                             const std::optional<std::u16string>& table,
                                             const std::optional<std::u16string>& column) {
  std::vector<ColumnRow> rows;
  Expected<> visited = visitColumns(
      connection, scope, table, [&](const ColumnRow& row) { rows.push_back(row); }, column);
  if (!visited) return std::move(visited).failure();
  return rows;
}

Expected<std::vector<PrimaryKeyRow>> listPrimaryKeys(Connection& connection,
                                                     const SchemaScope& scope,
                                                     const std::u16string& table) {
  Argument catalog(catalogFor(connection, scope));
  // Schema and table are passed as written here, because SQLPrimaryKeys and SQLStatistics take
  // plain names, not patterns.
  Argument schema(scope.schema);
  Argument name{std::optional<std::u16string>(table)};
  Statement statement(connection);
  if (Expected<> listed = statement.call(
          [&](SQLHSTMT h) {
            return SQLPrimaryKeysW(h, catalog.text(), catalog.length(), schema.text(),
                                   schema.length(), name.text(), name.length());
          },
          u"the primary key cannot be read");
      !listed) {
    return std::move(listed).failure();
  }
  const Expected<std::vector<std::vector<Variant>>> read = readRows(statement);
  if (!read) return read.failure();
  std::vector<PrimaryKeyRow> rows;
  for (const auto& row : *read) {
    rows.push_back({text(row, 1), text(row, 2), text(row, 3), text(row, 4), integerOf(at(row, 5)),
                    text(row, 6)});
  }
  // A stable sort by KEY_SEQ puts the key's columns in key order whatever order the driver returns
  // them in; for example, sequences 2,1 become 1,2.
  std::stable_sort(rows.begin(), rows.end(), [](const PrimaryKeyRow& a, const PrimaryKeyRow& b) {
    return a.keySequence < b.keySequence;
  });
  return rows;
}

Expected<std::vector<IndexRow>> listIndexes(Connection& connection, const SchemaScope& scope,
                                            const std::u16string& table) {
  Argument catalog(catalogFor(connection, scope));
  Argument schema(scope.schema);
  Argument name{std::optional<std::u16string>(table)};
  Statement statement(connection);
  if (Expected<> listed = statement.call(
          [&](SQLHSTMT h) {
            // SQL_INDEX_ALL asks for both unique and non-unique indexes, and SQL_QUICK lets the
            // driver skip computing cardinality and pages.
            return SQLStatisticsW(h, catalog.text(), catalog.length(), schema.text(),
                                  schema.length(), name.text(), name.length(), SQL_INDEX_ALL,
                                  SQL_QUICK);
          },
          u"the indexes cannot be read");
      !listed) {
    return std::move(listed).failure();
  }
  const Expected<std::vector<std::vector<Variant>>> read = readRows(statement);
  if (!read) return read.failure();
  std::vector<IndexRow> rows;
  for (const auto& row : *read) {
    // The table-statistics row and rows with no INDEX_NAME describe no index column, so they are
    // dropped.
    if (integerOf(at(row, 7)) == SQL_TABLE_STAT || at(row, 6).isNull()) continue;
    IndexRow r;
    r.catalog = text(row, 1);
    r.schema = text(row, 2);
    r.table = text(row, 3);
    // NON_UNIQUE is SQL_FALSE for a unique index; a null defaults to 1, which reads as not unique.
    r.unique = integerOf(at(row, 4), 1) == SQL_FALSE;
    r.indexName = text(row, 6);
    r.position = integerOf(at(row, 8));
    r.column = text(row, 9);
    r.ascOrDesc = text(row, 10);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace vantorel::data
