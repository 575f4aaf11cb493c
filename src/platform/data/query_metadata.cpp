/*
 * Describes a query's result columns without reading its rows. isQueryText admits only texts that
 * begin with SELECT or WITH once leading blanks, comments and parentheses are skipped.
 * describeQuery prepares the text inside a ReadOnlyTransaction; if preparing reports no columns,
 * it runs the text wrapped as an empty derived table. describeResult turns each column's ODBC
 * descriptors into a FieldDescription with its ADO type and attribute bits.
 */
#include "platform/data/query_metadata.hpp"

#include <algorithm>
#include <limits>

#include "platform/data/data_error.hpp"
#include "platform/data/read_only_transaction.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::data {

namespace {

// Negative values become 0 and values above INT32_MAX are capped; for example, 5000000000 becomes
// 2147483647.
std::int32_t clampSize(SQLLEN size) {
  if (size < 0) return 0;
  return static_cast<std::int32_t>(
      std::min<SQLLEN>(size, std::numeric_limits<std::int32_t>::max()));
}

bool isDateOrTime(AdoType type) {
  return type == AdoType::DBDate || type == AdoType::DBTime || type == AdoType::DBTimeStamp;
}

// Skips blanks, "--" and "/* */" comments and opening parentheses.
std::size_t skipLead(std::u16string_view sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    // Opening parentheses are skipped too, so "((SELECT 1))" still counts as a query.
    if (isBlank(sql[i]) || sql[i] == u'(') {
      ++i;
    } else if (sql.substr(i, 2) == u"--") {
      // An unterminated line or block comment consumes the rest of the text, which leaves nothing
      // to match.
      const std::size_t end = sql.find(u'\n', i);
      i = end == std::u16string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == u"/*") {
      const std::size_t end = sql.find(u"*/", i + 2);
      i = end == std::u16string_view::npos ? sql.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

bool startsWithWord(std::u16string_view text, std::u16string_view word) {
  if (!startsWithNoCase(text, word)) return false;
  if (text.size() == word.size()) return true;
  const char16_t next = text[word.size()];
  // The word must end at a character that cannot extend it, so "SELECTED" and "WITH_X" do not
  // match; only ASCII letters, digits and underscore extend a word.
  return !(next == u'_' || (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') ||
           (next >= u'A' && next <= u'Z'));
}

}  // namespace

bool isQueryText(std::u16string_view sql) {
  const std::u16string_view rest = sql.substr(skipLead(sql));
  return startsWithWord(rest, u"SELECT") || startsWithWord(rest, u"WITH");
}

Expected<std::vector<FieldDescription>> describeResult(Statement& statement) {
  const Expected<std::span<const ColumnInfo>> described = statement.columns();
  if (!described) return described.failure();
  const std::span<const ColumnInfo> columns = *described;
  std::vector<FieldDescription> fields;
  fields.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnInfo& column = columns[i];
    // ODBC numbers column attributes from 1.
    const auto n = static_cast<SQLUSMALLINT>(i + 1);
    FieldDescription f;
    f.name = column.name;
    f.sqlType = column.sqlType;
    f.typeName = statement.textAttribute(n, SQL_DESC_TYPE_NAME);
    f.isUnsigned = statement.numericAttribute(n, SQL_DESC_UNSIGNED) == SQL_TRUE;
    f.autoIncrement = statement.numericAttribute(n, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    const SQLLEN updatable = statement.numericAttribute(n, SQL_DESC_UPDATABLE);
    const AdoTypeInfo ado = adoTypeOf(column.sqlType, f.isUnsigned);
    f.type = ado.type;
    // Fixed-size ADO types report their own byte size; other types take the driver's column size,
    // for example 50 for a VARCHAR(50).
    f.definedSize =
        ado.fixedSize > 0 ? ado.fixedSize : clampSize(static_cast<SQLLEN>(column.columnSize));
    f.octetLength = clampSize(statement.numericAttribute(n, SQL_DESC_OCTET_LENGTH));
    // Precision is set only for numbers, dates and times; every other type keeps the default of
    // 255.
    if (ado.isNumeric || isDateOrTime(ado.type))
      f.precision = clampSize(static_cast<SQLLEN>(column.columnSize));
    f.scale = std::max<std::int32_t>(column.decimalDigits, 0);
    f.nullable = column.nullable != SQL_NO_NULLS;
    // The field is updatable only when the driver reports SQL_ATTR_WRITE; read-only and unknown
    // both count as not updatable.
    f.updatable = updatable == SQL_ATTR_WRITE;
    f.attributes = adoAttributes(ado, column.nullable, updatable);
    f.baseCatalog = statement.textAttribute(n, SQL_DESC_CATALOG_NAME);
    f.baseSchema = statement.textAttribute(n, SQL_DESC_SCHEMA_NAME);
    f.baseTable = statement.textAttribute(n, SQL_DESC_BASE_TABLE_NAME);
    f.baseColumn = statement.textAttribute(n, SQL_DESC_BASE_COLUMN_NAME);
    fields.push_back(std::move(f));
  }
  return fields;
}

Expected<std::vector<FieldDescription>> describeQuery(Connection& connection,
                                                      std::u16string_view sql) {
  // Any other text is refused before a transaction is opened, so nothing is sent to the server.
  if (!isQueryText(sql)) {
    return dataFailure({}, u"Only a SELECT or WITH query can describe its columns.");
  }
  // A driver may run a statement to describe it; whatever runs here can change nothing.
  Expected<ReadOnlyTransaction> transaction = ReadOnlyTransaction::begin(connection);
  if (!transaction) return std::move(transaction).failure();
  Statement statement(connection);
  if (Expected<> prepared = statement.prepare(sql); !prepared) {
    return std::move(prepared).failure();
  }
  const Expected<SQLSMALLINT> count = statement.columnCount();
  if (!count) return count.failure();
  // A driver that describes columns at prepare time is answered without executing anything.
  if (*count > 0) return describeResult(statement);
  // Where preparing tells no columns, the text runs only as a derived table that gives no row:
  // no server takes a statement that changes data there, and nothing can follow its end.
  Statement probe(connection);
  if (Expected<> prepared =
          probe.prepare(u"SELECT * FROM (\n" + std::u16string(sql) + u"\n) q WHERE 1 = 0");
      !prepared) {
    return std::move(prepared).failure();
  }
  if (Expected<> ran = probe.execute(); !ran) return std::move(ran).failure();
  Expected<std::vector<FieldDescription>> fields = describeResult(probe);
  // The cursor is closed here; the read-only transaction rolls back when it leaves scope at the
  // return.
  probe.closeCursor();
  return fields;
}

}  // namespace vantorel::data
