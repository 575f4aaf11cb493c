#include "database/column_defaults.hpp"

#include <vector>

#include "database/postgresql_fields.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

// BINARY: the information schema compares names ignoring case, and "Twin" is not "twin".
constexpr std::u16string_view kMySqlDefaultsQuery =
    u"SELECT COLUMN_NAME, COLUMN_DEFAULT FROM information_schema.COLUMNS"
    u" WHERE TABLE_SCHEMA = COALESCE(NULLIF(?, ''), DATABASE()) AND BINARY TABLE_NAME = ?"
    u" AND COLUMN_DEFAULT IS NOT NULL";

// hidden: 2 a VIRTUAL generated column, 3 a STORED one. A table of an attached database names
// its schema as the pragma's second argument.
std::u16string sqliteColumnsQuery(bool withSchema) {
  return std::u16string(u"SELECT name, dflt_value, hidden FROM pragma_table_xinfo") +
         (withSchema ? u"(?, ?)" : u"(?)");
}

}  // namespace

std::optional<std::u16string> sqlColumnDefault(std::u16string_view def) {
  std::u16string_view d = trimBlanks(def);
  while (parenthesised(d)) d = trimBlanks(d.substr(1, d.size() - 2));
  // Runs after the parentheses come off, so "(NULL)" also means no default.
  if (d.empty() || equalsNoCase(d, u"NULL")) return std::nullopt;
  // Unquoted text such as 0 or CURRENT_TIMESTAMP is returned as written, without its outer
  // parentheses.
  if (!quotedLiteral(d)) return std::u16string(d);
  // "'it''s'" loses its outer quotes and its doubled quote becomes one, giving it's.
  std::u16string value = replaceAll(d.substr(1, d.size() - 2), u"''", u"'");
  if (value.empty()) return std::nullopt;
  return value;
}

Expected<std::map<std::u16string, std::u16string>> readMySqlDefaults(data::Connection& cnn,
                                                                     std::u16string_view schema,
                                                                     std::u16string_view table) {
  const Expected<data::QueryResult> read = data::runQuery(
      cnn, kMySqlDefaultsQuery, {Variant(std::u16string(schema)), Variant(std::u16string(table))});
  if (!read) return read.failure();
  std::map<std::u16string, std::u16string> defaults;
  // The query drops NULL defaults, but a quoted empty literal still reaches here and yields
  // nothing, so its column is left out of the map.
  for (std::size_t row = 0; row < read->rows.size(); ++row) {
    if (std::optional<std::u16string> value =
            sqlColumnDefault(data::textOf(read->value(row, u"COLUMN_DEFAULT")))) {
      defaults[data::textOf(read->value(row, u"COLUMN_NAME"))] = std::move(*value);
    }
  }
  return defaults;
}

Expected<std::map<std::u16string, SqliteColumn>> readSqliteColumns(data::Connection& cnn,
                                                                   std::u16string_view schema,
                                                                   std::u16string_view table) {
  std::vector<Variant> parameters{Variant(std::u16string(table))};
  if (!schema.empty()) parameters.emplace_back(std::u16string(schema));
  const Expected<data::QueryResult> read =
      data::runQuery(cnn, sqliteColumnsQuery(!schema.empty()), parameters);
  if (!read) return read.failure();
  std::map<std::u16string, SqliteColumn> columns;
  for (std::size_t row = 0; row < read->rows.size(); ++row) {
    // operator[] makes an entry for every column, so columns with no default are present too, with
    // an empty columnDefault.
    SqliteColumn& column = columns[data::textOf(read->value(row, u"name"))];
    column.columnDefault = sqlColumnDefault(data::textOf(read->value(row, u"dflt_value")));
    const std::u16string hidden = data::textOf(read->value(row, u"hidden"));
    // Any other hidden value, such as 0, leaves the column not generated.
    column.generated = hidden == u"2" || hidden == u"3";
  }
  return columns;
}

}  // namespace vantorel
