/*
 * Generates the international test site once per database and program by running the vantorel tool
 * three times, then copies it into the test databases' folder on each call after the rows are
 * reset. generatedIntl keeps each generated folder in a static map under one static temporary
 * folder, keyed by connection string.
 */
#include "site/intl_site.hpp"

#include <map>

#include "platform/text/unicode.hpp"
#include "site/shop_site.hpp"
#include "support/temp_home.hpp"

namespace vantorel::test::site {

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

}  // namespace

fs::path generateIntlSite(const ShopDatabase& db, const fs::path& folder, const fs::path& home) {
  // A database for which holdsBmpOnly is true gets a name ending in 3, so it never shares a
  // project or folder with the other of its kind.
  const std::string name = std::string(db.kind) + (holdsBmpOnly(db) ? "3" : "");
  const fs::path project = folder / (name + ".vtp");
  const fs::path out = folder / name;
  const std::string tool = "env VANTOREL_HOME=" + home.string() + " ";
  runTool("new " + project.string() + " --connect '" + toUtf8(db.connectionString) +
              "' </dev/null 2>&1",
          tool);
  runTool("run " + (kSource / "tests/site/configure_intl.vbs").string() + " " + project.string() +
              " " + std::string(VANTOREL_SAMPLE_ZIP),
          tool);
  runTool("generate " + project.string() + " --destination " + out.string(), tool);
  return out;
}

const fs::path& generatedIntl(const ShopDatabase& db) {
  static TempDir folder;
  static std::map<std::u16string, fs::path> sites;
  fs::path& site = sites[db.connectionString];
  if (site.empty()) {
    fs::create_directories(folder.path() / "home");
    // An empty path marks a site not yet made; if generation throws, it stays empty and the next
    // call tries again.
    site = generateIntlSite(db, folder.path(), folder.path() / "home");
  }
  return site;
}

std::vector<std::pair<ShopDatabase, fs::path>> freshIntlSites(TestDatabases& databases) {
  std::vector<std::pair<ShopDatabase, fs::path>> all;
  for (const ShopDatabase& db : intlDatabases(databases)) {
    resetIntl(db);
    const fs::path& site = generatedIntl(db);
    const fs::path deployed =
        databases.folder() / "intl-sites" / (std::string(db.kind) + (holdsBmpOnly(db) ? "3" : ""));
    deploySite(site, db, deployed);
    all.emplace_back(db, deployed);
  }
  return all;
}

}  // namespace vantorel::test::site
