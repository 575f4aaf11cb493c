// Columns whose settings the driver's description alone gets wrong, on PostgreSQL and MariaDB,
// loaded with the catalogue read in bulk and table by table: a bit string's length, a column
// the server computes, a unique index over part of the rows, a domain's NOT NULL and MariaDB's
// NOT NULL timestamp. The snapshot of a check reads them alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "database/database_load.hpp"
#include "database/odbc_database_loader.hpp"
#include "database/project_database_load.hpp"
#include "database_loading/loading_schema.hpp"
#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "schema/difference_check.hpp"
#include "support/failure_text.hpp"
#include "support/schema_script.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {
namespace {

const std::vector<std::u16string> kPostgresSchema = {
    u"CREATE DOMAIN positive_int AS integer NOT NULL CHECK (VALUE > 0)",
    u"CREATE TABLE k (id integer PRIMARY KEY, b bit(3), vb varbit(8), qty positive_int, "
    u"price numeric(10,2), total numeric(12,2) GENERATED ALWAYS AS (price * 2) STORED, "
    u"serial_no varchar(10) UNIQUE)",
    // Apart: a partial index has its table read on its own even in a bulk load.
    u"CREATE TABLE p (id integer PRIMARY KEY, code varchar(10), flag boolean)",
    u"CREATE UNIQUE INDEX p_code_when_flagged ON p (code) WHERE flag",
    // A view's bit strings are as long as its table's.
    u"ALTER TABLE k ADD COLUMN b5 bit(5)",
    u"CREATE VIEW kv AS SELECT id, b, vb, b5 FROM k",
};

const std::vector<std::u16string> kMariaDbSchema = {
    u"CREATE TABLE m (id int AUTO_INCREMENT PRIMARY KEY, price decimal(10,2), "
    u"total decimal(12,2) AS (price * 2) STORED, half decimal(12,2) AS (price / 2) VIRTUAL, "
    u"ts timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP, "
    u"note varchar(10))",
};

struct Expected {
  Dbms dbms;
  const char16_t* table;
  const char16_t* field;
  std::int32_t size;  // -1: not checked
  bool required, unique, generated;
};

const Expected kExpected[] = {
    {Dbms::Postgres, u"k", u"b", 3, false, false, false},
    {Dbms::Postgres, u"k", u"vb", 8, false, false, false},
    {Dbms::Postgres, u"k", u"qty", -1, true, false, false},
    {Dbms::Postgres, u"k", u"total", -1, false, false, true},
    {Dbms::Postgres, u"k", u"serial_no", 10, false, true, false},
    {Dbms::Postgres, u"p", u"code", 10, false, false, false},
    {Dbms::Postgres, u"kv", u"b", 3, false, false, false},
    {Dbms::Postgres, u"kv", u"vb", 8, false, false, false},
    {Dbms::Postgres, u"k", u"b5", 5, false, false, false},
    {Dbms::Postgres, u"kv", u"b5", 5, false, false, false},
    {Dbms::MariaDb, u"m", u"total", -1, false, false, true},
    {Dbms::MariaDb, u"m", u"half", -1, false, false, true},
    {Dbms::MariaDb, u"m", u"ts", -1, true, false, false},
    {Dbms::MariaDb, u"m", u"note", 10, false, false, false},
    // The server numbers it; the driver calls it nullable, and so it stays.
    {Dbms::MariaDb, u"m", u"id", -1, false, true, false},
};

class CatalogueFacts : public DatabaseTest {
 protected:
  std::u16string database(Dbms kind) {
    const std::u16string connection = freshDatabase(databases(), kind);
    run(connection, kind == Dbms::Postgres ? kPostgresSchema : kMariaDbSchema);
    return connection;
  }
};

TEST_F(CatalogueFacts, BothLoadPathsTakeTheCataloguesWord) {
  for (const Dbms kind : {Dbms::Postgres, Dbms::MariaDb}) {
    const std::u16string connection = database(kind);
    for (const bool inBulk : {true, false}) {
      SCOPED_TRACE(std::string(dbmsName(kind)) + (inBulk ? " in bulk" : " table by table"));
      const Ref<EngineSession> session = makeRef<EngineSession>();
      Ref<AGPDatabase> db = makeRef<AGPDatabase>(*session);
      DatabaseLoad load(*session);
      load.catalogueInBulk = inBulk;
      ASSERT_EQ(
          reportLoad(*session, load,
                     loadOdbcDatabase(load, *db, {u"DB", u"", u"", u"", connection, u"", u""})),
          0)
          << toUtf8(session->lastErrorText);
      for (const Expected& e : kExpected) {
        if (e.dbms != kind) continue;
        SCOPED_TRACE(toUtf8(std::u16string(e.table) + u"." + e.field));
        Ref<AGPTable> table = db->tables().item(Variant(e.table));
        ASSERT_TRUE(table);
        AGPField* field = table->fields().find(e.field);
        ASSERT_NE(field, nullptr);
        AGProperties& bag = field->properties();
        if (e.size >= 0) {
          EXPECT_EQ(toLong(bag.setting(kFldSize)), e.size);
        }
        EXPECT_EQ(toBool(bag.setting(kFldReq)), e.required);
        EXPECT_EQ(toBool(bag.setting(kFldRequired)), e.required);
        EXPECT_EQ(toBool(bag.setting(kFldUniqueIdx)), e.unique);
        // A computed column, and a bit string, a type the pages cannot handle, are on no form.
        if (e.generated || e.field == std::u16string_view(u"b") ||
            e.field == std::u16string_view(u"b5")) {
          EXPECT_FALSE(toBool(bag.setting(kFldAdd)));
          EXPECT_FALSE(toBool(bag.setting(kFldEdit)));
        } else if (e.field != std::u16string_view(u"id")) {
          EXPECT_TRUE(toBool(bag.setting(kFldAdd)));
          EXPECT_TRUE(toBool(bag.setting(kFldEdit)));
        }
        // A computed column's expression is no default; MariaDB's timestamp has the server's.
        EXPECT_EQ(toString(bag.setting(kFldDefault)),
                  e.field == std::u16string_view(u"ts") ? u"current_timestamp()" : u"");
      }
    }
  }
}

// A view's column has its table's column's type and size.
TEST_F(CatalogueFacts, AViewsBitStringIsItsTablesColumn) {
  const std::u16string connection = database(Dbms::Postgres);
  for (const bool inBulk : {true, false}) {
    SCOPED_TRACE(inBulk ? "in bulk" : "table by table");
    const Ref<AGPDatabase> db = loadWholeDatabase(connection, inBulk);
    AGPFields& table = db->tables().item(Variant(u"k"))->fields();
    AGPFields& view = db->tables().item(Variant(u"kv"))->fields();
    for (const char16_t* name : {u"b", u"vb", u"b5"}) {
      SCOPED_TRACE(toUtf8(name));
      ASSERT_NE(table.find(name), nullptr);
      ASSERT_NE(view.find(name), nullptr);
      for (const SettingSlot slot : {kFldType, kFldSize, kFldTypeName, kFldSupport, kFldHtmlTag}) {
        EXPECT_EQ(toUtf8(toString(view.find(name)->properties().setting(slot))),
                  toUtf8(toString(table.find(name)->properties().setting(slot))));
      }
    }
  }
}

// The snapshot reads the same, so that a project loaded from such a database is up to date.
TEST_F(CatalogueFacts, TheCheckOfAProjectLoadedFromThemFindsNothing) {
  for (const Dbms kind : {Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(dbmsName(kind));
    Ref<AGP> project = makeRef<AGP>(makeRef<EngineSession>());
    project->AddProj(u"Facts");
    DatabaseLoadArguments arguments;
    arguments.sDbType = u"ODBC";
    arguments.sConnStr = database(kind);
    ASSERT_EQ(toUtf8(failureText(LoadDB(*project, arguments))), "");
    EXPECT_EQ(CheckDB(*project), 0) << toUtf8(project->session().lastErrorText);
    project->UnLoadDB();
  }
}

}  // namespace
}  // namespace vantorel::test
