/*
 * Works out a loaded Access view's TblKey, updatability and TblView from its stored query.
 * describeViewSql reduces the query to its first table, its first join and a join count. viewKeyOf
 * picks a key from that shape, a lookup of the loaded tables' keys, the view's own key and its
 * field names. SetupViewKey gathers those inputs, runs viewKeyOf and writes the view's properties
 * only when every key it read converted to text.
 */
#include "database/access_view_key.hpp"

#include <algorithm>
#include <string_view>

#include "database/connection_details.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace access = data::access;

namespace {

// Grouping, DISTINCT and TOP make Jet refuse updates through a query; DISTINCTROW does not.
bool readOnlySql(std::u16string_view sql) {
  // The trailing space keeps "SELECT DISTINCTROW" from matching "SELECT DISTINCT ", so such views
  // stay updatable; GROUP BY and UNION are matched anywhere in the text.
  return startsWithNoCase(sql, u"SELECT DISTINCT ") || startsWithNoCase(sql, u"SELECT TOP ") ||
         containsNoCase(sql, u"GROUP BY") || containsNoCase(sql, u"UNION");
}

// The key, sorted, when a field of the view bears exactly that name.
std::optional<std::u16string> exposedKey(const std::vector<std::u16string>& fieldNames,
                                         const std::u16string& key) {
  // std::find compares exactly, so a field whose name differs from the key only in case does not
  // expose it.
  if (std::find(fieldNames.begin(), fieldNames.end(), key) == fieldNames.end()) {
    return std::nullopt;
  }
  return toString(SortLines(Variant(key)));
}

// A join column is its table's key when both, bracket-quoted with their table, compare equal.
// Example: Customers.ID = Orders.CustomerID, with keyL "ID" and keyR "OrderID": the left is the
// key, so Orders is the many side and "OrderID" is chosen. Empty when neither join column is its
// table's key.
std::u16string chosenJoinKey(const ViewSqlShape& shape, const std::u16string& keyL,
                             const std::u16string& keyR) {
  const bool leftIsKey = QuoteBracketName(shape.LeftTable, keyL) ==
                         QuoteBracketName(shape.LeftTable, shape.LeftColumn);
  const bool rightIsKey = QuoteBracketName(shape.RightTable, keyR) ==
                          QuoteBracketName(shape.RightTable, shape.RightColumn);
  if (leftIsKey && rightIsKey) return keyL;
  if (shape.LeftColumn == keyL) return keyR;
  if (shape.RightColumn == keyR) return keyL;
  return {};
}

}  // namespace

ViewSqlShape describeViewSql(const access::AccessQuery& query) {
  ViewSqlShape shape;
  // A query reading no table keeps the default shape, whose Updatable is false, so viewKeyOf gives
  // no key.
  if (query.tables.empty()) return shape;
  shape.Updatable = !readOnlySql(query.sql);
  // Tables listed without a join condition are a cross join: each extra one counts as a join.
  shape.JoinCount =
      static_cast<std::int32_t>(std::max(query.joins.size(), query.tables.size() - 1));
  // Only the first table and the first join are kept. Example: three tables with one join count
  // max(1, 2) = 2 joins, which viewKeyOf then gives no key.
  shape.TableName = query.tables.front().name;
  if (!query.joins.empty()) {
    const access::QueryJoin& join = query.joins.front();
    shape.LeftTable = join.leftTable;
    shape.LeftColumn = join.leftColumn;
    shape.RightTable = join.rightTable;
    shape.RightColumn = join.rightColumn;
    shape.JoinType = access::joinTypeName(join.type);
  }
  return shape;
}

ViewKeyAnswer viewKeyOf(const ViewSqlShape& shape, const TableKeyLookup& tableKey,
                        const std::u16string& ownKey, const std::vector<std::u16string>& fieldNames) {
  ViewKeyAnswer answer;
  answer.updatable = shape.Updatable;
  // A read-only view leaves TblKey untouched.
  if (!shape.Updatable) return answer;
  if (shape.JoinCount == 0) {
    // Over one table, it is enough that a table of that name is loaded; the key offered is the
    // view's own TblKey, kept only when a field bears that name.
    if (tableKey(shape.TableName)) answer.key = exposedKey(fieldNames, ownKey);
    return answer;
  }
  // Two or more joins stay updatable but get no key.
  if (shape.JoinCount != 1) return answer;
  const std::u16string keyL = tableKey(shape.LeftTable).value_or(u"");
  const std::u16string keyR = tableKey(shape.RightTable).value_or(u"");
  // value_or makes a table that is not loaded and a table with an empty key alike refuse the join
  // key.
  if (keyL.empty() || keyR.empty() || shape.JoinType != u"INNER") return answer;
  const std::u16string key = chosenJoinKey(shape, keyL, keyR);
  if (key.empty()) return answer;
  answer.key = exposedKey(fieldNames, key);
  // TblView is set only when the chosen join key is also a field of the view.
  answer.joinKey = answer.key.has_value();
  return answer;
}

Expected<> SetupViewKey(AGPDatabase& database, AGPTable& view, const access::AccessQuery& query) {
  AGPTables& tables = database.tables();
  // The loop condition also checks unreadable, so after the first unconvertible key every later
  // lookup returns nothing.
  const auto count = static_cast<std::size_t>(tables.count());
  // The first key asked for that does not convert; the answer is then not used.
  std::optional<Failure> unreadable;
  // Of tables sharing a name exactly, the last one's key counts.
  const TableKeyLookup tableKey = [&](std::u16string_view name) {
    std::optional<std::u16string> key;
    for (std::size_t i = 0; i < count && !unreadable; ++i) {
      AGPTable& table = tables.at(i);
      if (table.tblName() != name) continue;
      Expected<std::u16string> read = tryToString(table.properties().setting(kTblKey));
      if (!read) {
        unreadable = std::move(read).failure();
        return std::optional<std::u16string>();
      }
      key = std::move(*read);
    }
    return key;
  };
  std::vector<std::u16string> fieldNames;
  AGPFields& fields = view.fields();
  for (std::size_t i = 0; i < static_cast<std::size_t>(fields.count()); ++i) {
    Expected<std::u16string> name = fields.at(i).tryFldName();
    if (!name) return std::move(name).failure();
    fieldNames.push_back(std::move(*name));
  }
  AGProperties& bag = view.properties();
  Expected<std::u16string> ownKey = tryToString(bag.setting(kTblKey));
  if (!ownKey) return std::move(ownKey).failure();
  const ViewKeyAnswer answer = viewKeyOf(describeViewSql(query), tableKey, *ownKey, fieldNames);
  // Checked after viewKeyOf because its answer may rest on a lookup cut short by that failure;
  // returning here writes none of the properties.
  if (unreadable) return *unreadable;
  bag.setting(kTblUpdatable) = Variant(answer.updatable);
  // No key leaves the view's existing TblKey in place.
  if (answer.key) bag.setting(kTblKey) = Variant(*answer.key);
  if (answer.joinKey) bag.setting(kTblView) = Variant(true);
  return {};
}

}  // namespace vantorel
