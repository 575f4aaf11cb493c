/*
 * Describes the result columns of a custom view's SELECT over an Access file without running the
 * query. describeAccessQuery checks and analyses the SQL, then an AccessQueryDescriber walks the
 * analysed FROM items and SELECT list. Each base FROM item is looked up among the file's tables
 * first and then among its stored select queries, and each lookup is cached under a
 * case-insensitive name. Each SELECT item becomes one or more copied columns, tagged with the FROM
 * name they came through. Faults of the query are unnumbered refusals with a position, while the
 * file's own read failures pass through unchanged.
 */
#include "database/access_custom_view.hpp"

#include <memory>
#include <unordered_map>

#include "database/custom_sql_analyzer.hpp"
#include "database/custom_sql_statement.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/data/access_query_columns.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace access = data::access;

namespace {

// A table or stored select query of the file, in the file's spelling.
struct FileObject {
  std::u16string name;
  std::vector<access::AccessColumn> columns;
};

class AccessQueryDescriber {
 public:
  AccessQueryDescriber(access::AccessFile& file, std::u16string_view sql)
      : file_(file), sql_(sql) {}

  // Every base FROM item is resolved before any column, so a table the file lacks is reported even
  // when a column fault comes earlier in the SELECT list.
  Expected<AccessQueryColumns> describe(const CustomSqlAnalyzer& analyzer) {
    for (const TableSource& source : analyzer.tables()) {
      if (!source.base) continue;
      if (Expected<const FileObject*> object = objectOf(source); !object) {
        return std::move(object).failure();
      }
    }
    std::vector<access::ReachedColumn> out;
    int unnamed = 0;
    for (const CustomSqlColumn& item : analyzer.columns()) {
      Expected<> added;
      if (item.star) {
        added = addStar(analyzer, item, out);
      } else if (!item.expression) {
        added = addColumn(analyzer, item, out);
      } else {
        // Only unaliased expressions advance the counter: for SELECT a+1, b*2 AS x, c+3 the names
        // are Expr1000, x and Expr1001.
        access::AccessColumn c;
        c.daoType = access::kDaoMemo;
        c.attributes = access::kDaoVariableField;
        // DAO names an unnamed expression Expr1000, Expr1001, ...
        c.name = item.alias ? item.name : u"Expr" + toU16(1000 + unnamed++);
        // Expressions carry an empty FROM name, as aliased columns do in addColumn.
        out.push_back({u"", std::move(c)});
      }
      if (!added) return std::move(added).failure();
    }
    // Reached only when the SELECT list yields nothing, for example a star over a FROM item whose
    // object has no columns; position 0 points at no single item.
    if (out.empty()) return refusal(u"has no column to describe", 0);
    return access::namedOutputs(std::move(out));
  }

 private:
  // The Failure is built from text alone, so it has no number and isAccessFileFailure is false for
  // it.
  Failure refusal(std::u16string_view what, std::size_t position) const {
    return Failure{customQueryProblem(what, sql_, position)};
  }

  // The file's table or stored select query the source names; what the file cannot read is the
  // file's failure.
  Expected<const FileObject*> objectOf(const TableSource& source) {
    // Only the last part names the object; a name written in more than one part is refused just
    // below.
    const std::u16string& name = source.parts.back();
    if (source.parts.size() > 1) {
      return refusal(u"names " + source.text + u", which is not a table of the file",
                     source.position);
    }
    // The cache is keyed case-insensitively by the name as written, so Orders and ORDERS share one
    // read of the file.
    if (const auto known = objects_.find(name); known != objects_.end()) {
      return known->second.get();
    }
    auto object = std::make_unique<FileObject>();
    for (const std::u16string& table : file_.tableNames()) {
      if (!equalsNoCase(table, name)) continue;
      object->name = table;
      // A read failure is returned as the file's own, with its number, and nothing is cached, so a
      // later lookup reads the file again.
      Expected<access::AccessTable> read = file_.readTable(table);
      if (!read) return std::move(read).failure();
      object->columns = std::move(read->columns);
    }
    // Tables are searched first, so a table hides a stored query of the same name; only queries
    // that are views qualify.
    if (object->name.empty()) {
      for (const access::QueryInfo& query : file_.queries()) {
        if (!query.isView() || !equalsNoCase(query.name, name)) continue;
        object->name = query.name;
        Expected<access::AccessQuery> read = file_.readQuery(query.name);
        if (!read) return std::move(read).failure();
        object->columns = std::move(read->columns);
      }
    }
    if (object->name.empty()) {
      return refusal(u"names " + source.text + u", which is no table or select query of the file",
                     source.position);
    }
    // The map owns each object, so the returned pointer stays valid for as long as this describer
    // lives.
    return objects_.emplace(name, std::move(object)).first->second.get();
  }

  // The FROM item a qualifier names: by its alias, else by its table's name.
  static const TableSource* sourceNamed(const CustomSqlAnalyzer& analyzer,
                                        const std::u16string& qualifier) {
    // Aliases are tried over all items before any table name: with FROM A AS B, B the qualifier B
    // means the first item.
    for (const TableSource& source : analyzer.tables()) {
      if (equalsNoCase(source.alias, qualifier)) return &source;
    }
    for (const TableSource& source : analyzer.tables()) {
      if (!source.parts.empty() && equalsNoCase(source.parts.back(), qualifier)) return &source;
    }
    return nullptr;
  }

  Expected<const FileObject*> baseOf(const TableSource* source, const CustomSqlColumn& item) {
    if (!source) {
      return refusal(u"names " + item.qualifier + u", which its FROM clause does not hold",
                     item.position);
    }
    // A subquery's columns are known only by running it, so any item reached through one is
    // refused.
    if (!source->base) {
      return refusal(
          u"takes a column from a subquery, which cannot be described without running it",
          item.position);
    }
    return objectOf(*source);
  }

  static std::u16string throughName(const TableSource& source) {
    return source.alias.empty() ? source.parts.back() : source.alias;
  }

  static void addAll(const FileObject& object, const std::u16string& through,
                     std::vector<access::ReachedColumn>& out) {
    // Each column is copied, so the cached object keeps its own values; sourceTable and
    // sourceField take the file's spelling.
    for (access::AccessColumn c : object.columns) {
      c.sourceTable = object.name;
      c.sourceField = c.name;
      out.push_back({through, std::move(c)});
    }
  }

  Expected<> addStar(const CustomSqlAnalyzer& analyzer, const CustomSqlColumn& item,
                     std::vector<access::ReachedColumn>& out) {
    if (!item.qualifier.empty()) {
      const TableSource* source = sourceNamed(analyzer, item.qualifier);
      const Expected<const FileObject*> object = baseOf(source, item);
      if (!object) return object.failure();
      addAll(**object, throughName(*source), out);
      return {};
    }
    // An unqualified * expands every FROM item in order and fails at the first subquery among
    // them.
    if (analyzer.tables().empty()) return refusal(u"has a * without a FROM clause", item.position);
    for (const TableSource& source : analyzer.tables()) {
      const Expected<const FileObject*> object = baseOf(&source, item);
      if (!object) return object.failure();
      addAll(**object, throughName(source), out);
    }
    return {};
  }

  static const access::AccessColumn* columnOf(const FileObject& object,
                                              const std::u16string& name) {
    for (const access::AccessColumn& c : object.columns) {
      if (equalsNoCase(c.name, name)) return &c;
    }
    return nullptr;
  }

  // The one FROM item whose table has the column written without a table.
  Expected<const TableSource*> ownerOf(const CustomSqlAnalyzer& analyzer,
                                       const CustomSqlColumn& item, const std::u16string& field) {
    // Over one table the column is that table's, or a column it lacks.
    if (analyzer.tables().size() == 1) return &analyzer.tables().front();
    // The single-item shortcut above checks nothing: addColumn then reports a missing column, and
    // baseOf reports a subquery. With several items, subqueries are skipped but remembered, and
    // every base item holding the column is added to owners, so a clash message lists both.
    const TableSource* owner = nullptr;
    std::u16string owners;
    bool derived = false;
    for (const TableSource& source : analyzer.tables()) {
      if (!source.base) {
        derived = true;
        continue;
      }
      const Expected<const FileObject*> object = objectOf(source);
      if (!object) return object.failure();
      if (!columnOf(**object, field)) continue;
      owners += (owners.empty() ? u"" : u", ") + throughName(source);
      if (owner) {
        return refusal(u"names the column " + field + u", which more than one of its tables has (" +
                           owners + u")",
                       item.position);
      }
      owner = &source;
    }
    if (owner) return owner;
    // No base item has the column, but a subquery might, so the subquery is reported rather than a
    // missing column.
    if (derived) {
      return refusal(
          u"takes a column from a subquery, which cannot be described without running it",
          item.position);
    }
    return refusal(u"names the column " + field + u", which none of its tables has", item.position);
  }

  Expected<> addColumn(const CustomSqlAnalyzer& analyzer, const CustomSqlColumn& item,
                       std::vector<access::ReachedColumn>& out) {
    const std::u16string& field = item.referenced;
    const TableSource* source = nullptr;
    if (item.qualifier.empty()) {
      const Expected<const TableSource*> owner = ownerOf(analyzer, item, field);
      if (!owner) return owner.failure();
      source = *owner;
    } else {
      // A qualifier that names no FROM item leaves source null, which baseOf refuses.
      source = sourceNamed(analyzer, item.qualifier);
    }
    const Expected<const FileObject*> object = baseOf(source, item);
    if (!object) return object.failure();
    const access::AccessColumn* column = columnOf(**object, field);
    if (!column) {
      return refusal(
          u"names the column " + field + u", which " + (*object)->name + u" does not have",
          item.position);
    }
    access::AccessColumn c = *column;
    // The output name keeps the query's spelling and sourceField the file's: SELECT custname FROM
    // Customers gives the name custname and the sourceField CustName.
    c.name = item.alias ? item.name : field;
    c.sourceTable = (*object)->name;
    c.sourceField = column->name;
    // An aliased column gets no FROM name, like an expression.
    out.push_back({item.alias ? u"" : throughName(*source), std::move(c)});
    return {};
  }

  access::AccessFile& file_;
  std::u16string_view sql_;
  std::unordered_map<std::u16string, std::unique_ptr<FileObject>, NoCaseHash, NoCaseEqual> objects_;
};

bool isAccessProvider(std::u16string_view provider) {
  return startsWithNoCase(provider, u"Microsoft.Jet.OLEDB.") ||
         startsWithNoCase(provider, u"Microsoft.ACE.OLEDB.");
}

}  // namespace

std::optional<std::u16string> accessFileOfConnection(std::u16string_view connectionString) {
  std::optional<std::u16string> file;
  bool access = false;
  for (const data::ConnectionPair& pair : data::connectionStringPairs(connectionString)) {
    // Later pairs override earlier ones, so a non-Access provider after an Access one clears the
    // flag.
    if (pair.key == u"provider") access = isAccessProvider(pair.value);
    if (pair.key == u"data source") file = pair.value;
  }
  if (!access) return std::nullopt;
  // An Access connection without a data source gives an empty name rather than nothing, which
  // keeps it apart from other providers.
  return file.value_or(u"");
}

Expected<AccessQueryColumns> describeAccessQuery(access::AccessFile& file,
                                                 std::u16string_view sql) {
  Expected<std::u16string> statement = checkCustomQuery(sql, kDbmsAccess);
  if (!statement) return std::move(statement).failure();
  CustomSqlAnalyzer analyzer;
  if (Expected<> analysed = analyzer.analyse(*statement, kDbmsAccess); !analysed) {
    // Built from text alone, so this failure carries no number and counts as the query's fault.
    return Failure{u"The query of a custom view cannot be read: " + analysed.failure().text};
  }
  // The describer gets the checked statement, the text the analyzer read, so failure positions
  // point into it.
  return AccessQueryDescriber(file, *statement).describe(analyzer);
}

}  // namespace vantorel
