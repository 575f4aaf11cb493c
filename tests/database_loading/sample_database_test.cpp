// Chinook and Sakila, loaded from the shared sample scripts into the program's own servers,
// read whole by the database loader into a project: every table and view with its columns and
// key. What each should hold is asked of the server's own catalogue (information_schema, or
// SQLite's sqlite_master and table_info), not of anything the loader reads.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "agp/agp.hpp"
#include "database/odbc_database_loader.hpp"
#include "database_loading/loading_schema.hpp"
#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/unicode.hpp"
#include "support/sample_databases.hpp"
#include "support/test_databases.hpp"
#include "surface/load_entries.hpp"

namespace vantorel::test {
namespace {

// What the server says a table or view holds.
struct Expected {
  // Always one of these two words: serverCatalogue folds SQLite's lowercase "view" into "VIEW" and
  // every non-view type, such as "BASE TABLE" or "table", into "TABLE".
  std::u16string type;  // TABLE or VIEW
  // The number of columns the server's catalogue lists for the table or view.
  std::int32_t columns = 0;
  // The number of columns in the primary key. A composite key counts each of its columns, and a
  // view or keyless table counts 0.
  std::int32_t keyColumns = 0;
};

// information_schema answers alike on both servers but for the name of the current schema.
std::u16string informationSchemaQuery(std::u16string_view currentSchema) {
  // The argument is pasted into the SQL unquoted, so it must be an SQL expression such as
  // current_schema() or DATABASE() that the server evaluates, not a bare schema name.
  const std::u16string schema(currentSchema);
  // The key count joins each PRIMARY KEY constraint to its columns by constraint schema,
  // constraint name and table name. A two-column key therefore yields 2, and a table with no
  // primary key yields 0.
  return u"SELECT t.table_name, t.table_type, "
         u"(SELECT COUNT(*) FROM information_schema.columns c "
         u"  WHERE c.table_schema = t.table_schema AND c.table_name = t.table_name), "
         u"(SELECT COUNT(*) FROM information_schema.table_constraints tc "
         u"  JOIN information_schema.key_column_usage k "
         u"    ON k.constraint_schema = tc.constraint_schema "
         u"   AND k.constraint_name = tc.constraint_name AND k.table_name = tc.table_name "
         u"  WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = t.table_schema "
         u"    AND tc.table_name = t.table_name) "
         u"FROM information_schema.tables t WHERE t.table_schema = " +
         schema;
}

constexpr char16_t kSqliteCatalogue[] =
    u"SELECT m.name, m.type, (SELECT COUNT(*) FROM pragma_table_info(m.name)), "
    u"(SELECT COUNT(*) FROM pragma_table_info(m.name) WHERE pk > 0) "
    u"FROM sqlite_master m WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%'";

// Opens a connection of its own and asks the server's catalogue directly. The result maps each
// table or view name to its expected type, column count and key column count.
std::map<std::u16string, Expected> serverCatalogue(const SampleDatabase& sample,
                                                   const std::u16string& connectionString) {
  data::Connection connection = data::Connection::open(connectionString).value();
  // SQLite reads sqlite_master. PostgreSQL compares against current_schema(), and every other
  // server, MariaDB here, compares against DATABASE().
  const std::u16string sql = sample.server == Dbms::Sqlite ? kSqliteCatalogue
                             : sample.server == Dbms::Postgres
                                 ? informationSchemaQuery(u"current_schema()")
                                 : informationSchemaQuery(u"DATABASE()");
  std::map<std::u16string, Expected> out;
  for (const auto& row : data::runQuery(connection, sql).value().rows) {
    const std::u16string type = toString(row.at(1));
    // Column 1 holds "VIEW" from information_schema or "view" from SQLite, and anything else
    // counts as a table. For example, a SQLite row ("Album", "table", 3, 1) becomes Album →
    // {TABLE, 3, 1}. A repeated name would overwrite the earlier entry.
    out[toString(row.at(0))] = {type == u"VIEW" || type == u"view" ? u"VIEW" : u"TABLE",
                                data::integerOf(row.at(2)), data::integerOf(row.at(3))};
  }
  return out;
}

// The samples are loaded once, by the first test that wants them.
class SampleLoad {
 public:
  // A function-local static is constructed on the first call only, so the sample scripts run at
  // most once per process however many tests call this.
  static SampleLoad& instance() {
    static SampleLoad load;
    return load;
  }
  const std::string& problem() const { return problem_; }

 private:
  // A failure is caught and kept as text rather than thrown. The constructor therefore finishes,
  // and every later test sees the same problem through problem() instead of retrying the load.
  SampleLoad() {
    TestDatabases& db = TestDatabases::instance();
    try {
      loadSampleDatabases(sharedTestData(), db.postgres(), db.mariadb(), db.folder());
    } catch (const std::exception& e) {
      problem_ = std::string("the sample databases did not load: ") + e.what();
    }
  }
  // Empty when the samples loaded without an exception; SetUp asserts that it is empty.
  std::string problem_;
};

class SampleDatabaseRealDb : public DatabaseTest {
 protected:
  // The base setup runs first, so its databases() are ready before the samples are loaded into
  // them.
  void SetUp() override {
    DatabaseTest::SetUp();
    // A skipped or already failed base setup returns here, before SampleLoad::instance() is
    // touched, so such a test never triggers the sample load.
    if (IsSkipped() || HasFatalFailure()) return;
    // An ASSERT fails this test's setup with the recorded load message, so no test body runs
    // against half-loaded samples.
    ASSERT_EQ(SampleLoad::instance().problem(), "");
  }

  // Builds the sample's connection string from the fixture's PostgreSQL, MariaDB and folder
  // handles, the same ones the samples were loaded into.
  std::u16string connectionString(const SampleDatabase& sample) {
    return sampleConnectionString(sample, databases().postgres(), databases().mariadb(),
                                  databases().folder());
  }

  // A new project whose database the loader fills; the arguments name one table or none.
  Ref<AGP> load(const SampleDatabase& sample, bool dynamic, std::u16string table = {},
                Ref<AGP> project = {}) {
    // With no project given, a fresh one gets an empty database. Passing an existing project
    // instead lets a later call fill one table of a database that an earlier dynamic load only
    // registered.
    if (!project) {
      project = makeRef<AGP>();
      project->setDB(makeRef<AGPDatabase>(project->session()));
    }
    DatabaseLoad settings(project->session());
    settings.dynamicLoad = dynamic;
    // Cleared before the load so that the check below sees only the error text this load leaves.
    project->session().lastErrorText.clear();
    // The sixth member of the connection record is the table name; left empty, the whole database
    // is loaded. A non-zero result or any remaining error text is a test failure, but the project
    // is returned regardless.
    const std::int16_t result = reportLoad(
        project->session(), settings,
        loadOdbcDatabase(settings, *project->DB(),
                         {u"DB", u"", u"", u"", connectionString(sample), std::move(table), u""}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(toUtf8(project->session().lastErrorText), "");
    return project;
  }
};

// Counts the fields the loader flagged as primary key, for comparison with the key column count
// from the server's catalogue.
std::int32_t keyColumns(AGPTable& table) {
  std::int32_t keys = 0;
  for (std::int32_t i = 0; i < table.fields().count(); ++i) {
    if (table.fields().at(static_cast<std::size_t>(i)).FldIsPrimaryKey()) ++keys;
  }
  return keys;
}

// Reads one table setting as text so that it can be compared with plain strings.
std::u16string setting(AGPTable& table, TableSetting row) {
  return toString(table.properties().setting(row));
}

// Every table and view the server lists is loaded with its columns and key, and nothing else.
void expectCatalogue(AGPDatabase& db, const std::map<std::u16string, Expected>& expected) {
  // Equal counts plus every expected name being present means the loader added nothing the server
  // did not list.
  EXPECT_EQ(db.tables().count(), static_cast<std::int32_t>(expected.size()));
  for (const auto& [name, want] : expected) {
    SCOPED_TRACE(toUtf8(name));
    // A missing table is recorded as a failure and skipped, so the remaining tables are still
    // checked.
    if (!db.tables().tableExist(Variant(name))) {
      ADD_FAILURE() << "not loaded";
      continue;
    }
    AGPTable& table = *db.tables().item(Variant(name));
    EXPECT_EQ(setting(table, kTblType), want.type);
    // "True" marks a fully read table; a dynamic whole load leaves "False" until the table is
    // read.
    EXPECT_EQ(setting(table, kTblLoaded), u"True");
    EXPECT_EQ(toUtf8(setting(table, kTblError)), "");
    EXPECT_EQ(table.fields().count(), want.columns);
    EXPECT_EQ(keyColumns(table), want.keyColumns);
  }
}

// Settings the scripts give some columns, each read by the rule of its database.
struct Spot {
  const char* sample;
  const char16_t* table;
  const char16_t* field;  // empty for a table setting
  SettingSlot row;
  const char16_t* value;
};
// Key settings list their columns in key order, separated by "\r\n". Tag values hold one quoted
// "value","value" pair per line, each line ending in "\r\n".
const Spot kSpots[] = {
    {"Chinook on SQLite", u"PlaylistTrack", u"", kTblKey, u"PlaylistId\r\nTrackId"},
    // A key of one INTEGER column is the rowid's alias, which SQLite numbers itself.
    {"Chinook on SQLite", u"Album", u"AlbumId", kFldAutoIncrement, u"True"},
    {"Chinook on SQLite", u"PlaylistTrack", u"TrackId", kFldAutoIncrement, u"False"},
    {"Chinook on PostgreSQL", u"playlist_track", u"", kTblKey, u"playlist_id\r\ntrack_id"},
    {"Chinook on MariaDB", u"Track", u"UnitPrice", kFldTypeName, u"decimal(10,2)"},
    {"Sakila on PostgreSQL", u"actor", u"actor_id", kFldAutoIncrement, u"True"},
    {"Sakila on PostgreSQL", u"film", u"rating", kFldDefault, u"G"},
    {"Sakila on PostgreSQL", u"film", u"rental_rate", kFldDefault, u"4.99"},
    {"Sakila on PostgreSQL", u"film", u"special_features", kFldTypeName, u"array"},
    {"Sakila on PostgreSQL", u"film", u"special_features", kFldEdit, u"False"},
    {"Sakila on PostgreSQL", u"film", u"rating", kFldHtmlTag, u"SELECT"},
    {"Sakila on PostgreSQL", u"film", u"rating", kFldTagValues,
     u"\"G\",\"G\"\r\n\"PG\",\"PG\"\r\n\"PG-13\",\"PG-13\"\r\n\"R\",\"R\"\r\n"
     u"\"NC-17\",\"NC-17\"\r\n"},
    {"Sakila on PostgreSQL", u"customer", u"create_date", kFldDefault, u"now"},
    {"Sakila on MariaDB", u"actor", u"actor_id", kFldAutoIncrement, u"True"},
    {"Sakila on MariaDB", u"film", u"rating", kFldTagValues,
     u"\"G\",\"G\"\r\n\"PG\",\"PG\"\r\n\"PG-13\",\"PG-13\"\r\n\"R\",\"R\"\r\n"
     u"\"NC-17\",\"NC-17\"\r\n"},
    {"Sakila on MariaDB", u"film", u"special_features", kFldHtmlTag, u"CHECKBOX"},
    {"Sakila on MariaDB", u"film", u"rental_duration", kFldDefault, u"3"},
    {"Sakila on MariaDB", u"film", u"rental_rate", kFldDefault, u"4.99"},
    {"Sakila on MariaDB", u"film", u"rating", kFldDefault, u"G"},
    {"Sakila on MariaDB", u"customer", u"active", kFldDefault, u"1"},
};

void expectSpots(AGPDatabase& db, const SampleDatabase& sample) {
  for (const Spot& spot : kSpots) {
    // Each sample checks only its own spots, matching on its label text.
    if (std::string(spot.sample) != sample.label) continue;
    SCOPED_TRACE(toUtf8(spot.table) + "." + toUtf8(spot.field));
    ASSERT_TRUE(db.tables().tableExist(Variant(std::u16string(spot.table))));
    AGPTable& table = *db.tables().item(Variant(std::u16string(spot.table)));
    // An empty field name (first character 0) marks a table setting.
    if (*spot.field == 0) {
      EXPECT_EQ(toUtf8(toString(table.properties().setting(spot.row))), toUtf8(spot.value));
      continue;
    }
    AGPField* field = table.fields().find(spot.field);
    // In this void helper, a failed ASSERT returns from expectSpots, so the rest of this sample's
    // spots go unchecked.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(toUtf8(toString(field->properties().setting(spot.row))), toUtf8(spot.value));
  }
}

TEST_F(SampleDatabaseRealDb, WholeLoadsReadEveryTableViewColumnAndKey) {
  for (const SampleDatabase& sample : sampleDatabases()) {
    SCOPED_TRACE(sample.label);
    const std::map<std::u16string, Expected> expected =
        serverCatalogue(sample, connectionString(sample));
    std::size_t tables = 0, views = 0, columns = 0, keys = 0;
    for (const auto& [name, want] : expected) {
      // The ternary picks which counter to increment by reference: views for "VIEW", tables
      // otherwise.
      ++(want.type == u"VIEW" ? views : tables);
      columns += static_cast<std::size_t>(want.columns);
      keys += static_cast<std::size_t>(want.keyColumns);
    }
    // The server's catalogue agrees with the scripts before it judges the loader.
    EXPECT_EQ(tables, sample.tables);
    EXPECT_EQ(views, sample.views);
    // A total over all objects, not a per-object minimum: for example, 10 tables and views need at
    // least 40 columns between them.
    EXPECT_GE(columns, 4 * (tables + views));
    // MariaDB's samples may have at most one table without a primary key, the others up to six;
    // for example, with 16 tables on PostgreSQL at least 10 key columns are required.
    EXPECT_GE(keys, sample.server == Dbms::MariaDb ? tables - 1 : tables - 6);

    // A static load reads every table whole, so the catalogue check can compare fields and keys
    // directly.
    Ref<AGP> project = load(sample, /*dynamic=*/false);
    expectCatalogue(*project->DB(), expected);
    expectSpots(*project->DB(), sample);
  }
}

// Reading the catalogue in bulk gives each sample's model as reading it table by table does.
TEST_F(SampleDatabaseRealDb, BulkAndTableByTableLoadsAgree) {
  for (const SampleDatabase& sample : sampleDatabases()) {
    // SQLite samples are skipped; only the PostgreSQL and MariaDB samples are compared bulk
    // against table by table.
    if (sample.server == Dbms::Sqlite) continue;
    SCOPED_TRACE(sample.label);
    expectBulkLoadAsPerTable(connectionString(sample));
  }
}

// A dynamic whole load must only register each table, with no fields and TblLoaded "False". A
// per-table load into the same project then has to bring each table up to the full catalogue.
TEST_F(SampleDatabaseRealDb, DynamicLoadsRegisterEveryTableAndReadEachOnDemand) {
  for (const SampleDatabase& sample : sampleDatabases()) {
    SCOPED_TRACE(sample.label);
    const std::map<std::u16string, Expected> expected =
        serverCatalogue(sample, connectionString(sample));
    Ref<AGP> project = load(sample, /*dynamic=*/true);
    AGPDatabase& db = *project->DB();
    ASSERT_EQ(db.tables().count(), static_cast<std::int32_t>(expected.size()));
    for (const auto& [name, want] : expected) {
      ASSERT_TRUE(db.tables().tableExist(Variant(name))) << toUtf8(name);
      AGPTable& table = *db.tables().item(Variant(name));
      EXPECT_EQ(setting(table, kTblLoaded), u"False") << toUtf8(name);
      EXPECT_EQ(table.fields().count(), 0) << toUtf8(name);
    }
    // Each call names one table and passes the same project, so that table's registration is
    // filled in place rather than a new project being made.
    for (const auto& [name, want] : expected) load(sample, /*dynamic=*/true, name, project);
    expectCatalogue(db, expected);
    expectSpots(db, sample);
  }
}

TEST_F(SampleDatabaseRealDb, CustomViewsOverJoinsNameTheirSources) {
  struct Case {
    const char* sample;
    const char16_t* sql;
    // The order of the names must match the order of the view's fields, since the joined text is
    // compared whole.
    const char16_t* fields;  // each "name=source table.source column", joined by ","
  } cases[] = {
      {"Chinook on SQLite",
       u"SELECT t.Name AS TrackName, a.Title, ar.Name AS Artist FROM Track t "
       u"JOIN Album a ON a.AlbumId = t.AlbumId JOIN Artist ar ON ar.ArtistId = a.ArtistId",
       u"TrackName=Track.Name,Title=Album.Title,Artist=Artist.Name"},
      {"Chinook on PostgreSQL",
       u"SELECT t.name AS track_name, a.title, ar.name AS artist FROM track t "
       u"JOIN album a ON a.album_id = t.album_id JOIN artist ar ON ar.artist_id = a.artist_id",
       u"track_name=track.name,title=album.title,artist=artist.name"},
      {"Chinook on MariaDB",
       u"SELECT t.Name AS TrackName, a.Title, ar.Name AS Artist FROM Track t "
       u"JOIN Album a ON a.AlbumId = t.AlbumId JOIN Artist ar ON ar.ArtistId = a.ArtistId",
       u"TrackName=Track.Name,Title=Album.Title,Artist=Artist.Name"},
      {"Sakila on PostgreSQL",
       u"SELECT f.title AS film, c.name AS category, f.rental_rate FROM film f "
       u"JOIN film_category fc ON fc.film_id = f.film_id "
       u"JOIN category c ON c.category_id = fc.category_id",
       u"film=film.title,category=category.name,rental_rate=film.rental_rate"},
      {"Sakila on MariaDB",
       u"SELECT f.title AS film, c.name AS category, f.rental_rate FROM film f "
       u"JOIN film_category fc ON fc.film_id = f.film_id "
       u"JOIN category c ON c.category_id = fc.category_id",
       u"film=film.title,category=category.name,rental_rate=film.rental_rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    // Finds the sample by its label. An unknown label leaves the pointer null, and the ASSERT
    // below stops the test.
    const SampleDatabase* sample = nullptr;
    for (const SampleDatabase& s : sampleDatabases()) {
      if (std::string(s.label) == c.sample) sample = &s;
    }
    ASSERT_NE(sample, nullptr);
    // A dynamic load is enough here: the custom view only needs the tables registered, not read.
    Ref<AGP> project = load(*sample, /*dynamic=*/true);
    AGPDatabase& db = *project->DB();
    // 0 means the view was defined. On failure, the session's error text is printed with the
    // assertion.
    ASSERT_EQ(LoadADOCustomView(db, connectionString(*sample), u"cv", c.sql), 0)
        << toUtf8(project->session().lastErrorText);
    AGPTable& table = *db.tables().item(Variant(u"cv"));
    EXPECT_EQ(setting(table, kTblType), u"CUSTOMVIEW");
    std::u16string fields;
    // Builds "name=source table.source column" for each field in order, for example
    // "Title=Album.Title", joining them with "," just like the case's expected text.
    for (std::int32_t i = 0; i < table.fields().count(); ++i) {
      AGPField& field = table.fields().at(static_cast<std::size_t>(i));
      fields += (i ? u"," : u"") + field.FldName() + u"=" +
                toString(field.properties().setting(kFldSourceTable)) + u"." +
                toString(field.properties().setting(kFldSourceField));
    }
    EXPECT_EQ(toUtf8(fields), toUtf8(c.fields));
  }
}

}  // namespace
}  // namespace vantorel::test
