// What the data layer tells of a connection: a data source's stored login, a connection the
// server ended part-way, and names outside ASCII on every driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/backends.hpp"
#include "database/load_steps.hpp"
#include "database/table_description.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/query.hpp"
#include "platform/data/schema_rowsets.hpp"
#include "platform/text/unicode.hpp"
#include "support/odbc_config.hpp"
#include "support/scoped_env.hpp"
#include "support/tcp_proxy.hpp"

namespace vantorel::test {
namespace {

using data::Connection;

// Adds nothing to DatabaseTest; it names the group that uses the fixture's databases().
class ConnectionFailures : public DatabaseTest {};

TEST_F(ConnectionFailures, ADataSourcesStoredLoginServesWhenNoneIsGiven) {
  for (const Backend& b : backends(databases())) {
    // Empty user and password leave only the DSN in the text, so the login must come from the data
    // source's own entry.
    const std::u16string text = data::dsnConnectionString(b.dsn, u"", u"");
    EXPECT_EQ(text, u"dsn=" + b.dsn);
    data::Connection connection = data::Connection::open(text).value();
    EXPECT_TRUE(connection.isOpen()) << b.label;
    // Only the server backends are checked for the stored user name.
    if (b.dbms != Dbms::Sqlite) {
      EXPECT_EQ(connection.properties().userName, u"test") << b.label;
    }
  }
}

// Both the empty and the all-blank connection string are refused with kProviderFailed and the same
// fixed text.
TEST_F(ConnectionFailures, NothingNamedOpensNothing) {
  for (const char16_t* text : {u"", u"  "}) {
    const Expected<Connection> connection = Connection::open(text);
    ASSERT_FALSE(connection) << "opened";
    EXPECT_EQ(connection.failure().number, data::kProviderFailed);
    EXPECT_EQ(connection.failure().text, u"No data source or connection string was given!");
  }
}

// The statement that ends the session with the id `id` (`idQuery` gives a session its own).
struct Ender {
  Dbms dbms;
  const char16_t* idQuery;
  // Makes the ending statement from the id text as the id query gave it; for id "42" on PostgreSQL
  // that is "SELECT pg_terminate_backend(42)".
  std::u16string (*end)(const std::u16string& id);
};

// One entry each for PostgreSQL and MariaDB; the lost-session test runs only on the backends
// listed here.
const Ender kEnders[] = {
    {Dbms::Postgres, u"SELECT pg_backend_pid() AS id",
     [](const std::u16string& id) { return u"SELECT pg_terminate_backend(" + id + u")"; }},
    {Dbms::MariaDb, u"SELECT CONNECTION_ID() AS id",
     [](const std::u16string& id) { return u"KILL CONNECTION " + id; }},
};

// The id is read over the victim itself while it still answers; the ending statement then runs on
// a second connection, since the victim cannot end itself and stay usable for the test.
void endSession(const Backend& b, const Ender& ender, Connection& victim) {
  const std::u16string id = toString(data::runQuery(victim, ender.idQuery).value().value(0, u"id"));
  data::Connection killer = data::Connection::open(b.connectionString).value();
  data::execute(killer, ender.end(id)).value();
}

TEST_F(ConnectionFailures, ASessionTheServerEndedIsLostForEveryLaterCall) {
  const auto all = backends(databases());
  for (const Ender& ender : kEnders) {
    const Backend& b = backend(all, ender.dbms);
    SCOPED_TRACE(b.label);
    data::Connection connection = data::Connection::open(b.connectionString).value();
    // A statement that fails on a live connection is no lost connection.
    const Expected<data::QueryResult> refused =
        data::runQuery(connection, u"SELECT * FROM no_such_table");
    ASSERT_FALSE(refused) << "ran";
    EXPECT_FALSE(data::isConnectionLost(refused.failure())) << toUtf8(refused.failure().text);
    endSession(b, ender, connection);
    // The DBMS kind that describeOdbcTable takes for this backend.
    const std::int16_t kind = ender.dbms == Dbms::Postgres ? kDbmsPostgreSql : kDbmsMySql;
    // A table entry naming only "orders" as a TABLE, with the other fields empty.
    const data::TableRow orders{u"", u"", u"orders", u"TABLE", u""};
    // Each call's failure; none when it succeeded.
    const auto failureOf = [](auto result) -> std::optional<Failure> {
      if (result) return std::nullopt;
      return result.failure();
    };
    // Every call runs after the session was ended; each must fail as a lost connection and carry
    // at least one diagnostic record.
    const std::vector<std::pair<const char*, std::function<std::optional<Failure>()>>> calls = {
        {"query", [&] { return failureOf(data::runQuery(connection, u"SELECT 1 AS one")); }},
        {"tables", [&] { return failureOf(data::listTables(connection, {})); }},
        {"primary key",
         [&] { return failureOf(data::listPrimaryKeys(connection, {}, u"orders")); }},
        {"indexes", [&] { return failureOf(data::listIndexes(connection, {}, u"orders")); }},
        // The loaders' probe and their skipped steps pass it on instead of taking it for a
        // table that cannot be read or a fact that is missing.
        {"description", [&] { return failureOf(describeOdbcTable(connection, orders, kind, {})); }},
        {"skipped step",
         [&] {
           return failureOf(
               attemptStep([&] { return data::listColumns(connection, {}, u"orders"); }));
         }},
    };
    for (const auto& [label, call] : calls) {
      const std::optional<Failure> failure = call();
      ASSERT_TRUE(failure) << label << ": no failure";
      EXPECT_TRUE(data::isConnectionLost(*failure)) << label << ": " << toUtf8(failure->text);
      EXPECT_FALSE(data::recordsOf(*failure).empty()) << label;
    }
  }
}

TEST_F(ConnectionFailures, NamesOutsideAsciiAreReadOnEveryDriver) {
  TestDatabases& db = databases();
  // An empty file is an empty SQLite database; a connection never makes one.
  std::ofstream(db.folder() / "Küche.sqlite").close();
  // The SQLite database path holds a non-ASCII folder entry, converted from UTF-8 into the
  // connection string.
  const std::u16string sqlite =
      data::ConnectionString()
          .add(u"Driver", fromUtf8(kSqliteDriver))
          .add(u"Database", fromUtf8((db.folder() / "Küche.sqlite").string()))
          .text();
  // Each server gets a database named umlaut, through a connection to its postgres database or,
  // for MariaDB, to no database.
  for (const std::u16string& server :
       {db.postgres().connectionString(u"postgres"), db.mariadb().connectionString(u"")}) {
    data::Connection connection = data::Connection::open(server).value();
    data::execute(connection, u"CREATE DATABASE umlaut").value();
  }
  struct Server {
    const char* label;
    std::u16string connectionString;
    std::int16_t kind;
  } servers[] = {
      {"SQLite", sqlite, kDbmsOther},
      {"PostgreSQL", db.postgres().connectionString(u"umlaut"), kDbmsPostgreSql},
      {"MariaDB", db.mariadb().connectionString(u"umlaut"), kDbmsMySql},
  };
  for (const auto& [label, text, kind] : servers) {
    SCOPED_TRACE(label);
    data::Connection connection = data::Connection::open(text).value();
    // Names are quoted with each server's own quote character, so the non-ASCII names are kept as
    // written.
    const std::u16string table = connection.quoteName(u"Künstler");
    data::execute(connection, u"CREATE TABLE " + table + u" (id INTEGER PRIMARY KEY, " +
                                  connection.quoteName(u"Größe") + u" VARCHAR(20))")
        .value();
    data::execute(connection, u"INSERT INTO " + table + u" VALUES (1, 'groß')").value();

    std::vector<std::u16string> names;
    for (const data::TableRow& row : data::listTables(connection, {}, {u"TABLE"}).value()) {
      names.push_back(row.name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), u"Künstler"), names.end());
    std::vector<std::u16string> columns;
    for (const data::ColumnRow& row : data::listColumns(connection, {}, u"Künstler").value()) {
      columns.push_back(row.name);
    }
    // Columns come back in their created order, with the non-ASCII name intact.
    EXPECT_EQ(columns, (std::vector<std::u16string>{u"id", u"Größe"}));
    const data::QueryResult result = data::runQuery(connection, u"SELECT * FROM " + table).value();
    EXPECT_EQ(result.columns, (std::vector<std::u16string>{u"id", u"Größe"}));
    EXPECT_EQ(toString(result.value(0, u"Größe")), u"groß");
    const data::TableRow row{u"", u"", u"Künstler", u"TABLE", u""};
    const Expected<TableDescription> d = describeOdbcTable(connection, row, kind, {});
    ASSERT_TRUE(d) << toUtf8(d.failure().text);
    ASSERT_EQ(d->columns.size(), 2U);
    EXPECT_EQ(d->columns[1].column.name, u"Größe");
    // The id column is reported as the primary key.
    EXPECT_TRUE(d->columns[0].primaryKey);
  }
}

// A server's message naming a table outside ASCII comes whole, up to its last word: MariaDB's
// driver counts such a message short.
TEST_F(ConnectionFailures, ServerMessagesOutsideAsciiComeWhole) {
  const auto all = backends(databases());
  struct Case {
    Dbms dbms;
    const char16_t* table;
    std::u16string message;  // what the failure's text must hold
  } cases[] = {
      {Dbms::MariaDb, u"Øl_missing", u"Table 'vantorel.Øl_missing' doesn't exist"},
      {Dbms::MariaDb, u"ØØØØ_Ù_東京_missing",
       u"Table 'vantorel.ØØØØ_Ù_東京_missing' doesn't exist"},
      {Dbms::Postgres, u"Øl_missing", u"relation \"Øl_missing\" does not exist"},
  };
  for (const Case& c : cases) {
    const Backend& b = backend(all, c.dbms);
    SCOPED_TRACE(b.label);
    data::Connection connection = data::Connection::open(b.connectionString).value();
    const Expected<data::QueryResult> refused =
        data::runQuery(connection, u"SELECT * FROM " + connection.quoteName(c.table));
    ASSERT_FALSE(refused) << "ran";
    // A substring match: other text may surround the message, but the table name and every word
    // after it must be there.
    EXPECT_NE(refused.failure().text.find(c.message), std::u16string::npos)
        << toUtf8(refused.failure().text);
    // A refused statement does not count as a lost connection.
    EXPECT_FALSE(data::isConnectionLost(refused.failure()));
  }
  // A connection refused in the server's words, on the connection's own handle.
  const Expected<Connection> unknown =
      Connection::open(databases().mariadb().connectionString(u"Øl_ØØ_東京_missing"));
  // The open fails, and its text carries the server's words with the non-ASCII database name
  // whole.
  ASSERT_FALSE(unknown) << "opened";
  EXPECT_NE(unknown.failure().text.find(u"Unknown database 'Øl_ØØ_東京_missing'"),
            std::u16string::npos)
      << toUtf8(unknown.failure().text);
}

// A server that stops answering part-way: the call waiting on it ends at the time limit with a
// lost link, and every later call through the connection, or a statement made after, gets
// that failure without waiting again.
TEST_F(ConnectionFailures, ACallOnASilentServerEndsAtTheLimitAndTheLinkStaysLost) {
  // Sets the time limit to 1 second for this test's scope, the number the expected text below
  // shows.
  const ScopedEnv limit("VANTOREL_DB_TIMEOUT", "1");
  const auto all = backends(databases());
  for (const Dbms dbms : {Dbms::MariaDb, Dbms::Postgres}) {
    const Backend& b = backend(all, dbms);
    SCOPED_TRACE(b.label);
    const int port =
        dbms == Dbms::MariaDb ? databases().mariadb().port() : databases().postgres().port();
    // A proxy in front of the real server port, so the test can make the link go silent.
    TcpProxy proxy(port);
    std::u16string text = b.connectionString;
    const std::u16string from = u"Port=" + fromUtf8(std::to_string(port));
    ASSERT_NE(text.find(from), std::u16string::npos);
    // The connection string is pointed at the proxy by swapping its Port entry; for port 3306 and
    // proxy port 40000, "Port=3306" becomes "Port=40000".
    text.replace(text.find(from), from.size(), u"Port=" + fromUtf8(std::to_string(proxy.port())));
    // Fault::None lets traffic pass, so the first query below works before the stall.
    proxy.arm(TcpProxy::Fault::None);
    Connection connection = Connection::open(text).value();
    ASSERT_TRUE(data::runQuery(connection, u"SELECT 1 AS one"));

    proxy.stallNow();
    const Expected<data::QueryResult> stalled = data::runQuery(connection, u"SELECT 2 AS two");
    ASSERT_FALSE(stalled) << "answered";
    EXPECT_TRUE(data::isConnectionLost(stalled.failure()));
    EXPECT_EQ(stalled.failure().text,
              u"The database server did not answer within 1 seconds (VANTOREL_DB_TIMEOUT).");
    EXPECT_TRUE(connection.isLost());
    for (const char16_t* sql : {u"SELECT 3 AS three", u"SELECT 4 AS four"}) {
      const Expected<data::QueryResult> later = data::runQuery(connection, sql);
      ASSERT_FALSE(later) << "answered";
      EXPECT_EQ(later.failure().text, stalled.failure().text);
    }
    // A catalogue call fails with the same stored text as the queries.
    const Expected<std::vector<data::TableRow>> tables = data::listTables(connection, {});
    ASSERT_FALSE(tables) << "listed";
    EXPECT_EQ(tables.failure().text, stalled.failure().text);
    // Rolling back on a lost connection fails as well.
    EXPECT_FALSE(connection.rollback());
  }
}

}  // namespace
}  // namespace vantorel::test
