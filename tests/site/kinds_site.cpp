/*
 * Builds and deploys the generated site of the kinds database for the site tests.
 * generateKindsSite runs the tool through new, the configure script, any further scripts and
 * generate. generatedKinds and AddedTable::freshSites cache generated sites in static maps under a
 * static temporary folder, so each site is generated once per program and key, while each call
 * resets the rows and deploys a copy. AddedTable drops its table from every database it was made
 * in, reporting a failed drop as a test failure.
 */
#include "site/kinds_site.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/text/unicode.hpp"
#include "site/shop_site.hpp"
#include "support/temp_home.hpp"

namespace vantorel::test::site {

namespace fs = std::filesystem;

namespace {

// Two levels above the test data folder; the scripts' paths are joined to it.
const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

}  // namespace

const fs::path& generatedKinds(const ShopDatabase& db) {
  static TempDir folder;
  static std::map<std::string, fs::path> sites;
  // operator[] inserts an empty path for a kind not seen before, so an empty path means the site
  // is not generated yet.
  fs::path& site = sites[db.kind];
  if (site.empty()) site = generateKindsSite(db, folder.path(), {});
  return site;
}

fs::path generateKindsSite(const ShopDatabase& db, const fs::path& folder,
                           const std::vector<std::string>& moreScripts,
                           const std::string& environment) {
  const fs::path project = folder / (std::string(db.kind) + ".vtp");
  const fs::path out = folder / db.kind;
  // The connection string is wrapped in single quotes for the shell, stdin comes from /dev/null
  // and stderr is merged into stdout.
  runTool("new " + project.string() + " --connect '" + toUtf8(db.connectionString) +
              "' </dev/null 2>&1",
          environment);
  runTool("run " + (kSource / "tests/site/configure_kinds.vbs").string() + " " + project.string() +
              " " + std::string(VANTOREL_SAMPLE_ZIP),
          environment);
  for (const std::string& script : moreScripts) {
    // The file ends at the first space and the arguments keep that space: "extra.vbs a b" runs
    // extra.vbs with " a b" appended after the project's path; with no space the whole text is the
    // file.
    const std::size_t blank = script.find(' ');
    const std::string file = script.substr(0, blank);
    const std::string arguments = blank == std::string::npos ? "" : script.substr(blank);
    runTool("run " + (kSource / "tests/site" / file).string() + " " + project.string() + arguments,
            environment);
  }
  runTool("generate " + project.string() + " --destination " + out.string(), environment);
  return out;
}

std::vector<std::pair<ShopDatabase, fs::path>> freshKindsSites(TestDatabases& databases) {
  std::vector<std::pair<ShopDatabase, fs::path>> all;
  for (const ShopDatabase& db : kindsDatabases(databases)) {
    resetKinds(db);
    const fs::path site = databases.folder() / "kinds-sites" / db.kind;
    deploySite(generatedKinds(db), db, site);
    all.emplace_back(db, site);
  }
  return all;
}

void runAll(const ShopDatabase& db, const std::vector<std::string>& statements) {
  data::Connection c = data::Connection::open(db.connectionString).value();
  for (const std::string& sql : statements) data::execute(c, fromUtf8(sql)).value();
}

AddedTable::AddedTable(std::string name, Step make, Step drop)
    : name_(std::move(name)), make_(std::move(make)), drop_(std::move(drop)) {}

// Exceptions are caught here so that none leaves the destructor.
AddedTable::~AddedTable() {
  for (const ShopDatabase& db : made_) {
    try {
      drop_(db);
    } catch (const std::exception& e) {
      ADD_FAILURE() << db.label << ": " << name_ << " stays: " << e.what();
    }
  }
}

std::vector<std::pair<ShopDatabase, fs::path>> AddedTable::freshSites(TestDatabases& databases,
                                                                      const std::string& script,
                                                                      const std::string& sites) {
  static TempDir folder;
  static std::map<std::string, fs::path> generated;
  std::vector<std::pair<ShopDatabase, fs::path>> all;
  for (const ShopDatabase& db : kindsDatabases(databases)) {
    resetKinds(db);
    // The database is recorded before make_ runs, so a make that throws partway is still dropped.
    made_.push_back(db);
    make_(db);
    // Keyed by script and kind, and each script generates into its own subfolder named by its
    // stem, so sites of different scripts never share a folder.
    fs::path& site = generated[script + "/" + db.kind];
    if (site.empty()) {
      const fs::path scriptFolder = folder.path() / fs::path(script).stem();
      fs::create_directories(scriptFolder);
      site = generateKindsSite(db, scriptFolder, {script});
    }
    const fs::path deployed = databases.folder() / sites / db.kind;
    deploySite(site, db, deployed);
    all.emplace_back(db, deployed);
  }
  return all;
}

std::string urlPart(const std::string& text) {
  return asp::urlEncodeUtf8(fromUtf8(text));
}

std::string searchUrl(const std::string& table, const std::string& field, const std::string& op,
                      const std::string& value, const std::string& value2) {
  // For example, table "kinds", field "id", op "LIKE" and values "a" and "b" give
  // "kindslist.asp?o_id=LIKE&s_id=a&s2_id=b".
  return table + "list.asp?o_" + field + "=" + urlPart(op) + "&s_" + field + "=" + urlPart(value) +
         "&s2_" + field + "=" + urlPart(value2);
}

void logInToKindsSite(asp::AspSite& site, const std::string& login) {
  const asp::PageRun run = postLogin(site, login, "secret");
  // ASSERT_EQ in a void helper returns only from this function, and the calling test goes on.
  ASSERT_EQ(run.response.statusCode(), 302) << login << run.text();
}

}  // namespace vantorel::test::site
