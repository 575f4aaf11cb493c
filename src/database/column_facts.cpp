/*
 * Collects catalogue facts that the driver's column description lacks, and lays them over a
 * ColumnDescription. readColumnFacts runs one query for the table, chosen by DBMS kind. It turns
 * each row into ColumnFacts through postgreSqlColumnFacts or mySqlColumnFacts, keyed by column
 * name. applyColumnFacts then only raises flags, sets a size, drops a default or clears
 * uniqueIndex, so facts left unset change nothing.
 */
#include "database/column_facts.hpp"

#include <charconv>

#include "database/mysql_fields.hpp"
#include "database/postgresql_fields.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/data/query.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// Takes tables, partitioned tables and views, without system columns (attnum 0 or below) or
// dropped ones. Every value is cast to text so that each one reads through textOf. partial_only is
// 1 when a unique index has the column as its single key column and a WHERE predicate, and no
// unique index without a predicate covers it.
constexpr std::u16string_view kPostgreSqlFactsQuery =
    u"SELECT a.attname, t.typname, a.atttypmod::text, a.attgenerated::text,"
    u" t.typnotnull::int::text,"
    u" (EXISTS (SELECT 1 FROM pg_catalog.pg_index x WHERE x.indrelid = c.oid AND x.indisunique"
    u" AND x.indnkeyatts = 1 AND x.indkey[0] = a.attnum AND x.indpred IS NOT NULL)"
    u" AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_index x WHERE x.indrelid = c.oid"
    u" AND x.indisunique AND x.indnkeyatts = 1 AND x.indkey[0] = a.attnum"
    u" AND x.indpred IS NULL))::int::text AS partial_only"
    u" FROM pg_catalog.pg_attribute a"
    u" JOIN pg_catalog.pg_class c ON a.attrelid = c.oid"
    u" JOIN pg_catalog.pg_namespace n ON c.relnamespace = n.oid"
    u" JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
    u" WHERE c.relkind IN ('r', 'p', 'v') AND c.relname = ? AND a.attnum > 0"
    u" AND NOT a.attisdropped";

std::u16string text(const data::QueryResult& rs, std::size_t row, std::u16string_view column) {
  return data::textOf(rs.value(row, column));
}

}  // namespace

ColumnFacts postgreSqlColumnFacts(std::u16string_view typeName, std::u16string_view typmod,
                                  std::u16string_view generated, std::u16string_view typeNotNull) {
  ColumnFacts facts;
  if (typeName == u"bit" || typeName == u"varbit") {
    // bit(n) and bit varying(n) keep n as their modifier; an unbounded varbit has -1.
    const std::string digits = toUtf8(typmod);
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // "8" gives length 8. "-1" (unbounded varbit) fails n > 0. Trailing characters fail the end
    // check. In each failing case length stays unset and the driver's size is kept.
    if (error == std::errc() && end == digits.data() + digits.size() && n > 0) facts.length = n;
  }
  // Any non-empty attgenerated text marks the column as generated.
  facts.generated = !generated.empty();
  // typnotnull goes through int to text, so it is "1" or "0".
  facts.notNull = typeNotNull == u"1";
  return facts;
}

ColumnFacts mySqlColumnFacts(std::u16string_view nullable, std::u16string_view extra) {
  ColumnFacts facts;
  // An AUTO_INCREMENT key stays as the driver gives it, nullable: the server numbers it.
  facts.notNull = nullable == u"NO" && !containsNoCase(extra, u"auto_increment");
  // The match is by substring, so Extra values such as "VIRTUAL GENERATED" or "STORED GENERATED"
  // set it.
  facts.generated = containsNoCase(extra, u"GENERATED");
  return facts;
}

void applyColumnFacts(ColumnDescription& column, const ColumnFacts& facts) {
  if (facts.length) column.column.definedSize = *facts.length;
  if (facts.generated) {
    column.generated = true;
    // PostgreSQL keeps the expression where a default would be.
    column.columnDefault.reset();
  }
  if (facts.notNull) column.required = true;
  if (facts.partialUniqueOnly) column.uniqueIndex = false;
}

Expected<std::map<std::u16string, ColumnFacts>> readColumnFacts(data::Connection& cnn,
                                                                const TableDescription& table,
                                                                std::int16_t dbmsKind) {
  std::map<std::u16string, ColumnFacts> facts;
  if (dbmsKind == kDbmsPostgreSql) {
    const Expected<data::QueryResult> read =
        queryPgTableColumns(cnn, std::u16string(kPostgreSqlFactsQuery), table.schema, table.name);
    if (!read) return read.failure();
    const data::QueryResult& rs = *read;
    for (std::size_t row = 0; row < rs.rows.size(); ++row) {
      ColumnFacts f =
          postgreSqlColumnFacts(text(rs, row, u"typname"), text(rs, row, u"atttypmod"),
                                text(rs, row, u"attgenerated"), text(rs, row, u"typnotnull"));
      // postgreSqlColumnFacts does not take this value, so it is set here, after that call.
      f.partialUniqueOnly = text(rs, row, u"partial_only") == u"1";
      facts[text(rs, row, u"attname")] = f;
    }
  } else if (dbmsKind == kDbmsMySql) {
    // MariaDB and MySQL read SHOW FIELDS output, whose Null and Extra columns feed
    // mySqlColumnFacts.
    const Expected<data::QueryResult> read =
        data::runQuery(cnn, showFieldsQuery(cnn, table.schema, table.name));
    if (!read) return read.failure();
    const data::QueryResult& rs = *read;
    for (std::size_t row = 0; row < rs.rows.size(); ++row) {
      facts[text(rs, row, u"Field")] =
          mySqlColumnFacts(text(rs, row, u"Null"), text(rs, row, u"Extra"));
    }
  }
  // Any other DBMS kind gives an empty map and no failure.
  return facts;
}

}  // namespace vantorel
