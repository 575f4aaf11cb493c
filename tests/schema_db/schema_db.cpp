/*
 * A fixture that gives each test fresh databases holding a small shop, the server-specific
 * statements that change the schema, and projects loaded from those databases. Each project made
 * by loadProject goes into projects_, and TearDown unloads every one of them.
 */
#include "schema_db/schema_db.hpp"

#include "database/project_database_load.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "surface/load_entries.hpp"

namespace vantorel::test {

namespace {

// The pointer is kept only so that the registration runs during static initialisation.
[[maybe_unused]] const TestDatabases* const kRegistered =
    registerTestDatabases([](TestDatabases&) {});

}  // namespace

void SchemaDbTest::SetUp() {
  DatabaseTest::SetUp();
}

void SchemaDbTest::TearDown() {
  // Projects are unloaded before the list is cleared.
  for (const Ref<AGP>& p : projects_) p->UnLoadDB();
  projects_.clear();
}

std::u16string SchemaDbTest::freshShop(Dbms server) {
  const std::u16string connectionString = freshDatabase(databases(), server);
  run(connectionString,
      {u"CREATE TABLE customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL)",
       u"CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL, placed DATE, "
       u"total NUMERIC(10,2))",
       u"CREATE TABLE notes (id INTEGER PRIMARY KEY, body VARCHAR(40))",
       u"CREATE VIEW order_totals AS SELECT customer_id, SUM(total) AS total FROM orders GROUP BY "
       u"customer_id"});
  return connectionString;
}

std::vector<std::u16string> SchemaDbTest::retypeNotes(Dbms server) {
  switch (server) {
    case Dbms::Sqlite:
      // SQLite cannot change a column's type, so the table is rebuilt: a new table is made, the
      // old one dropped, and the new one renamed.
      return {u"CREATE TABLE notes_new (id INTEGER PRIMARY KEY, body VARCHAR(80))",
              u"DROP TABLE notes", u"ALTER TABLE notes_new RENAME TO notes"};
    case Dbms::Postgres:
      return {u"ALTER TABLE notes ALTER COLUMN body TYPE VARCHAR(80)"};
    case Dbms::MariaDb:
      break;
  }
  return {u"ALTER TABLE notes MODIFY COLUMN body VARCHAR(80)"};
}

// A failed load only fails an expectation; the project is still recorded, so TearDown unloads it.
Ref<AGP> SchemaDbTest::loadProject(const std::u16string& connectionString) {
  Ref<AGP> project = makeRef<AGP>(session_);
  project->AddProj(u"Shop");
  DatabaseLoadArguments a;
  a.sDbType = u"DB";
  a.sConnStr = connectionString;
  EXPECT_EQ(toUtf8(failureText(LoadDB(*project, a))), "");
  projects_.push_back(project);
  return project;
}

std::u16string SchemaDbTest::err() const {
  return session_->lastErrorText;
}

}  // namespace vantorel::test
