// The difference check against live databases: each kind of schema change with its count, on
// SQLite, PostgreSQL, MariaDB and an Access file.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/project_database_load.hpp"
#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "schema/difference_check.hpp"
#include "schema_db/schema_db.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"
#include "surface/load_entries.hpp"
#include "surface/project_file_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {
namespace {

class SchemaCheckDb : public SchemaDbTest {};

TEST_F(SchemaCheckDb, UnchangedDatabaseChecksCleanTwice) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    ASSERT_TRUE(p->DB());
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());
    EXPECT_EQ(err(), u"");
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());
    // Checking leaves no schema snapshot on the project.
    EXPECT_FALSE(p->schemaSnapshot());
    // The script member gives the same.
    EXPECT_EQ(toInteger(p->call(u"CheckDB", {})), 0);
  }
}

TEST_F(SchemaCheckDb, EachKindOfChangeCounts) {
  struct Change {
    const char* what;
    std::function<std::vector<std::u16string>(Dbms)> sql;
    // The count that CheckDB must return for that one change.
    std::int16_t expected;
  };
  const std::vector<Change> changes = {
      {"column added",
       [](Dbms) {
         return std::vector<std::u16string>{u"ALTER TABLE orders ADD COLUMN note VARCHAR(20)"};
       },
       3},
      {"column dropped",
       [](Dbms) { return std::vector<std::u16string>{u"ALTER TABLE orders DROP COLUMN placed"}; },
       1},
      {"column renamed",
       [](Dbms) {
         return std::vector<std::u16string>{u"ALTER TABLE notes RENAME COLUMN body TO text_body"};
       },
       3},
      {"column retyped", [](Dbms s) { return retypeNotes(s); }, 2},
      {"table added",
       [](Dbms) {
         return std::vector<std::u16string>{u"CREATE TABLE extra (a INTEGER, b VARCHAR(5))"};
       },
       3},
      {"table dropped", [](Dbms) { return std::vector<std::u16string>{u"DROP TABLE notes"}; }, 3},
      {"table renamed",
       [](Dbms) { return std::vector<std::u16string>{u"ALTER TABLE notes RENAME TO memos"}; }, 6},
      {"view added",
       [](Dbms) {
         return std::vector<std::u16string>{u"CREATE VIEW named AS SELECT id, name FROM customers"};
       },
       3},
  };
  for (const Dbms server : kAllDbms) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(dbmsName(server)) + ": " + change.what);
      // Each change gets its own fresh shop, so the changes never pile up and each count stands
      // alone.
      const std::u16string cs = freshShop(server);
      const Ref<AGP> p = loadProject(cs);
      ASSERT_TRUE(p->DB());
      // Taken before the change, so the model's count can be compared after the check.
      const std::int32_t tables = p->DB()->tables().count();
      run(cs, change.sql(server));
      EXPECT_EQ(CheckDB(*p), change.expected) << toUtf8(err());
      // The check changes no table or field of the model.
      EXPECT_EQ(p->DB()->tables().count(), tables);
    }
  }
}

TEST_F(SchemaCheckDb, EmptyAndEmptiedDatabases) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string empty = freshDatabase(databases(), server);
    // On SQLite the empty database first creates a table and drops it again, so the check meets a
    // database that has held a table and lost it. For an empty database loaded as empty, the
    // expected count is still 0.
    if (server == Dbms::Sqlite) run(empty, {u"CREATE TABLE gone (a INTEGER)", u"DROP TABLE gone"});
    const Ref<AGP> blank = loadProject(empty);
    ASSERT_TRUE(blank->DB());
    EXPECT_EQ(CheckDB(*blank), 0) << toUtf8(err());

    // A database that lost every table is no ground to count every table as removed.
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    // The view goes first because it depends on orders, and PostgreSQL refuses to drop a table
    // that a view still uses.
    run(cs, {u"DROP VIEW order_totals", u"DROP TABLE orders", u"DROP TABLE notes",
             u"DROP TABLE customers"});
    // -1 marks a refused check. The model keeps its 4 entries: three tables and the view.
    EXPECT_EQ(CheckDB(*p), -1);
    EXPECT_NE(err().find(u"holds no table or view"), std::u16string::npos) << toUtf8(err());
    EXPECT_EQ(p->DB()->tables().count(), 4);
  }
}

TEST_F(SchemaCheckDb, UnreachableServerLeavesTheProjectAsItWas) {
  for (const Dbms server : {Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    ASSERT_TRUE(p->DB());
    // The same server on a port nobody listens on.
    std::u16string away = cs;
    const std::u16string port = fromUtf8(std::to_string(
        server == Dbms::Postgres ? databases().postgres().port() : databases().mariadb().port()));
    // The first occurrence of the port number is replaced by "1". For example, a port 5432 in the
    // string becomes 1.
    away.replace(away.find(port), port.size(), u"1");
    p->DB()->properties().setting(kDBConnstr) = Variant(away);
    const std::filesystem::path before = databases().folder() / "before.vtp";
    const std::filesystem::path after = databases().folder() / "after.vtp";
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*p, fromUtf8(before.string())))), "");
    EXPECT_EQ(CheckDB(*p), -1);
    EXPECT_NE(err(), u"");
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*p, fromUtf8(after.string())))), "");
    // Byte equality of the two saves shows that the failed check left the project unchanged.
    EXPECT_EQ(test::readFile(before), test::readFile(after));

    // The database renamed under the stored connection: the server answers, the database
    // is not there.
    std::u16string renamed = cs;
    // Inserting "gone_" before the database name keeps the server reachable but names a database
    // that does not exist. The ASSERT guards against names without "fresh_".
    const std::size_t at = renamed.find(u"fresh_");
    ASSERT_NE(at, std::u16string::npos);
    renamed.insert(at, u"gone_");
    p->DB()->properties().setting(kDBConnstr) = Variant(renamed);
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*p, fromUtf8(before.string())))), "");
    EXPECT_EQ(CheckDB(*p), -1);
    EXPECT_NE(err(), u"");
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*p, fromUtf8(after.string())))), "");
    EXPECT_EQ(test::readFile(before), test::readFile(after));
    EXPECT_EQ(p->DB()->tables().count(), 4);
  }
}

TEST_F(SchemaCheckDb, AccessFileChecksClean) {
  const std::filesystem::path data = std::filesystem::path(VANTOREL_TEST_DATA) / "access";
  for (const char* file : {"queryTestV2000.mdb", "testIndexPropertiesV2000.mdb"}) {
    SCOPED_TRACE(file);
    const Ref<AGP> p = makeRef<AGP>(session_);
    p->AddProj(u"Access");
    DatabaseLoadArguments a;
    a.sDbType = u"ACCESS";
    a.sPath = fromUtf8(file);
    a.sPhyPath = fromUtf8((data / file).string());
    const Expected<> loaded = LoadDB(*p, a);
    // The project is recorded before the ASSERTs, so TearDown unloads it even when the load fails.
    projects_.push_back(p);
    ASSERT_EQ(toUtf8(failureText(loaded)), "");
    ASSERT_TRUE(p->DB());
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());
  }
}

}  // namespace
}  // namespace vantorel::test

namespace vantorel::test {
namespace {

TEST_F(SchemaCheckDb, TableWhoseReadIsRefusedCountsOneChangeAtMost) {
  const std::u16string cs = freshShop(Dbms::Postgres);
  const Ref<AGP> p = loadProject(cs);
  ASSERT_TRUE(p->DB());
  // A second user who may read everything but the notes.
  const std::size_t from = cs.find(u"Database=") + 9;
  const std::u16string db = cs.substr(from, cs.find(u';', from) - from);
  // Roles are shared across a PostgreSQL cluster and outlive each fresh database, so the role is
  // created only when it is absent.
  run(cs, {u"DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'reader') THEN "
           u"CREATE ROLE reader LOGIN PASSWORD 'reader'; END IF; END $$",
           u"GRANT SELECT ON customers, orders, order_totals TO reader",
           u"REVOKE ALL ON notes FROM reader"});
  p->DB()->properties().setting(kDBConnstr) =
      Variant(databases().postgres().connectionString(db, u"reader", u"reader"));
  // One changed table, with the server's reason; not a table whose fields were all dropped.
  EXPECT_EQ(CheckDB(*p), 1) << toUtf8(err());
  EXPECT_NE(err().find(u"permission denied"), std::u16string::npos) << toUtf8(err());
  // The refused table keeps both of its fields; it is not emptied.
  EXPECT_EQ(p->DB()->tables().find(u"notes")->fields().count(), 2);
}

}  // namespace
}  // namespace vantorel::test
