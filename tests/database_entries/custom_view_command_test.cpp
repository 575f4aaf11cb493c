// A project file whose custom view holds statements that change data: `vantorel check` checks
// the custom view against the database (AutoSync) on each server, and every row is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database_entries/shop_schema.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

// The command-line program's path, fixed when the tests are built; every command below goes
// through a shell with it, its input cut off by /dev/null.
const std::string kCli = VANTOREL_CLI_PATH;
// The rows put into cv_keep before any check; after each check the count must still be exactly
// this.
constexpr int kRows = 20;

// Replaces the first occurrence only; when `from` is absent the text comes back unchanged, so the
// project written below is then the stored one again.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class CustomViewCommand : public DatabaseTest {};

TEST_F(CustomViewCommand, CheckingAStoredCustomViewChangesNoRow) {
  for (const Dbms kind : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(dbmsName(kind));
    const std::u16string cs = connectionStringFor(databases(), kind);
    data::Connection connection = data::Connection::open(cs).value();
    data::execute(connection, u"CREATE TABLE cv_keep (id INTEGER PRIMARY KEY)").value();
    for (int id = 1; id <= kRows; ++id) {
      data::execute(connection, u"INSERT INTO cv_keep VALUES (" + toU16(id) + u")").value();
    }
    // Counts over the test's own connection rather than through the program, so it sees exactly
    // what each check left in the table.
    const auto rows = [&] {
      return toLong(
          data::runQuery(connection, u"SELECT count(*) AS n FROM cv_keep").value().value(0, u"n"));
    };

    TempDir dir;
    const std::string project = (dir.path() / "p.vtp").string();
    const fs::path script = dir.path() / "add_view.vbs";
    // The script opens the project, adds the custom view "cv" and saves it back; a non-empty
    // ProjErr quits with 1, which the assertion below reports with the output.
    std::ofstream(script) << "Set proj = CreateObject(\"vantorel4.AGP\")\n"
                             "proj.Load WScript.Arguments(0)\n"
                             "proj.LoadCustomView \"cv\", \"SELECT id FROM cv_keep\", False\n"
                             "If proj.ProjErr <> \"\" Then WScript.Quit 1\n"
                             "proj.Save WScript.Arguments(0)\n";
    std::string output;
    ASSERT_EQ(
        runCommand(kCli + " new " + project + " --connect '" + toUtf8(cs) + "' </dev/null 2>&1",
                   output),
        0)
        << output;
    ASSERT_EQ(
        runCommand(kCli + " run " + script.string() + " " + project + " </dev/null 2>&1", output),
        0)
        << output;
    const std::string stored = readFile(project);
    // The stored view must carry AutoSync="1", the setting under which check compares the custom
    // view with the database.
    ASSERT_NE(stored.find("AutoSync=\"1\""), std::string::npos);

    // Each text hides a change in the view's SQL: a DELETE after a WITH clause, a second statement
    // after a semicolon, or a statement inside a MariaDB executable comment. The first is written
    // with &lt; because it goes into an XML attribute.
    for (const char* text :
         {"WITH d AS (SELECT 1) DELETE FROM cv_keep WHERE id &lt;= 10; COMMIT; DELETE FROM cv_keep",
          "WITH d AS (SELECT 1) DELETE FROM cv_keep", "SELECT 1 AS a; DROP TABLE cv_keep",
          "SELECT 1 AS a /*!; DELETE FROM cv_keep */"}) {
      std::ofstream(project, std::ios::trunc)
          << replaced(stored, "TblCustomSQL=\"SELECT id FROM cv_keep\"",
                      std::string("TblCustomSQL=\"") + text + "\"");
      // The exit code is left unchecked: a check may fail on such a view, but no row may go.
      runCommand(kCli + " check " + project + " </dev/null 2>&1", output);
      EXPECT_EQ(rows(), kRows) << text << "\n" << output;
    }
    // Dropped at the end, so a later run on the same database can create the table again.
    data::execute(connection, u"DROP TABLE cv_keep").value();
  }
}

}  // namespace
}  // namespace vantorel::test
