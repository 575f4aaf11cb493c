// MariaDB's catalogue read right where it is easily read wrong: tables whose names differ only in
// letter case (the driver's column listing matches names ignoring case), views the server
// cannot open, and a table the user may read only in part.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "database/bulk_catalogue.hpp"
#include "database/catalogue_selection.hpp"
#include "database_loading/loading_schema.hpp"
#include "fields/field_settings.hpp"
#include "foundation/sql_quoting.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::test {
namespace {

// Made once: Mix and mix with the same columns, NOT NULL in one of them only, after_view with
// Mix's columns, a view, views whose base table or definer is gone (the server lists the
// columns of the latter, but refuses to read it), and a table of which the user "twin_reader"
// may read one column. The database's connection string as "test" and as that user; as
// "db_reader", who may read the whole database; and as "elsewhere_reader", who may read all of
// another database and here what twin_reader may.
struct TwinsDatabase {
  std::u16string asTest, asReader, asDatabaseReader, asElsewhereReader;
};

const TwinsDatabase& twinsDatabase(TestDatabases& db) {
  static const TwinsDatabase made = [&] {
    data::Connection cnn = data::Connection::open(freshDatabase(db, Dbms::MariaDb)).value();
    const std::u16string name =
        data::textOf(data::runQuery(cnn, u"SELECT DATABASE()").value().rows[0][0]);
    for (const char16_t* sql :
         {u"CREATE TABLE Mix (code varchar(10), n int, note text NOT NULL)",
          u"CREATE TABLE mix (code varchar(10) NOT NULL PRIMARY KEY, n int NOT NULL, note text)",
          u"CREATE TABLE after_view (code varchar(10), n int)",
          u"CREATE TABLE base (a int NOT NULL)", u"CREATE VIEW good_view AS SELECT a FROM base",
          u"CREATE TABLE gone (a int)", u"CREATE VIEW broken_view AS SELECT a FROM gone",
          u"DROP TABLE gone",
          u"CREATE DEFINER = 'no_such_user'@'%' VIEW orphan_view AS SELECT a FROM base",
          u"CREATE TABLE secret (a int, b int)", u"CREATE USER twin_reader IDENTIFIED BY 'twin'",
          u"CREATE USER db_reader IDENTIFIED BY 'db'",
          u"CREATE USER elsewhere_reader IDENTIFIED BY 'else'",
          u"GRANT SELECT ON `no_such_database`.* TO elsewhere_reader"}) {
      data::execute(cnn, sql).value();
    }
    for (const char16_t* user : {u"twin_reader", u"elsewhere_reader"}) {
      for (const char16_t* table : {u"Mix", u"mix", u"after_view", u"base", u"good_view"}) {
        data::execute(cnn, u"GRANT SELECT ON `" + name + u"`.`" + table + u"` TO " + user).value();
      }
      data::execute(cnn, u"GRANT SELECT (a) ON `" + name + u"`.secret TO " + user).value();
    }
    data::execute(cnn, u"GRANT SELECT ON `" + name + u"`.* TO db_reader").value();
    return TwinsDatabase{db.mariadb().connectionString(name),
                         db.mariadb().connectionString(name, u"twin_reader", u"twin"),
                         db.mariadb().connectionString(name, u"db_reader", u"db"),
                         db.mariadb().connectionString(name, u"elsewhere_reader", u"else")};
  }();
  return made;
}

using MariaDbCatalogue = DatabaseTest;

TEST_F(MariaDbCatalogue, EachColumnIsRequiredAsItsOwnTableSaysOnEitherPath) {
  const std::u16string& connection = twinsDatabase(databases()).asTest;
  // The server's word, by exact table name; the server numbers an AUTO_INCREMENT column.
  std::set<std::u16string> notNull;
  data::Connection cnn = data::Connection::open(connection).value();
  for (const auto& row :
       data::runQuery(cnn,
                      u"SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS"
                      u" WHERE TABLE_SCHEMA = DATABASE() AND IS_NULLABLE = 'NO'"
                      u" AND EXTRA NOT LIKE '%auto_increment%'")
           .value()
           .rows) {
    notNull.insert(data::textOf(row[0]));
  }
  for (const bool inBulk : {false, true}) {
    SCOPED_TRACE(inBulk ? "in bulk" : "table by table");
    Ref<AGPDatabase> db = loadWholeDatabase(connection, inBulk);
    std::vector<std::string> loaded;
    for (std::int16_t i = 1; i <= db->tables().count(); ++i) {
      Ref<AGPTable> table = db->tables().seq(i);
      if (table->tblType() != u"TABLE") continue;
      loaded.push_back(toUtf8(table->tblName()));
      for (std::size_t j = 0; j < static_cast<std::size_t>(table->fields().count()); ++j) {
        AGPField& field = table->fields().at(j);
        const std::u16string column = table->tblName() + u"." + field.FldName();
        EXPECT_EQ(toBool(field.properties().setting(kFldReq)), notNull.contains(column))
            << toUtf8(column);
      }
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"Mix", "after_view", "base", "secret"}));
  }
}

TEST_F(MariaDbCatalogue, WhatCannotBeReadLeavesOnlyItselfToItsOwnReading) {
  const TwinsDatabase& twins = twinsDatabase(databases());
  struct Case {
    std::u16string connection;
    std::vector<std::u16string> inBulk;
    std::vector<std::u16string> onTheirOwn;
  } cases[] = {
      {twins.asTest,
       {u"Mix", u"after_view", u"base", u"secret"},
       {u"good_view", u"broken_view", u"orphan_view"}},
      // It may read one column of secret only.
      {twins.asReader, {u"Mix", u"after_view", u"base"}, {u"secret", u"good_view"}},
      // A grant on the whole database covers every table, without a look at each.
      {twins.asDatabaseReader,
       {u"Mix", u"after_view", u"base", u"secret"},
       {u"good_view", u"broken_view", u"orphan_view"}},
      // A grant on another database says nothing about this one.
      {twins.asElsewhereReader, {u"Mix", u"after_view", u"base"}, {u"secret", u"good_view"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.connection));
    data::Connection cnn = data::Connection::open(c.connection).value();
    const std::int16_t kind = GetDbmsType(cnn.properties().dbmsName);
    const std::vector<CatalogueEntry> entries =
        selectCatalogueRows(data::listTables(cnn, {}).value(),
                            catalogueFilterFor(cnn, cnn.properties().dbmsName, u"").value());
    BulkCatalogue catalogue = BulkCatalogue::read(cnn, entries, kind, true).value();
    // The bulk reading holds the base tables' columns only: views are read one by one.
    EXPECT_EQ(catalogue.columnCount(),
              static_cast<std::size_t>(data::integerOf(
                  data::runQuery(cnn,
                                 u"SELECT COUNT(*) FROM information_schema.COLUMNS c"
                                 u" JOIN information_schema.TABLES t"
                                 u" ON t.TABLE_SCHEMA = c.TABLE_SCHEMA"
                                 u" AND BINARY t.TABLE_NAME = c.TABLE_NAME"
                                 u" WHERE c.TABLE_SCHEMA = DATABASE()"
                                 u" AND t.TABLE_TYPE = 'BASE TABLE'")
                      .value()
                      .rows[0][0])));
    const auto held = [&](const std::u16string& name) {
      for (const CatalogueEntry& entry : entries) {
        if (entry.row.name == name) return catalogue.holds(entry.row, kind);
      }
      ADD_FAILURE() << toUtf8(name) << " is not listed";
      return false;
    };
    for (const std::u16string& name : c.inBulk) EXPECT_TRUE(held(name)) << toUtf8(name);
    for (const std::u16string& name : c.onTheirOwn) EXPECT_FALSE(held(name)) << toUtf8(name);
    expectBulkLoadAsPerTable(c.connection);
  }
}

}  // namespace
}  // namespace vantorel::test
