// `vantorel sync` on a terminal of its own (a pseudo-terminal), as a user at the keyboard: Ctrl-C
// or Cancel at any of its questions ends the run with exit code 130, the project file as it was
// and no lock file left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/text/unicode.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "terminal_run.hpp"

namespace fs = std::filesystem;

namespace {

using vantorel::test::readFile;
using vantorel::test::TerminalRun;

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();
const std::string kCli = VANTOREL_CLI_PATH;

class SyncOnATerminal : public ::testing::Test {
 protected:
  // A new copy of the shop's database and the project `vantorel new` makes of it.
  void prepare() {
    database_ = dir_.path() / "shop.sqlite";
    project_ = (dir_.path() / "shop.vtp").string();
    fs::remove(database_);
    fs::remove(project_);
    fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", database_);
    std::string output;
    ASSERT_EQ(vantorel::test::runCommand(
                  "env -u VANTOREL_ANSWERS " + kCli + " new " + project_ +
                      " --connect 'Driver=SQLite3;Database=" + database_.string() + "' 2>&1",
                  output),
              0)
        << output;
  }
  void change(const std::vector<std::u16string>& statements) {
    vantorel::data::Connection connection =
        vantorel::data::Connection::open(u"Driver=SQLite3;Database=" +
                                         vantorel::fromUtf8(database_.string()))
            .value();
    for (const std::u16string& sql : statements) vantorel::data::execute(connection, sql).value();
  }

  vantorel::test::TempDir dir_;
  fs::path database_;
  std::string project_;
};

// Ctrl-C (the terminal's interrupt character) or Cancel typed at each question the command puts.
TEST_F(SyncOnATerminal, CtrlCAndCancelAtAQuestionEndTheRunWithNothingChanged) {
  const std::vector<std::u16string> renamedTable = {
      u"ALTER TABLE Categories RENAME TO ProductGroups"};
  // OrderDetails gains a column in its key; every column of the old key is still there. The view
  // over it goes while the table is made anew.
  const std::vector<std::u16string> widerKey = {
      u"DROP VIEW OrderTotals",
      u"CREATE TABLE OrderDetails_new (OrderID INTEGER NOT NULL, ProductID INTEGER NOT NULL, "
      u"Quantity INTEGER NOT NULL DEFAULT 1, UnitPrice NUMERIC(10,2) NOT NULL, PRIMARY KEY "
      u"(OrderID, ProductID, UnitPrice))",
      u"INSERT INTO OrderDetails_new SELECT * FROM OrderDetails",
      u"DROP TABLE OrderDetails",
      u"ALTER TABLE OrderDetails_new RENAME TO OrderDetails",
      u"CREATE VIEW OrderTotals AS SELECT o.OrderID, c.CompanyName, o.OrderDate, "
      u"SUM(d.Quantity * d.UnitPrice) AS Total FROM Orders o JOIN Customers c ON c.CustomerID = "
      u"o.CustomerID JOIN OrderDetails d ON d.OrderID = o.OrderID GROUP BY o.OrderID, "
      u"c.CompanyName, o.OrderDate"};
  struct Case {
    const char* what;
    std::vector<std::u16string> change;
    std::vector<std::string> options;
    std::vector<std::pair<std::string, std::string>> dialogue;  // awaited text, then keys typed
  } const cases[] = {
      {"Ctrl-C at the keep-or-update question",
       renamedTable,
       {},
       {{"Do you want to keep old definition", "\x03"}}},
      {"Cancel at the keep-or-update question",
       renamedTable,
       {},
       {{"Do you want to keep old definition", "Cancel\n"}}},
      {"Ctrl-C at the table pairing question",
       renamedTable,
       {"--yes"},
       {{"New table found in schema", "\x03"}}},
      {"Cancel at the table pairing question",
       renamedTable,
       {},
       {{"Do you want to keep old definition", "Update\n"},
        {"New table found in schema", "Cancel\n"}}},
      {"Ctrl-C at the key question", widerKey, {"--yes"}, {{"Keep/Update primary Key?", "\x03"}}},
      {"Cancel at the key question",
       widerKey,
       {"--yes"},
       {{"Keep/Update primary Key?", "Cancel\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare();
    change(c.change);
    const std::string before = readFile(project_);
    std::vector<std::string> arguments{"sync", project_};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    TerminalRun run(arguments);
    ASSERT_TRUE(run.started());
    for (const auto& [awaited, keys] : c.dialogue) {
      ASSERT_TRUE(run.waitFor(awaited)) << run.screen();
      run.type(keys);
    }
    EXPECT_EQ(run.wait(), 130) << run.screen();
    EXPECT_NE(run.screen().find("cancelled; the project file is unchanged"), std::string::npos)
        << run.screen();
    EXPECT_EQ(readFile(project_), before);
    EXPECT_FALSE(fs::exists(project_ + ".lock"));
    // The next run is not kept off the file.
    std::string output;
    EXPECT_EQ(vantorel::test::runCommand(kCli + " sync " + project_ + " --dry-run", output), 0)
        << output;
  }
}

}  // namespace
