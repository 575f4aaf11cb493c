// Every file of every site the tests generate is in the encoding it declares. With the settings
// a new user starts from, pages are UTF-8 and declare it; with the user's "UTF8Project" turned
// off they are written in the system code page and declare that, and a text it cannot hold
// stops the generation, naming the text and the page.
#include <gtest/gtest.h>

#include <map>

#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"
#include "site/host/asp_site.hpp"
#include "site/intl_site.hpp"
#include "site/kinds_site.hpp"
#include "site/shop_site.hpp"
#include "site/site_encoding.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::site {
namespace {

namespace fs = std::filesystem;
using asp::AspSite;

class GeneratedSiteEncoding : public DatabaseTest {};

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

// A user's settings folder as a new user gets it, with "UTF8Project" then turned off; the
// environment that runs the tool with it.
std::string homeWithUtf8Off(const fs::path& home, const ShopDatabase& db) {
  fs::create_directories(home);
  const std::string environment = "env VANTOREL_HOME=" + home.string() + " ";
  // The first run copies the machine-wide settings to the user.
  runTool("new " + (home / "first.vtp").string() + " --connect '" + toUtf8(db.connectionString) +
              "' </dev/null 2>&1",
          environment);
  const fs::path store = home / "registry.reg";
  std::string settings = readFile(store);
  const std::string on = "\"UTF8Project\"=\"True\"";
  const std::size_t at = settings.find(on);
  EXPECT_NE(at, std::string::npos) << settings;
  if (at != std::string::npos) settings.replace(at, on.size(), "\"UTF8Project\"=\"False\"");
  writeFile(store, settings);
  return environment;
}

// The kinds site generated with "UTF8Project" off, once per database.
const fs::path& plainKinds(const ShopDatabase& db) {
  static TempDir folder;
  static std::map<std::string, fs::path> sites;
  fs::path& site = sites[db.kind];
  if (site.empty()) {
    const fs::path home = folder.path() / (std::string(db.kind) + "-home");
    const std::string environment = homeWithUtf8Off(home, db);
    site = generateKindsSite(db, folder.path(), {}, environment);
  }
  return site;
}

TEST_F(GeneratedSiteEncoding, EveryFileOfEveryGeneratedSiteIsInTheEncodingItDeclares) {
  std::vector<std::pair<fs::path, int>> sites = {{generatedShop(false), kCodePageUtf8},
                                                 {generatedShop(true), kCodePageUtf8}};
  for (const ShopDatabase& db : kindsDatabases(databases())) {
    resetKinds(db);
    sites.emplace_back(generatedKinds(db), kCodePageUtf8);
    sites.emplace_back(plainKinds(db), kCodePageWindows1252);
  }
  for (const ShopDatabase& db : intlDatabases(databases())) {
    resetIntl(db);
    sites.emplace_back(generatedIntl(db), kCodePageUtf8);
  }
  for (const auto& [site, codePage] : sites) {
    SCOPED_TRACE(site.string());
    EXPECT_EQ(filesNotInTheirEncoding(site), std::vector<std::string>());
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(site)) {
      if (entry.path().extension() != ".asp") continue;
      const int declared = declaredCodePage(entry.path());
      // Pages that stand alone (not the connection file, the menu or other included parts)
      // declare the code page they are written in.
      if (declared == 0) continue;
      ++pages;
      EXPECT_EQ(declared, codePage) << entry.path().filename();
    }
    EXPECT_GT(pages, 5);
  }
}

TEST_F(GeneratedSiteEncoding, PagesInTheSystemCodePageStillSendEveryTextExactly) {
  for (const ShopDatabase& db : kindsDatabases(databases())) {
    SCOPED_TRACE(db.label);
    resetKinds(db);
    const fs::path site = databases().folder() / "plain-kinds" / db.kind;
    deploySite(plainKinds(db), db, site);
    EXPECT_EQ(readFile(site / "common.asp").rfind("<%@ Language=\"VBScript\" CodePage=1252 %>", 0),
              0U);
    AspSite host(site);
    const std::string name = "Ærøskøbing – 東京 – Ελλάδα";
    const asp::PageRun list = host.get("kindslist.asp");
    ASSERT_EQ(list.response.statusCode(), 200) << list.error << list.text();
    EXPECT_TRUE(isValidUtf8(list.response.body));
    EXPECT_TRUE(contains(list.text(), name)) << list.text();
    // The visitor's text is read in UTF-8 too.
    const asp::PageRun found = host.get("kindslist.asp?q=%E6%9D%B1%E4%BA%AC");
    ASSERT_EQ(found.response.statusCode(), 200) << found.error << found.text();
    EXPECT_TRUE(contains(found.text(), name)) << found.text();
    EXPECT_FALSE(contains(found.text(), "Empty")) << found.text();
  }
}

TEST_F(GeneratedSiteEncoding, ATextTheSystemCodePageCannotHoldStopsTheGeneration) {
  TempDir folder;
  const ShopDatabase db = intlDatabases(databases()).front();
  resetIntl(db);
  const std::string environment = homeWithUtf8Off(folder.path() / "home", db);
  const fs::path project = folder.path() / "intl.vtp";
  runTool("new " + project.string() + " --connect '" + toUtf8(db.connectionString) +
              "' </dev/null 2>&1",
          environment);
  runTool("run " + (kSource / "tests/site/configure_intl.vbs").string() + " " + project.string() +
              " " + std::string(VANTOREL_SAMPLE_ZIP),
          environment);
  std::string output;
  const int status =
      runCommand(environment + VANTOREL_CLI_PATH + " generate " + project.string() +
                     " --destination " + (folder.path() / "out").string() + " </dev/null 2>&1",
                 output);
  EXPECT_EQ(status, 1) << output;
  // The page, the character and the text around it.
  EXPECT_TRUE(contains(output, "add.asp")) << output;
  EXPECT_TRUE(contains(output, "\"名\" (U+540D)")) << output;
  EXPECT_TRUE(contains(output, "UTF8Project")) << output;
}

}  // namespace
}  // namespace vantorel::test::site
