#pragma once
// The site of the database of column kinds, as a user makes it: a project loaded from the
// database by "vantorel new", set up by configure_kinds.vbs and generated with the bundled
// template set; once per database and program.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "site/host/asp_site.hpp"
#include "site/kinds_database.hpp"

namespace vantorel::test::site {

// Makes the project of the database in folder with "vantorel new", sets it up with
// configure_kinds.vbs and then each of moreScripts (a file of tests/site, followed by the
// arguments it takes after the project's path, if any), and generates its site into
// folder/KIND; the site's folder. environment goes before each command (see runTool).
std::filesystem::path generateKindsSite(const ShopDatabase& db, const std::filesystem::path& folder,
                                        const std::vector<std::string>& moreScripts,
                                        const std::string& environment = "");

// The generated site of the database, whose tables are there; generated on first use.
const std::filesystem::path& generatedKinds(const ShopDatabase& db);

// Logs a user of the kinds database in (every one's password is "secret"); a log-in that does not
// redirect fails the test.
void logInToKindsSite(asp::AspSite& site, const std::string& login = "admin");

// One deployed site per database, its rows made afresh.
std::vector<std::pair<ShopDatabase, std::filesystem::path>> freshKindsSites(
    TestDatabases& databases);

// Runs the statements on the database, in order; a failure raises.
void runAll(const ShopDatabase& db, const std::vector<std::string>& statements);

// A table that the tests of one file add to the kinds database beside its own tables, so that
// no other site is made with it: dropped again from each database it was made in, whichever
// way the test ends.
class AddedTable {
 public:
  using Step = std::function<void(const ShopDatabase&)>;
  // make drops the table and makes it afresh with its rows; drop drops it.
  AddedTable(std::string name, Step make, Step drop);
  ~AddedTable();
  AddedTable(const AddedTable&) = delete;
  AddedTable& operator=(const AddedTable&) = delete;

  // One deployed site per database below the databases' folder / sites: the kinds database's
  // rows and this table made afresh, the project set up further by script (a file of
  // tests/site) and generated once per database and program.
  std::vector<std::pair<ShopDatabase, std::filesystem::path>> freshSites(TestDatabases& databases,
                                                                         const std::string& script,
                                                                         const std::string& sites);

 private:
  std::string name_;
  Step make_;
  Step drop_;
  std::vector<ShopDatabase> made_;
};

// A text as it stands in a URL's query.
std::string urlPart(const std::string& text);
// The list page of the table searched for field by the operator op with the values.
std::string searchUrl(const std::string& table, const std::string& field, const std::string& op,
                      const std::string& value, const std::string& value2);

}  // namespace vantorel::test::site
