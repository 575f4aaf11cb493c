// Column defaults and computed columns on every server, loaded in bulk and table by table: a
// literal default is the add form's value, an expression stays the database's text (which the
// pages leave to the database), and a column the server computes is written by no form. The
// check of such a project finds nothing; a project whose forms write a computed column is told
// apart and mended by a synchronisation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "database/column_defaults.hpp"
#include "database_loading/loading_schema.hpp"
#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {
namespace {

TEST(ColumnDefaultText, LiteralsLoseTheirQuotesAndExpressionsStay) {
  const struct {
    const char16_t* def;
    const char16_t* value;  // nullptr: no default
  } cases[] = {
      {u"3", u"3"},
      {u"4.99", u"4.99"},
      {u"'G'", u"G"},
      {u"'it''s'", u"it's"},
      {u"'current_timestamp()'", u"current_timestamp()"},
      {u"current_timestamp()", u"current_timestamp()"},
      {u"CURRENT_TIMESTAMP", u"CURRENT_TIMESTAMP"},
      {u"(datetime('now'))", u"datetime('now')"},
      {u"(1.5)", u"1.5"},
      {u"('x')", u"x"},
      {u"(curdate() + interval 1 day)", u"curdate() + interval 1 day"},
      {u"(1) + (2)", u"(1) + (2)"},
      {u"'a' || 'b'", u"'a' || 'b'"},
      {u"NULL", nullptr},
      {u"null", nullptr},
      {u"''", nullptr},
      {u"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.def));
    const std::optional<std::u16string> value = sqlColumnDefault(c.def);
    ASSERT_EQ(value.has_value(), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(toUtf8(*value), toUtf8(c.value));
    }
  }
}

// One table per server, the same columns in each server's words.
std::vector<std::u16string> schemaFor(Dbms kind) {
  const std::u16string flag = kind == Dbms::Postgres ? u"boolean" : u"tinyint";
  const std::u16string computed = kind == Dbms::MariaDb
                                      ? u"AS (rental_duration * 2) VIRTUAL"
                                      : u"GENERATED ALWAYS AS (rental_duration * 2) STORED";
  std::vector<std::u16string> script = {
      u"CREATE TABLE film (film_id INTEGER PRIMARY KEY, title VARCHAR(40) NOT NULL, "
      u"rental_duration SMALLINT NOT NULL DEFAULT 3, "
      u"rental_rate DECIMAL(4,2) NOT NULL DEFAULT 4.99, "
      u"rating VARCHAR(5) DEFAULT 'G', "
      u"active " +
          flag + (kind == Dbms::Postgres ? u" DEFAULT true" : u" DEFAULT 1") +
          u", "
          u"motto VARCHAR(20) DEFAULT 'it''s ÉtÉ 夏', "
          u"blank VARCHAR(5) DEFAULT '', "
          u"none VARCHAR(5) DEFAULT NULL, "
          u"stamp TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP, "
          u"twice INTEGER " +
          computed + u")",
  };
  if (kind == Dbms::MariaDb) {
    // A computed column stored and one SELECT * leaves out of nothing, side by side.
    script.push_back(u"ALTER TABLE film ADD COLUMN thrice INTEGER AS (rental_duration * 3) STORED");
  } else if (kind == Dbms::Sqlite) {
    script.push_back(
        u"ALTER TABLE film ADD COLUMN thrice INTEGER GENERATED ALWAYS AS (rental_duration * 3) "
        u"VIRTUAL");
  } else {
    script.push_back(
        u"ALTER TABLE film ADD COLUMN thrice INTEGER GENERATED ALWAYS AS (rental_duration * 3) "
        u"STORED");
  }
  return script;
}

struct Expected {
  const char16_t* field;
  const char16_t* sqlite;
  const char16_t* postgres;
  const char16_t* mariadb;
};

// FldDefault on each server.
const Expected kDefaults[] = {
    {u"film_id", u"", u"", u""},
    {u"title", u"", u"", u""},
    {u"rental_duration", u"3", u"3", u"3"},
    {u"rental_rate", u"4.99", u"4.99", u"4.99"},
    {u"rating", u"G", u"G", u"G"},
    {u"active", u"1", u"true", u"1"},
    {u"motto", u"it's ÉtÉ 夏", u"it's ÉtÉ 夏", u"it's ÉtÉ 夏"},
    {u"blank", u"", u"", u""},
    {u"none", u"", u"", u""},
    {u"stamp", u"CURRENT_TIMESTAMP", u"CURRENT_TIMESTAMP", u"current_timestamp()"},
    // A computed column's expression is no default.
    {u"twice", u"", u"", u""},
    {u"thrice", u"", u"", u""},
};

const char16_t* expectedOn(const Expected& e, Dbms kind) {
  return kind == Dbms::Sqlite ? e.sqlite : kind == Dbms::Postgres ? e.postgres : e.mariadb;
}

bool isComputed(std::u16string_view field) {
  return field == u"twice" || field == u"thrice";
}

class ColumnDefaults : public DatabaseTest {
 protected:
  std::u16string database(Dbms kind) {
    const std::u16string connection = freshDatabase(databases(), kind);
    run(connection, schemaFor(kind));
    return connection;
  }
};

TEST_F(ColumnDefaults, EveryServerGivesItsDefaultsAndNoFormWritesAComputedColumn) {
  for (const Dbms kind : kAllDbms) {
    const std::u16string connection = database(kind);
    for (const bool inBulk : {true, false}) {
      SCOPED_TRACE(std::string(dbmsName(kind)) + (inBulk ? " in bulk" : " table by table"));
      const Ref<AGPDatabase> db = loadWholeDatabase(connection, inBulk);
      Ref<AGPTable> film = db->tables().item(Variant(u"film"));
      ASSERT_TRUE(film);
      for (const Expected& e : kDefaults) {
        SCOPED_TRACE(toUtf8(e.field));
        AGPField* field = film->fields().find(e.field);
        ASSERT_NE(field, nullptr);
        AGProperties& bag = field->properties();
        EXPECT_EQ(toUtf8(toString(bag.setting(kFldDefault))), toUtf8(expectedOn(e, kind)));
        if (isComputed(e.field)) {
          EXPECT_FALSE(toBool(bag.setting(kFldAdd)));
          EXPECT_FALSE(toBool(bag.setting(kFldEdit)));
        } else if (std::u16string_view(e.field) != u"film_id") {
          EXPECT_TRUE(toBool(bag.setting(kFldAdd)));
          EXPECT_TRUE(toBool(bag.setting(kFldEdit)));
        }
      }
    }
  }
}

// A project whose forms write a computed column, as an earlier synchronisation left it: the
// check counts the field, and a synchronisation takes the forms off it.
TEST_F(ColumnDefaults, TheCheckCountsAFormThatWritesAComputedColumnAndASyncMendsIt) {
  for (const Dbms kind : kAllDbms) {
    SCOPED_TRACE(dbmsName(kind));
    Ref<AGP> project = makeRef<AGP>(makeRef<EngineSession>());
    project->AddProj(u"Defaults");
    DatabaseLoadArguments arguments;
    arguments.sDbType = u"ODBC";
    arguments.sConnStr = database(kind);
    ASSERT_EQ(toUtf8(failureText(LoadDB(*project, arguments))), "");
    EXPECT_EQ(CheckDB(*project), 0) << toUtf8(project->session().lastErrorText);

    AGPField* twice = project->DB()->tables().item(Variant(u"film"))->fields().find(u"twice");
    ASSERT_NE(twice, nullptr);
    twice->properties().setting(kFldAdd) = Variant(true);
    twice->properties().setting(kFldEdit) = Variant(true);
    // The field, and its table.
    EXPECT_EQ(CheckDB(*project), 2);
    SynchronizeDB(*project);
    twice = project->DB()->tables().item(Variant(u"film"))->fields().find(u"twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_FALSE(toBool(twice->properties().setting(kFldAdd)));
    EXPECT_FALSE(toBool(twice->properties().setting(kFldEdit)));
    EXPECT_EQ(CheckDB(*project), 0);
    project->UnLoadDB();
  }
}

}  // namespace
}  // namespace vantorel::test
