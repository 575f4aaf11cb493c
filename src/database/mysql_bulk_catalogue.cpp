// The information schema of MariaDB or MySQL read for every base table of the connection's
// database at once: one query for the columns, one for the indexes, and a few that ask whether
// the user may read the tables.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "database/bulk_tables.hpp"
#include "database/column_defaults.hpp"
#include "database/load_steps.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/query.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// Every table of the database but the catalogue's views, which are read one by one: left out
// by name, a test of the name alone that the server makes before it opens a view (asking it
// for the tables' types instead costs it a look at every table). Invisible columns are left
// out of SELECT *; a table with one is read on its own. The column's small facts come as one
// text, joined by "|" in this order: key, nullable, extra, character set, collation (those two
// empty where none) and whether it has no default: the driver hands over each value of a row on
// its own, so the fewer the values, the less its work a row.
constexpr std::u16string_view kColumnsQuery =
    u"SELECT c.TABLE_NAME, c.COLUMN_NAME,"
    u" CONCAT_WS('|', c.COLUMN_KEY, c.IS_NULLABLE, c.EXTRA, IFNULL(c.CHARACTER_SET_NAME, ''),"
    u" IFNULL(c.COLLATION_NAME, ''), c.COLUMN_DEFAULT IS NULL) AS FACTS,"
    u" c.COLUMN_TYPE, c.COLUMN_DEFAULT"
    u" FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE()";
constexpr std::u16string_view kColumnsOrder = u" ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION";

constexpr std::u16string_view kIndexesQuery =
    u"SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME"
    u" FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
    u" ORDER BY BINARY TABLE_NAME, BINARY INDEX_NAME, SEQ_IN_INDEX";

// Tables asked about in one statement whether the user may read them.
constexpr std::size_t kTablesPerReadCheck = 100;

// The name as a literal of its bytes, compared exactly (the information schema ignores case)
// and in no need of escapes.
std::u16string exactNameLiteral(const std::u16string& name) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string literal = u"X'";
  for (const char byte : toUtf8(name)) {
    const auto b = static_cast<unsigned char>(byte);
    literal += kDigits[b >> 4];
    literal += kDigits[b & 0xF];
  }
  return literal += u'\'';
}

std::u16string columnsQuery(const std::vector<std::u16string>& views) {
  std::u16string sql(kColumnsQuery);
  if (!views.empty()) {
    sql += u" AND BINARY c.TABLE_NAME NOT IN (";
    for (std::size_t i = 0; i < views.size(); ++i) {
      if (i > 0) sql += u", ";
      sql += exactNameLiteral(views[i]);
    }
    sql += u')';
  }
  return sql += kColumnsOrder;
}

Expected<> readColumns(data::Connection& cnn, const std::vector<std::u16string>& views,
                       BulkReading& reading) {
  data::Statement statement(cnn);
  if (Expected<> ran = statement.execDirect(columnsQuery(views)); !ran) return ran;
  // The rows come a table at a time: each table's columns are gathered apart and handed over
  // whole, one allocation of the right size a table instead of a vector grown column by column.
  std::u16string tableName;
  bool plainTable = true, invisible = false;
  std::vector<BulkColumn> columns;
  const auto handOver = [&] {
    if (columns.empty()) return;
    BulkTable& table = reading.table(u"", tableName);
    if (invisible) table.onItsOwn = true;
    // A table whose rows the server's case-blind order interleaved with another's gets more.
    table.columns.insert(table.columns.end(), std::make_move_iterator(columns.begin()),
                         std::make_move_iterator(columns.end()));
    columns.clear();
  };
  // The query's columns by name; the type and the default, of unbounded length, come last.
  enum : std::size_t { kTable, kColumn, kFacts, kType, kDefault };
  // The values the facts column joins, in their order.
  enum : std::size_t { kKey, kNullable, kExtra, kCharset, kCollation, kNoDefault, kFactCount };
  std::u16string facts;
  std::array<std::u16string_view, kFactCount> fact;
  bool unread = false;
  Expected<> read = forEachTextRow<5>(statement, [&](auto& text) {
    if (!splitFacts(text[kFacts], fact)) {
      unread = true;
      return;
    }
    if (columns.empty() || text[kTable] != tableName) {
      handOver();
      tableName = text[kTable];
      plainTable = plainName(tableName);
      invisible = false;
    }
    if (fact[kExtra].find(u"INVISIBLE") != std::u16string::npos) invisible = true;
    BulkColumn& column = columns.emplace_back();
    column.name = std::move(text[kColumn]);
    // The type, then each small fact, each followed by "|".
    facts = text[kType];
    facts += u'|';
    facts += text[kFacts];
    facts += u'|';
    if (!plainTable) (facts += tableName) += u'|';
    if (!plainName(column.name)) facts += column.name;
    column.signature = reading.signature(facts);
    column.columnDefault = sqlColumnDefault(text[kDefault]);
    column.facts = mySqlColumnFacts(fact[kNullable], fact[kExtra]);
    column.mysql = mySqlColumnType(std::move(text[kType]), std::u16string(fact[kKey]));
  });
  if (!read) return read;
  if (unread) return Failure{u"the catalogue's facts of a column could not be read"};
  handOver();
  return {};
}

// Names compare exactly, and sort so: the information schema compares them ignoring case.
Expected<> readIndexes(data::Connection& cnn, BulkReading& reading) {
  data::Statement statement(cnn);
  if (Expected<> ran = statement.execDirect(kIndexesQuery); !ran) return ran;
  std::u16string tableName, index;
  std::vector<std::u16string> columns;
  BulkTable* table = nullptr;
  bool unique = false;
  const auto finish = [&] {
    if (!table) return;
    if (index == u"PRIMARY") table->primaryKey = columns;
    if (unique && columns.size() == 1) table->unique.push_back(columns.front());
  };
  Expected<> read = forEachTextRow<4>(statement, [&](auto& text) {
    if (text[0] != tableName || text[1] != index) {
      finish();
      tableName = text[0];
      index = text[1];
      columns.clear();
      table = reading.find(u"", tableName);
      unique = text[2] == u"0";
    }
    // MySQL names no column for an index part over an expression: read as the driver reads it.
    if (table && text[3].empty()) table->onItsOwn = true;
    columns.push_back(std::move(text[3]));
  });
  if (!read) return read;
  finish();
  return {};
}

// Asks in one statement that reads nothing whether the user may read every column of each
// table, as a probe needs to. A refused group is halved until the tables refused are found:
// those alone are left to be read on their own. A lost connection is the failure.
Expected<> checkReadable(data::Connection& cnn, const std::vector<BulkTable*>& tables,
                         std::size_t first, std::size_t end) {
  std::u16string sql;
  for (std::size_t i = first; i < end; ++i) {
    if (i > first) sql += u" UNION ALL ";
    sql += u"SELECT 1 FROM (SELECT * FROM " + cnn.quoteName(tables[i]->name) + u" WHERE 0=1) q";
  }
  const Expected<bool> read = attemptStep([&] { return data::execute(cnn, sql); });
  if (!read) return read.failure();
  if (*read) return {};
  if (end - first == 1) {
    tables[first]->readable = false;
    return {};
  }
  const std::size_t middle = first + (end - first) / 2;
  if (Expected<> half = checkReadable(cnn, tables, first, middle); !half) return half;
  return checkReadable(cnn, tables, middle, end);
}

// Whether the user may read every table of the connection's database through a grant of
// SELECT on all databases or on this one, which no table-level REVOKE can narrow on MariaDB.
// Then the probes, which make the server open every table, have nothing to find. The grantee
// is spelt as the information schema spells it; a role's grant, a grant by pattern, MySQL
// (whose partial revokes can narrow a global grant) and a failing query all answer false,
// and the probes run. A lost connection is the failure.
Expected<bool> mayReadEveryTable(data::Connection& cnn) {
  static constexpr std::u16string_view kSql =
      u"SELECT COUNT(*) FROM (SELECT CONCAT('''', SUBSTRING(u, 1, LENGTH(u) -"
      u" LENGTH(SUBSTRING_INDEX(u, '@', -1)) - 1), '''@''', SUBSTRING_INDEX(u, '@', -1), '''')"
      u" AS grantee FROM (SELECT CURRENT_USER() AS u) cu) me"
      u" WHERE VERSION() LIKE '%MariaDB%' AND (EXISTS (SELECT 1 FROM"
      u" information_schema.USER_PRIVILEGES p WHERE p.GRANTEE = me.grantee"
      u" AND p.PRIVILEGE_TYPE = 'SELECT') OR EXISTS (SELECT 1 FROM"
      u" information_schema.SCHEMA_PRIVILEGES p WHERE p.GRANTEE = me.grantee"
      u" AND p.PRIVILEGE_TYPE = 'SELECT' AND p.TABLE_SCHEMA = DATABASE()))";
  bool granted = false;
  const Expected<bool> read = attemptStep([&]() -> Expected<> {
    const Expected<data::QueryResult> result = data::runQuery(cnn, kSql);
    if (!result) return result.failure();
    granted =
        !result->rows.empty() && !result->rows[0].empty() && toString(result->rows[0][0]) == u"1";
    return {};
  });
  if (!read) return read.failure();
  return granted;
}

Expected<> checkReadable(data::Connection& cnn, BulkReading& reading) {
  const Expected<bool> everyTable = mayReadEveryTable(cnn);
  if (!everyTable) return everyTable.failure();
  if (*everyTable) return {};
  std::vector<BulkTable*> tables;
  for (BulkTable& table : reading.tables()) {
    if (!table.onItsOwn) tables.push_back(&table);
  }
  for (std::size_t first = 0; first < tables.size(); first += kTablesPerReadCheck) {
    Expected<> checked =
        checkReadable(cnn, tables, first, std::min(tables.size(), first + kTablesPerReadCheck));
    if (!checked) return checked;
  }
  return {};
}

}  // namespace

Expected<> readMySqlCatalogue(data::Connection& cnn, const std::vector<std::u16string>& views,
                              BulkReading& reading) {
  if (Expected<> columns = readColumns(cnn, views, reading); !columns) return columns;
  if (Expected<> indexes = readIndexes(cnn, reading); !indexes) return indexes;
  return checkReadable(cnn, reading);
}

}  // namespace vantorel
