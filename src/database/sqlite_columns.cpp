#include "database/sqlite_columns.hpp"

#include <charconv>

#include "platform/data/ado_types.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// The size the driver gives its LONGVARBINARY columns.
constexpr std::int32_t kLongBinarySize = 65536;

// The one key column of a table that has no index of origin "pk", its rowid alias. A table of an
// attached database names its schema as the pragmas' second argument.
std::u16string rowidAliasQuery(bool withSchema) {
  const std::u16string of = withSchema ? u"(?, ?)" : u"(?)";
  // pk = 1 together with a count of one key column means a key of exactly one column; the absence
  // of an index of origin 'pk' singles out the key SQLite made no index for.
  return u"SELECT name FROM pragma_table_info" + of + u" WHERE pk = 1" +
         u" AND (SELECT count(*) FROM pragma_table_info" + of + u" WHERE pk > 0) = 1" +
         u" AND NOT EXISTS (SELECT 1 FROM pragma_index_list" + of + u" WHERE origin = 'pk')";
}

// The name of the table's rowid alias; "" when it has none.
Expected<std::u16string> rowidAlias(data::Connection& cnn, const std::u16string& schema,
                                    const std::u16string& table) {
  const bool withSchema = !schema.empty();
  std::vector<Variant> parameters;
  for (int i = 0; i < 3; ++i) {
    parameters.emplace_back(table);
    if (withSchema) parameters.emplace_back(schema);
  }
  const Expected<data::QueryResult> rs =
      data::runQuery(cnn, rowidAliasQuery(withSchema), parameters);
  if (!rs) return rs.failure();
  // No row means the table has no rowid alias, given as "".
  return rs->rows.empty() ? std::u16string() : data::textOf(rs->value(0, u"name"));
}

}  // namespace

bool isSqlite(const data::Connection& cnn) {
  return cnn.properties().dbmsName == u"SQLite";
}

void describeSqliteBlobs(std::vector<ColumnDescription>& columns) {
  for (ColumnDescription& c : columns) {
    data::FieldDescription& f = c.column;
    // Only columns the driver calls SQL_BINARY change; columns already LONGVARBINARY or of any
    // other type are left as they are.
    if (f.sqlType != SQL_BINARY) continue;
    f.sqlType = SQL_LONGVARBINARY;
    f.type = data::adoTypeOf(SQL_LONGVARBINARY, false).type;
    f.definedSize = kLongBinarySize;
    f.octetLength = kLongBinarySize;
    // The fixed flag is cleared and the long and may-defer flags set; every other attribute bit is
    // kept.
    f.attributes = (f.attributes & ~data::kAdFldFixed) | data::kAdFldLong | data::kAdFldMayDefer;
  }
}

void describeSqliteDecimals(std::vector<ColumnDescription>& columns) {
  for (ColumnDescription& c : columns) {
    data::FieldDescription& f = c.column;
    if (f.sqlType != SQL_VARCHAR && f.sqlType != SQL_WVARCHAR && f.sqlType != SQL_CHAR &&
        f.sqlType != SQL_WCHAR) {
      continue;
    }
    // Upper-cased so "decimal(12,2)" and "Numeric" match as well.
    const std::u16string type = toUpper(f.typeName);
    if (!type.starts_with(u"DECIMAL") && !type.starts_with(u"NUMERIC")) continue;
    // "DECIMAL(12,2)": its precision and scale; without them as many digits as a Decimal holds.
    std::int32_t precision = 28;
    std::int32_t scale = 0;
    const std::size_t open = type.find(u'(');
    if (open != std::u16string::npos) {
      // For "DECIMAL(12, 2)" this gives "12,2)" once the spaces go; from_chars reads 12, stops at
      // the comma, then reads 2 and stops at ")". A precision outside 1..38 keeps 28 and scale 0,
      // and a scale above the precision stays 0.
      std::string inside = toUtf8(type.substr(open + 1));
      std::erase(inside, ' ');
      const char* end = inside.data() + inside.size();
      std::int32_t p = 0;
      std::int32_t s = 0;
      const auto [afterP, errorP] = std::from_chars(inside.data(), end, p);
      if (errorP == std::errc() && p > 0 && p <= 38) {
        precision = p;
        if (afterP < end && *afterP == ',') {
          const auto [afterS, errorS] = std::from_chars(afterP + 1, end, s);
          if (errorS == std::errc() && s >= 0 && s <= precision) scale = s;
        }
      }
    }
    // The defined size and octet length are the fixed size the ADO type table gives SQL_DECIMAL,
    // not the declared digits.
    const data::AdoTypeInfo numeric = data::adoTypeOf(SQL_DECIMAL, false);
    f.sqlType = SQL_DECIMAL;
    f.type = numeric.type;
    f.definedSize = numeric.fixedSize;
    f.octetLength = numeric.fixedSize;
    f.precision = precision;
    f.scale = scale;
    f.attributes |= data::kAdFldFixed;
  }
}

Expected<> markRowidAlias(data::Connection& cnn, TableDescription& table) {
  const Expected<std::u16string> alias = rowidAlias(cnn, table.schema, table.name);
  if (!alias) return alias.failure();
  // A table without an alias is left unmarked and is not a failure.
  if (alias->empty()) return {};
  for (ColumnDescription& c : table.columns) {
    // Only the first column of the name is marked; duplicates are skipped, and the match is exact
    // in letter case.
    if (!c.duplicate && c.column.name == *alias) c.column.autoIncrement = true;
  }
  return {};
}

}  // namespace vantorel
