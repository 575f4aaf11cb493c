// What a project cannot hold is named, with the reason, by `vantorel new`, `check` and `sync`:
// a table or a column whose name another has in another letter case (a project's names ignore
// case), and a table the user may not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "database/project_database_load.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "support/schema_script.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "surface/load_entries.hpp"

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

const std::string kCli = VANTOREL_CLI_PATH;

class LeftOut : public DatabaseTest {
 protected:
  std::string cli(const std::string& arguments, int expectedCode = 0) {
    std::string output;
    EXPECT_EQ(runCommand("env -u VANTOREL_ANSWERS " + kCli + " " + arguments + " </dev/null 2>&1",
                         output),
              expectedCode)
        << output;
    return output;
  }
  static void expectNamed(const std::string& output, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      EXPECT_NE(output.find(line), std::string::npos) << "missing: " << line << "\n" << output;
    }
  }

  TempDir dir_;
};

struct Case {
  Dbms dbms;
  std::vector<std::u16string> schema;
  std::vector<std::string> named;  // lines each command prints
};

TEST_F(LeftOut, NewCheckAndSyncNameWhatTheProjectCannotHoldAndWhy) {
  const Case cases[] = {
      {Dbms::Postgres,
       {u"CREATE TABLE \"Twin\" (id INTEGER PRIMARY KEY, \"Case\" INTEGER, \"case\" INTEGER, "
        u"été VARCHAR(10))",
        u"CREATE TABLE twin (id INTEGER PRIMARY KEY)"},
       {"  TABLE Twin: Vantorel: TABLE public.twin not loaded: its name is taken by TABLE "
        "public.Twin!",
        "  TABLE Twin: Vantorel: Duplicate Column Name - case found!"}},
      {Dbms::MariaDb,
       {u"CREATE TABLE Twin (id INTEGER PRIMARY KEY, `Case` INTEGER, été VARCHAR(10))",
        u"CREATE TABLE twin (id INTEGER PRIMARY KEY)"},
       {"  TABLE Twin: Vantorel: TABLE twin not loaded: its name is taken by TABLE Twin!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(dbmsName(c.dbms));
    const std::u16string connection = freshDatabase(databases(), c.dbms);
    run(connection, c.schema);
    const fs::path project = dir_.path() / (std::string(dbmsName(c.dbms)) + ".vtp");
    const std::string made =
        cli("new " + project.string() + " --connect '" + toUtf8(connection) + "'");
    expectNamed(made, c.named);
    // The project holds the first of each name, and says so whenever it is used.
    expectNamed(cli("check " + project.string() + " --destination " +
                    (dir_.path() / (std::string(dbmsName(c.dbms)) + "-site")).string()),
                c.named);
    const std::string synced = cli("sync --dry-run " + project.string());
    expectNamed(synced, c.named);
    EXPECT_NE(synced.find("Left out (a project's names ignore letter case):"), std::string::npos)
        << synced;
    EXPECT_NE(synced.find("the project matches its database"), std::string::npos) << synced;
  }
}

// A table the user may not read is named with the server's reason; the others load.
TEST_F(LeftOut, NewNamesATableItCouldNotRead) {
  const std::u16string connection = freshDatabase(databases(), Dbms::Postgres);
  run(connection, {u"CREATE TABLE genre (genre_id INTEGER PRIMARY KEY, name VARCHAR(40))",
                   u"CREATE TABLE invoice (id INTEGER PRIMARY KEY, total NUMERIC(8,2))"});
  const std::u16string database = connection.substr(
      connection.find(u"Database=") + 9,
      connection.find(u';', connection.find(u"Database=")) - connection.find(u"Database=") - 9);
  run(connection, {u"CREATE USER " + database + u"_reader PASSWORD 'pw'",
                   u"GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + database + u"_reader",
                   u"REVOKE SELECT ON invoice FROM " + database + u"_reader"});
  const std::u16string reader =
      databases().postgres().connectionString(database, database + u"_reader", u"pw");
  const fs::path project = dir_.path() / "reader.vtp";
  const std::string made = cli("new " + project.string() + " --connect '" + toUtf8(reader) + "'");
  EXPECT_NE(made.find("Created "), std::string::npos) << made;
  expectNamed(made, {"  TABLE invoice: ", "permission denied"});
  EXPECT_EQ(made.find("TABLE genre:"), std::string::npos) << made;
}

// MariaDB lists only the tables a user may read: LoadTable of another says that the server
// refused it, of a missing one that it is not there, and of a name the project holds in another
// letter case which table holds it.
TEST_F(LeftOut, LoadTableOnMariaDbTellsARefusalFromAMissingTable) {
  const std::u16string connection = freshDatabase(databases(), Dbms::MariaDb);
  run(connection, {u"CREATE TABLE Album (id INTEGER PRIMARY KEY, title VARCHAR(40))",
                   u"CREATE TABLE Customer (id INTEGER PRIMARY KEY, name VARCHAR(40))"});
  const std::u16string database = connection.substr(
      connection.find(u"Database=") + 9,
      connection.find(u';', connection.find(u"Database=")) - connection.find(u"Database=") - 9);
  const std::u16string user = database + u"_r";
  run(connection, {u"CREATE USER '" + user + u"'@'%' IDENTIFIED BY 'pw'",
                   u"GRANT SELECT ON `" + database + u"`.Album TO '" + user + u"'@'%'"});
  Ref<AGP> agp = makeRef<AGP>(makeRef<EngineSession>());
  agp->AddProj(u"Reader");
  DatabaseLoadArguments a;
  a.sDbType = u"ODBC";
  a.sConnStr = databases().mariadb().connectionString(database, user, u"pw");
  ASSERT_EQ(toUtf8(failureText(LoadDB(*agp, a))), "");
  ASSERT_FALSE(agp->DB()->tables().tableExist(Variant(u"Customer")));
  const struct {
    const char16_t* table;
    std::vector<std::string> said;
  } cases[] = {
      {u"Customer", {": Table Customer could not be read! ", "denied"}},
      // The server tells such a user no more of a table that is not there.
      {u"Nowhere", {": Table Nowhere could not be read! ", "denied"}},
      {u"album",
       {": Table album cannot be added: the project has TABLE Album, and its names ignore letter "
        "case!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.table));
    LoadTable(*agp, c.table);
    const std::string error = toUtf8(agp->session().lastErrorText);
    for (const std::string& part : c.said) {
      EXPECT_NE(error.find(part), std::string::npos) << error;
    }
  }
  agp->UnLoadDB();

  // A user who may read the whole database hears that it is not there.
  agp = makeRef<AGP>(makeRef<EngineSession>());
  agp->AddProj(u"Owner");
  a.sConnStr = connection;
  ASSERT_EQ(toUtf8(failureText(LoadDB(*agp, a))), "");
  LoadTable(*agp, u"Nowhere");
  EXPECT_NE(toUtf8(agp->session().lastErrorText).find(": Table Nowhere not found!"),
            std::string::npos)
      << toUtf8(agp->session().lastErrorText);
  agp->UnLoadDB();
}

}  // namespace
}  // namespace vantorel::test
