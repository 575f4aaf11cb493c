// PostgreSQL's catalogue read for every base table of the loaded schemas at once: one query for
// the columns (with their types, defaults and type names), one for the indexes and one for the
// values of enum columns.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "database/bulk_tables.hpp"
#include "database/pg_metadata.hpp"
#include "database/postgresql_fields.hpp"

namespace vantorel {

namespace {

// Partitioned tables are listed as tables, so they are read as such. The column's small facts
// come as one text, the values joined by "|" in this order: type oid, type modifier, NOT NULL,
// identity, generated, collation oid, the type's NOT NULL, the table's kind, whether it may be
// read and whether it has a key; numbers as their decimal digits, the one-letter codes as text,
// as each came as a column of its own. The driver hands over each value of a row on its own,
// so the fewer the values, the less its work a row. Every column but the default is of a type
// the driver states a small size for, so that all of them are bound and come a block of rows at
// a time (TextRows binds the columns before the first it cannot bind). The default, of any
// length, comes last and is read value by value.
constexpr std::u16string_view kColumnsQuery =
    u"SELECT n.nspname, c.relname, a.attname, t.typname, t.typcategory,"
    u" concat_ws('|', a.atttypid, a.atttypmod, a.attnotnull::int, a.attidentity,"
    u" a.attgenerated, a.attcollation, t.typnotnull::int, c.relkind,"
    u" pg_catalog.has_table_privilege(c.oid, 'SELECT')::int,"
    u" EXISTS (SELECT 1 FROM pg_catalog.pg_index k WHERE k.indrelid = c.oid AND k.indisprimary)"
    u"::int)::varchar(200) AS facts,"
    u" pg_catalog.pg_get_expr(d.adbin, d.adrelid) AS def"
    u" FROM pg_catalog.pg_class c"
    u" JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    u" JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid"
    u" JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
    u" LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum"
    u" WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped";

// The number of values the query's facts column joins.
constexpr std::size_t kColumnFacts = 10;

// Each index's columns in key order; an expression has no column name. An index over part of the
// rows (WHERE ...) is not plain: the driver's statistics call it unique, the table on its own
// is read with the catalogue's word on it.
constexpr std::u16string_view kIndexesQuery =
    u"SELECT n.nspname, c.relname, i.indexrelid::text, i.indisprimary::int, i.indisunique::int,"
    u" (i.indisvalid AND i.indnatts = i.indnkeyatts AND i.indexprs IS NULL"
    u" AND i.indpred IS NULL)::int AS plain,"
    u" a.attname, ic.relname"
    u" FROM pg_catalog.pg_index i"
    u" JOIN pg_catalog.pg_class c ON c.oid = i.indrelid"
    u" JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
    u" JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    u" CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, position)"
    u" LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum"
    u" WHERE c.relkind IN ('r', 'p')";

// The labels of every enum column, a row each.
constexpr std::u16string_view kEnumValuesQuery =
    u"SELECT n.nspname, c.relname, a.attname, e.enumlabel"
    u" FROM pg_catalog.pg_class c"
    u" JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    u" JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid";

// The query completed with the schemas as parameters and the order.
std::u16string inSchemas(std::u16string_view sql, std::size_t count, std::u16string_view order) {
  std::u16string text(sql);
  text += u" AND n.nspname IN (";
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? u"?" : u", ?";
  text += u") ORDER BY ";
  text += order;
  return text;
}

// Runs the query over the schemas in that order, handing visit each row's values as text.
template <std::size_t Columns, typename Visit>
Expected<> forEachRow(data::Connection& cnn, std::u16string_view sql,
                      const std::vector<std::u16string>& schemas, std::u16string_view order,
                      Visit&& visit) {
  data::Statement statement(cnn);
  if (Expected<> prepared = statement.prepare(inSchemas(sql, schemas.size(), order)); !prepared) {
    return prepared;
  }
  std::vector<Variant> values;
  values.reserve(schemas.size());
  for (const std::u16string& schema : schemas) values.emplace_back(schema);
  if (Expected<> bound = statement.bindParameters(values); !bound) return bound;
  if (Expected<> ran = statement.execute(); !ran) return ran;
  return forEachTextRow<Columns>(statement, std::forward<Visit>(visit));
}

// The default's kind as the driver tells auto-increment by it.
char16_t defaultKind(const std::u16string& def) {
  if (def.empty()) return u'n';
  return def.rfind(u"nextval(", 0) == 0 ? u's' : u'd';
}

Expected<> readColumns(data::Connection& cnn, const std::vector<std::u16string>& schemas,
                       BulkReading& reading) {
  std::array<std::u16string_view, kColumnFacts> fact;
  bool unread = false;
  // The rows come a table at a time: the table is looked up when the row's table changes.
  std::u16string schema, name;
  std::size_t at = 0;
  std::u16string facts;
  Expected<> read =
      forEachRow<7>(cnn, kColumnsQuery, schemas, u"c.oid, a.attnum", [&](auto& text) {
        if (!splitFacts(text[5], fact)) {
          unread = true;
          return;
        }
        if (reading.tables().empty() || text[0] != schema || text[1] != name) {
          BulkTable& found = reading.table(text[0], text[1]);
          at = static_cast<std::size_t>(&found - reading.tables().data());
          schema = text[0];
          name = text[1];
        }
        BulkTable& table = reading.tables()[at];
        BulkColumn column;
        column.name = std::move(text[2]);
        const std::u16string& def = text[6];
        // The column's facts but the last two, each followed by "|", then the default's kind and
        // whether the table has a key.
        facts.clear();
        for (std::size_t i = 0; i < 8; ++i) (facts += fact[i]) += u'|';
        facts += defaultKind(def);
        facts += fact[9];
        // Names the driver might read apart are described apart.
        if (!plainName(table.schema) || !plainName(table.name)) {
          facts += u"|" + table.schema + u"." + table.name;
        }
        if (!plainName(column.name)) facts += u"|" + column.name;
        column.signature = reading.signature(facts);
        column.columnDefault = postgreSqlDefault(def);
        column.facts = postgreSqlColumnFacts(text[3], fact[1], fact[4], fact[6]);
        column.pgTypeName = pgTypeName(std::move(text[3]), text[4]);
        table.readable = fact[8] == u"1";
        table.columns.push_back(std::move(column));
      });
  if (!read) return read;
  if (unread) return Failure{u"the catalogue's facts of a column could not be read"};
  return {};
}

Expected<> readIndexes(data::Connection& cnn, const std::vector<std::u16string>& schemas,
                       BulkReading& reading) {
  std::u16string index;
  std::vector<std::u16string> columns;
  BulkTable* table = nullptr;
  bool primary = false, unique = false;
  const auto finish = [&] {
    if (!table) return;
    if (primary) table->primaryKey.insert(table->primaryKey.end(), columns.begin(), columns.end());
    if (unique && columns.size() == 1) table->unique.push_back(columns.front());
  };
  Expected<> read =
      forEachRow<8>(cnn, kIndexesQuery, schemas, u"i.indexrelid, k.position", [&](auto& text) {
        if (text[2] != index) {
          finish();
          index = text[2];
          columns.clear();
          table = reading.find(text[0], text[1]);
          primary = text[3] == u"1";
          unique = text[4] == u"1";
        }
        if (!table) return;
        // The driver also takes an index named "<table>_pkey" for the key of a table that has no
        // key constraint; such a table is read as the driver reads it.
        if (text[5] != u"1" || (!primary && text[7] == text[1] + u"_pkey")) table->onItsOwn = true;
        columns.push_back(std::move(text[6]));
      });
  if (!read) return read;
  finish();
  return {};
}

// Gives each column of an enum type its labels, in their order.
Expected<> readEnumValues(data::Connection& cnn, const std::vector<std::u16string>& schemas,
                          BulkReading& reading) {
  std::u16string sql(kEnumValuesQuery);
  sql += kPgEnumLabelsJoin;
  sql += u" WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped";
  // Rows come column by column: the column is looked up when the row's column changes.
  std::array<std::u16string, 3> at;
  BulkColumn* column = nullptr;
  return forEachRow<4>(cnn, sql, schemas, u"c.oid, a.attnum, e.enumsortorder", [&](auto& text) {
    if (text[0] != at[0] || text[1] != at[1] || text[2] != at[2]) {
      at = {text[0], text[1], text[2]};
      column = nullptr;
      if (BulkTable* table = reading.find(text[0], text[1])) {
        for (BulkColumn& c : table->columns) {
          if (c.name == text[2]) column = &c;
        }
      }
    }
    if (column) column->pgEnumValues.push_back(std::move(text[3]));
  });
}

}  // namespace

Expected<> readPostgreSqlCatalogue(data::Connection& cnn,
                                   const std::vector<std::u16string>& schemas,
                                   BulkReading& reading) {
  if (Expected<> columns = readColumns(cnn, schemas, reading); !columns) return columns;
  if (Expected<> indexes = readIndexes(cnn, schemas, reading); !indexes) return indexes;
  return readEnumValues(cnn, schemas, reading);
}

}  // namespace vantorel
