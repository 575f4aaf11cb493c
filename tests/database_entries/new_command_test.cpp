// `vantorel new` as a user runs it: a project made from each kind of database, its site
// generated and every page compiled by our VBScript engine; and the failures that must leave no
// project file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database_entries/shop_schema.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "support/db_servers.hpp"
#include "support/schema_script.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

// The command-line program's path, fixed at build time; every command in this file is a shell line
// that begins with it.
const std::string kCli = VANTOREL_CLI_PATH;

// A shell word: the text in single quotes.
std::string quoted(const std::string& text) {
  // Each single quote inside is written as '\'' (close the quote, an escaped quote, reopen), so
  // it's becomes 'it'\''s' and the shell reads it back as one word.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class NewCommand : public DatabaseTest {
 protected:
  // Only builds a path inside the test's temporary folder; the file itself is made later by
  // `vantorel new`, if at all.
  std::string project(const char* name) const { return (dir_.path() / name).string(); }
  // Always writes the same file, "password", so a later call replaces the earlier password; the
  // returned path is what --password-file takes.
  std::string writePassword(const std::string& password) const {
    const fs::path file = dir_.path() / "password";
    std::ofstream(file) << password << "\n";
    return file.string();
  }
  // PostgreSQL's connection string without the user and password, which come apart.
  std::string postgresWithoutLogin() {
    // The port comes from the running test server, so the string reaches it on whatever port it
    // listens.
    return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" +
           std::to_string(databases().postgres().port()) + ";Database=vantorel";
  }

  // Holds every project file, generated site and password file a test makes, so none of them
  // outlive the test.
  TempDir dir_;
};

TEST_F(NewCommand, MakesAProjectFromEachKindWhoseSiteCompiles) {
  struct Case {
    const char* label;
    std::string arguments;
    std::string table;  // a table the project file must hold
  } cases[] = {
      {"SQLite", "--connect " + quoted(toUtf8(connectionStringFor(databases(), Dbms::Sqlite))),
       "orders"},
      {"PostgreSQL",
       "--connect " + quoted(postgresWithoutLogin()) + " --user test --password-file " +
           writePassword("test"),
       "orders"},
      {"PostgreSQL DSN", "--connect vantorel_pg --type odbc --user test", "orders"},
      {"MariaDB", "--connect " + quoted(toUtf8(connectionStringFor(databases(), Dbms::MariaDb))),
       "orders"},
      {"Access",
       "--connect " +
           quoted((fs::path(VANTOREL_TEST_DATA) / "access" / "queryTestV2000.mdb").string()),
       "Table1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = project(("shop" + std::to_string(++n) + ".vtp").c_str());
    std::string output;
    // The environment password is set for every case, including SQLite and Access, whose
    // connection strings carry no login.
    ASSERT_EQ(
        runCommand("VANTOREL_PASSWORD=test " + kCli + " new " + quoted(file) + " " + c.arguments,
                   output),
        0)
        << output;
    // rfind starting at position 0 can only match at 0, so this checks that the output begins with
    // the prefix.
    EXPECT_EQ(output.rfind("Created " + file + " with ", 0), 0U) << output;
    const std::string saved = readFile(file);
    // A table name appears in double quotes in the project file; Access is checked for Table1 from
    // its test file, not orders.
    EXPECT_NE(saved.find("\"" + c.table + "\""), std::string::npos);
    // The password is never shown.
    EXPECT_EQ(output.find("test\n"), std::string::npos);

    const fs::path site = dir_.path() / ("site" + std::to_string(n));
    output.clear();
    ASSERT_EQ(
        runCommand(kCli + " generate " + quoted(file) + " --destination " + quoted(site.string()),
                   output),
        0)
        << output;
    // Each entry pairs a page name with its problem text, and an empty text means the page
    // compiled. Requiring more than three pages keeps an empty or nearly empty site from passing.
    const auto pages = pageProblems(site);
    for (const auto& [name, problem] : pages) EXPECT_EQ(problem, "") << name;
    EXPECT_GT(pages.size(), 3U);
  }
}

// The README's main job: the example SQLite database made into a project and its site.
TEST_F(NewCommand, TheExampleShopDatabaseBecomesASite) {
  // The example sits under examples/shop in the folder two levels above the test data folder.
  const fs::path source = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();
  const fs::path site = dir_.path() / "shop-site";
  const std::string file = project("shop-db.vtp");
  std::string output;
  // The example script is given the program built here through VANTOREL, then the site folder,
  // then the project file.
  ASSERT_EQ(runCommand("VANTOREL=" + kCli + " " + (source / "examples/shop/shop-site").string() +
                           " " + quoted(site.string()) + " " + quoted(file),
                       output),
            0)
      << output;
  const std::string saved = readFile(file);
  for (const char* table :
       {"Categories", "Products", "Customers", "Orders", "OrderDetails", "OrderTotals"}) {
    EXPECT_NE(saved.find(std::string("\"") + table + "\""), std::string::npos) << table;
  }
  for (const char* page : {"default.asp", "Orderslist.asp", "OrderDetailsedit.asp"}) {
    EXPECT_TRUE(fs::is_regular_file(site / page)) << page;
  }
  for (const auto& [name, problem] : pageProblems(site)) EXPECT_EQ(problem, "") << name;
}

// The login given apart joins a connection string once: a string naming its own password keeps
// it, and a SQLite file, which has no password, gets none that the site's config.asp would carry.
TEST_F(NewCommand, TheLoginJoinsTheConnectionStringOnce) {
  // Passed as given and expected back unchanged as DBConnstr, since no login may be added to a
  // SQLite string.
  const std::string sqlite = toUtf8(connectionStringFor(databases(), Dbms::Sqlite));
  const struct {
    const char* label;
    std::string environment;
    std::string arguments;
    std::string connection;  // DBConnstr as the project file holds it
    std::string notice;
  } cases[] = {
      {"SQLite with a password", "VANTOREL_PASSWORD=s3cret", "--connect " + quoted(sqlite), sqlite,
       "No database password is stored in the project file."},
      {"a string with its own password", "VANTOREL_PASSWORD=wrong",
       "--connect " + quoted(postgresWithoutLogin() + ";UID=test;PWD=test"),
       postgresWithoutLogin() + ";UID=test;PWD=test", "(DBPwd and DBConnstr)"},
      {"a string ending in ';'", "VANTOREL_PASSWORD=test",
       "--connect " + quoted(postgresWithoutLogin() + ";") + " --user test",
       postgresWithoutLogin() + ";UID=test;PWD=test", "(DBPwd and DBConnstr)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = project(("login" + std::to_string(++n) + ".vtp").c_str());
    std::string output;
    // Standard error is merged into the output, so the notice is found whichever stream prints it.
    ASSERT_EQ(runCommand(c.environment + " " + kCli + " new " + quoted(file) + " " + c.arguments +
                             " 2>&1",
                         output),
              0)
        << output;
    EXPECT_NE(output.find(c.notice), std::string::npos) << output;
    EXPECT_NE(readFile(file).find("DBConnstr=\"" + c.connection + "\""), std::string::npos)
        << readFile(file);
    // s3cret is only set in the first case, but the check runs on every file.
    EXPECT_EQ(readFile(file).find("s3cret"), std::string::npos);
  }
}

TEST_F(NewCommand, FailuresEndWithAMessageAndNoProjectFile) {
  // The port comes from freeLocalPort, where no test server listens, so only the connection
  // attempt can fail.
  const std::string unreachable =
      "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_string(freeLocalPort()) +
      ";Database=vantorel";
  struct Case {
    const char* label;
    std::string arguments;
    int exitCode;
    std::string message;
  } cases[] = {
      {"wrong password",
       "--connect " + quoted(postgresWithoutLogin()) + " --user test --password-file " +
           writePassword("wrong"),
       1,
       "vantorel new: Vantorel: Unable to connect to Data Source! User ID / Password not valid!"},
      {"unreachable server", "--connect " + quoted(unreachable) + " --user test", 1,
       "vantorel new: Vantorel: "},
      {"missing file", "--connect /no/such/shop.mdb", 1, "vantorel new: \r\nError # "},
      {"unreadable password file", "--connect x --user u --password-file /no/such/file", 1,
       "vantorel new: cannot read the password file /no/such/file"},
      {"no connection", "", 2,
       "vantorel new: missing --connect CONNECTION\nUsage: vantorel new PROJECT.vtp --connect "
       "CONNECTION"},
      {"unknown kind", "--connect x --type oracle", 2,
       "vantorel new: unknown value 'oracle' of --type (access, odbc or string)\nUsage: vantorel "
       "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = project("failed.vtp");
    std::string output;
    // Exit code 1 is expected where reaching the database or a file fails, and 2 for argument
    // errors, whose message ends with the usage line.
    EXPECT_EQ(runCommand(kCli + " new " + quoted(file) + " " + c.arguments, output), c.exitCode)
        << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(file));
    // "wrong" is the password written to the file in the first case; no message, even for a bad
    // login, may show it.
    EXPECT_EQ(output.find("wrong"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantorel::test
