// The loading tests' schemas, made once when the servers have started: a table named with a
// blank and tables named by reserved words, keys of one and two columns, unique indexes of one
// and two columns, a view, the defaults and types each database has its own rules for; names
// that clash in letter case or across schemas and databases, and a user whose password holds
// ";".
#include "database_loading/loading_schema.hpp"
#include "database/odbc_database_loader.hpp"

#include <gtest/gtest.h>

#include "database/table_schema_loader.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/variant_description.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/data/schema_rowsets.hpp"
#include "platform/text/unicode.hpp"
#include "surface/load_entries.hpp"

namespace vantorel::test {

namespace {

// Builds the same core objects on all three servers: Order Details with a two-column key and
// defaults, select with reserved-word names, and order_view; PostgreSQL and MariaDB also get the
// clash tables and the semi user.
void prepare(TestDatabases& db) {
  run(db.sqliteConnectionString(),
      {u"CREATE TABLE \"Order Details\" (order_id INTEGER NOT NULL, product_id INTEGER NOT NULL, "
       u"qty INTEGER NOT NULL DEFAULT 1, note VARCHAR(20) DEFAULT 'none', "
       u"PRIMARY KEY (order_id, product_id))",
       u"CREATE TABLE \"select\" (\"from\" INTEGER PRIMARY KEY AUTOINCREMENT, code CHAR(4) UNIQUE, "
       u"a INTEGER, b INTEGER, UNIQUE (a, b))",
       u"CREATE INDEX select_a ON \"select\" (a)",
       u"CREATE VIEW order_view AS SELECT order_id, qty FROM \"Order Details\""});

  // The vantorel database is created through the postgres database first, because the next
  // connection names it and would fail without it.
  run(db.postgres().connectionString(u"postgres"), {u"CREATE DATABASE vantorel"});
  // archive.orders and sales.orders share public.orders' name, and Clash/clash differ only by
  // case; these are the tables the loader test expects to be noted.
  run(db.postgres().connectionString(kTestDatabase),
      {u"CREATE SCHEMA sales", u"CREATE SEQUENCE public.counter",
       u"CREATE TABLE public.\"Order Details\" (order_id integer NOT NULL, product_id integer NOT "
       u"NULL, qty smallint NOT NULL DEFAULT 1, note varchar(20) DEFAULT 'it''s::x', "
       u"PRIMARY KEY (order_id, product_id))",
       u"CREATE TABLE public.\"select\" (\"from\" serial PRIMARY KEY, \"Name\" text, name text)",
       u"CREATE TABLE public.orders (id serial PRIMARY KEY, code char(4) UNIQUE, a integer, "
       u"b integer, customer varchar(40) NOT NULL DEFAULT 'none', "
       u"counted integer DEFAULT nextval('public.counter'), placed date DEFAULT CURRENT_DATE, "
       u"price numeric(10,2) DEFAULT 0, missing varchar(5) DEFAULT NULL, blank text DEFAULT '', "
       u"tags integer[], pos point, ip inet, seg lseg, flags bit(3), amount double precision, "
       u"UNIQUE (a, b))",
       u"CREATE INDEX orders_customer ON public.orders (customer)",
       u"CREATE TABLE sales.orders (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
       u"total numeric(8,2) DEFAULT '1.5'::numeric)",
       u"CREATE VIEW public.order_view AS SELECT id, customer FROM public.orders",
       u"CREATE TABLE public.\"it's\" (x integer DEFAULT 7)",
       // The same name in a schema listed before the current one, and in another letter case.
       u"CREATE SCHEMA archive", u"CREATE TABLE archive.orders (id integer)",
       u"CREATE TABLE public.\"Clash\" (a integer)", u"CREATE TABLE public.clash (b integer)",
       u"CREATE ROLE semi LOGIN PASSWORD 'se;mi}x'",
       u"GRANT SELECT ON ALL TABLES IN SCHEMA public TO semi"});

  // No database is named on this connection, so every table is qualified with its database; other
  // holds tables the vantorel load must leave out.
  run(db.mariadb().connectionString(u""),
      {u"CREATE DATABASE vantorel",
       u"CREATE TABLE vantorel.`Order Details` (order_id int NOT NULL, product_id int NOT NULL, "
       u"qty int NOT NULL DEFAULT 1, note varchar(20) DEFAULT 'none', "
       u"PRIMARY KEY (order_id, product_id))",
       u"CREATE TABLE vantorel.`select` (`from` int unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, "
       u"yes_no enum('N','Y') NOT NULL DEFAULT 'N', bit01 enum('1','0'), "
       u"kind enum('a,b','c)d','it''s','say \"hi\"'), opts set('x','y'), "
       u"code char(4) UNIQUE, a int, b int, qty int unsigned NOT NULL, UNIQUE KEY ab (a, b))",
       u"CREATE VIEW vantorel.order_view AS SELECT `from`, code FROM vantorel.`select`",
       u"CREATE TABLE vantorel.`it``s` (x enum('a','b'))", u"CREATE TABLE vantorel.`Clash` (a int)",
       u"CREATE TABLE vantorel.clash (b int)", u"CREATE DATABASE other",
       u"CREATE TABLE other.`Order Details` (x int)", u"CREATE TABLE other.only_other (x int)",
       u"CREATE USER 'semi'@'%' IDENTIFIED BY 'se;mi}x'",
       u"GRANT SELECT, SHOW VIEW ON vantorel.* TO 'semi'@'%'"});
}

// Registering at static initialisation hands prepare to the test databases; the returned pointer
// is never read, hence maybe_unused.
[[maybe_unused]] const TestDatabases* const kRegistered = registerTestDatabases(prepare);

}  // namespace

// "table.field.setting=Type:value" for every setting of every table and field, in load order.
std::vector<std::string> modelSettings(AGPDatabase& db) {
  std::vector<std::string> lines;
  // Each setting becomes one line of prefix, setting name, "=" and describe's Type:value text, so
  // two loads can be compared line by line.
  const auto add = [&](const AGProperties& bag, const std::string& prefix) {
    bag.forEachSetting([&](SettingSlot, const SettingRecord& record, const Variant& value) {
      lines.push_back(prefix + toUtf8(record.name) + "=" + describe(value));
    });
  };
  for (std::int16_t i = 1; i <= db.tables().count(); ++i) {
    Ref<AGPTable> table = db.tables().seq(i);
    const std::string name = toUtf8(table->tblName());
    add(table->properties(), name + ".");
    // Fields are read from index 0 through at, unlike tables, which are read 1-based through seq.
    for (std::size_t j = 0; j < static_cast<std::size_t>(table->fields().count()); ++j) {
      AGPField& field = table->fields().at(j);
      add(field.properties(), name + "." + toUtf8(field.FldName()) + ".");
    }
  }
  return lines;
}

namespace {

std::vector<std::string> loadSettings(const std::u16string& connectionString, bool inBulk) {
  return modelSettings(*loadWholeDatabase(connectionString, inBulk));
}

}  // namespace

// Each call uses a new session and model, so the error text and tables of one load cannot reach
// the next.
Ref<AGPDatabase> loadWholeDatabase(const std::u16string& connectionString, bool inBulk) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  Ref<AGPDatabase> db = makeRef<AGPDatabase>(*session);
  DatabaseLoad load(*session);
  load.catalogueInBulk = inBulk;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // the database is returned even after a failed load.
  EXPECT_EQ(
      reportLoad(*session, load,
                 loadOdbcDatabase(load, *db, {u"DB", u"", u"", u"", connectionString, u"", u""})),
      0);
  EXPECT_EQ(toUtf8(session->lastErrorText), "");
  return db;
}

void expectBulkLoadAsPerTable(const std::u16string& connectionString) {
  const std::vector<std::string> perTable = loadSettings(connectionString, false);
  const std::vector<std::string> inBulk = loadSettings(connectionString, true);
  // Equal sizes are asserted first so the indexed loop below stays within both vectors.
  ASSERT_EQ(inBulk.size(), perTable.size());
  // Requiring more than 1000 lines stops two nearly empty loads from matching trivially.
  EXPECT_GT(perTable.size(), 1000u);
  // A per-line comparison reports only the lines that differ, not one huge vector mismatch.
  for (std::size_t i = 0; i < perTable.size(); ++i) EXPECT_EQ(inBulk[i], perTable[i]);
}

Ref<AGPTable> loadTable(TestDatabases& databases, const TableToLoad& what) {
  data::Connection connection =
      data::Connection::open(connectionStringFor(databases, what.dbms)).value();
  // The table has a session of its own; the load reads from the connection opened above, not from
  // a database model.
  Ref<AGPTable> table = makeRef<AGPTable>(*makeRef<EngineSession>());
  table->setTblName(what.name);
  DatabaseLoad load(table->session());
  // The DBMS name comes from the open connection, so the load settings match the server being
  // read.
  load.setDbmsName(connection.properties().dbmsName);
  load.dynamicLoad = what.dynamic;
  // The catalogue row is built by hand from what, so one table can be loaded without listing the
  // catalogue.
  data::TableRow row;
  row.schema = what.schema;
  row.name = what.name;
  row.type = what.type;
  // value() requires Load_ADO to succeed; loadAll and dynamic pass through from what.
  Load_ADO(load, *table, connection, row, what.loadAll).value();
  return table;
}

}  // namespace vantorel::test
