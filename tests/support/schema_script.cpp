/*
 * Helpers that run SQL against a connection string and hand tests a connection string for the
 * shared test database on SQLite, PostgreSQL or MariaDB, or for a newly created one. Each run call
 * opens one connection and executes the statements in the order given. freshDatabase creates an
 * empty database under a name that no earlier call in the process has used, and returns its
 * connection string.
 */
#include "support/schema_script.hpp"

#include <atomic>
#include <fstream>

#include "platform/data/connection.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/query.hpp"
#include "platform/text/unicode.hpp"
#include "support/odbc_config.hpp"

namespace vantorel::test {

// The statements share this one connection, so a statement sees what the earlier ones in the
// script did.
void run(const std::u16string& connectionString, std::initializer_list<const char16_t*> script) {
  data::Connection connection = data::Connection::open(connectionString).value();
  for (const char16_t* sql : script) data::execute(connection, sql).value();
}

void run(const std::u16string& connectionString, const std::vector<std::u16string>& script) {
  data::Connection connection = data::Connection::open(connectionString).value();
  for (const std::u16string& sql : script) data::execute(connection, sql).value();
}

std::u16string connectionStringFor(TestDatabases& db, Dbms dbms) {
  switch (dbms) {
    case Dbms::Sqlite:
      return db.sqliteConnectionString();
    case Dbms::Postgres:
      return db.postgres().connectionString(kTestDatabase);
    case Dbms::MariaDb:
      break;
  }
  // Dbms::MariaDb breaks out of the switch and lands here, as does any value the switch does not
  // list.
  return db.mariadb().connectionString(kTestDatabase);
}

std::u16string freshDatabase(TestDatabases& db, Dbms dbms) {
  // Each call takes the next number, so names go fresh_1, fresh_2 and so on, and two calls never
  // get the same name.
  static std::atomic<int> counter{0};
  const std::u16string name = u"fresh_" + fromUtf8(std::to_string(++counter));
  switch (dbms) {
    case Dbms::Sqlite: {
      // An empty file is an empty database; a connection never makes one.
      const std::filesystem::path file = db.folder() / (toUtf8(name) + ".sqlite");
      std::ofstream(file).close();
      return data::ConnectionString()
          .add(u"Driver", fromUtf8(kSqliteDriver))
          .add(u"Database", fromUtf8(file.string()))
          .text();
    }
    case Dbms::Postgres:
      // The new database does not exist yet, so CREATE DATABASE is sent through the server's
      // postgres database.
      run(db.postgres().connectionString(u"postgres"), {u"CREATE DATABASE " + name});
      return db.postgres().connectionString(name);
    case Dbms::MariaDb:
      break;
  }
  // MariaDB takes an empty database name for a connection that needs no particular database.
  run(db.mariadb().connectionString(u""), {u"CREATE DATABASE " + name});
  return db.mariadb().connectionString(name);
}

}  // namespace vantorel::test
