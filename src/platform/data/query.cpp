/*
 * Runs the engine's own small statements on a fresh Statement and gathers every row into a
 * QueryResult. run sends the text directly when nothing is bound; otherwise it prepares, binds and
 * executes, in that order. QueryResult then finds values by column name, ignoring case.
 */
#include "platform/data/query.hpp"

#include "platform/data/statement.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel::data {

namespace {

Expected<> run(Statement& statement, std::u16string_view sql,
               const std::vector<Variant>& parameters) {
  // With no parameters the text is sent once, with no prepare step.
  if (parameters.empty()) return statement.execDirect(sql);
  if (Expected<> prepared = statement.prepare(sql); !prepared) return prepared;
  if (Expected<> bound = statement.bindParameters(parameters); !bound) return bound;
  return statement.execute();
}

}  // namespace

std::size_t QueryResult::columnIndex(std::u16string_view name) const noexcept {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (equalsNoCase(columns[i], name)) return i;
  }
  // This is the wrapped value of -1, the largest size_t, which value treats as out of range just
  // like a row past the end.
  return static_cast<std::size_t>(-1);
}

const Variant& QueryResult::value(std::size_t row, std::u16string_view column) const {
  // A shared Empty is returned by reference, so a missing row or column needs no copy.
  static const Variant kEmpty;
  const std::size_t index = columnIndex(column);
  if (row >= rows.size() || index >= rows[row].size()) return kEmpty;
  return rows[row][index];
}

Expected<QueryResult> runQuery(Connection& connection, std::u16string_view sql,
                               const std::vector<Variant>& parameters) {
  Statement statement(connection);
  if (Expected<> ran = run(statement, sql, parameters); !ran) return std::move(ran).failure();
  const Expected<std::span<const ColumnInfo>> columns = statement.columns();
  if (!columns) return columns.failure();
  QueryResult result;
  for (const ColumnInfo& column : *columns) result.columns.push_back(column.name);
  // A statement with no result columns has nothing to fetch.
  if (result.columns.empty()) return result;
  for (;;) {
    std::vector<Variant> row;
    const Expected<bool> fetched = statement.fetchRow(row);
    if (!fetched) return fetched.failure();
    if (!*fetched) return result;
    result.rows.push_back(std::move(row));
  }
}

Expected<> execute(Connection& connection, std::u16string_view sql,
                   const std::vector<Variant>& parameters) {
  Statement statement(connection);
  return run(statement, sql, parameters);
}

}  // namespace vantorel::data
