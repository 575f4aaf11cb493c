/*
 * Builds each test site once per process and deploys a fresh copy of it for every test. workFolder
 * makes one temporary folder and, on its first call, sets up the English and German language files
 * there. shopSite and kindsSite run the tool's scripts on a project in that folder and generate it
 * only when no output exists yet. Every call then resets the database and deploys the generated
 * site into the caller's folder.
 */
#include "browser/browser_sites.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

#include "platform/text/unicode.hpp"
#include "site/kinds_database.hpp"
#include "site/shop_site.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::browser {

namespace fs = std::filesystem;

namespace {

// The source tree's root, two folders above the test data folder; every template and script path
// below is built from it.
const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

// The user's language folder, holding the bundled English file and a German one made from it,
// named in the user's settings store before anything is generated.
void offerGerman(const fs::path& folder) {
  // workFolder calls this on every use, so the static flag keeps the files and the settings entry
  // from being written twice.
  static bool done = false;
  if (done) return;
  done = true;
  const fs::path languages = folder / "languages";
  fs::create_directories(languages);
  const std::string english = readFile(kSource / "templates/sample/lang.xml");
  // Each replacement needs the exact attribute text; where it is absent, that part of the German
  // file stays English.
  std::string german = std::regex_replace(english, std::regex("id=\"en\" desc=\"English\""),
                                          "id=\"de\" desc=\"Deutsch\"");
  german = std::regex_replace(german, std::regex("id=\"home\" value=\"Home\""),
                              std::string("id=\"home\" value=\"") + kGermanHome + "\"");
  german = std::regex_replace(german, std::regex("id=\"language\" value=\"Language\""),
                              std::string("id=\"language\" value=\"") + kGermanLanguage + "\"");
  test::writeFile(languages / "lang.xml", english);
  test::writeFile(languages / "deutsch.xml", german);
  const fs::path store = fs::path(std::getenv("VANTOREL_HOME")) / "registry.reg";
  fs::create_directories(store.parent_path());
  const bool fresh = !fs::exists(store);
  // Opened for appending, so entries already in the store are kept.
  std::ofstream out(store, std::ios::app);
  // The header is written only into a new file, so a later append never puts it mid-file.
  if (fresh) out << "Windows Registry Editor Version 5.00\r\n";
  out << "\r\n[HKEY_CURRENT_USER\\Software\\Vantorel\\4.0\\Settings\\General]\r\n"
      << "\"LanguageFolder\"=\"" << languages.string() << "\"\r\n";
}

// The project's pages offer English and German.
void offerLanguages(const fs::path& project) {
  site::runTool("run " + (kSource / "tests/site/configure_languages.vbs").string() + " " +
                project.string() + " lang.xml,deutsch.xml");
}

const fs::path& workFolder() {
  // Static, so the folder and the sites generated in it outlive each test and are reused.
  static TempDir folder;
  offerGerman(folder.path());
  return folder.path();
}

}  // namespace

fs::path shopSite(const site::ShopDatabase& db, const fs::path& folder,
                  const std::string& moreScript) {
  static std::map<std::string, fs::path> sites;
  // operator[] inserts an empty path for an unseen script, so an empty path means not yet
  // generated.
  fs::path& generated = sites[moreScript];
  if (generated.empty()) {
    // The count already includes the new entry: the first script gives shop1, the second shop2.
    const std::string name = "shop" + std::to_string(sites.size());
    const fs::path project = workFolder() / (name + ".vtp");
    site::runTool("run " + (kSource / "examples/shop/shop.vbs").string() + " " + project.string());
    site::runTool("run " + (kSource / "tests/site/configure_shop.vbs").string() + " " +
                  project.string() + " " + std::string(VANTOREL_SAMPLE_ZIP) + " secure");
    offerLanguages(project);
    if (!moreScript.empty()) {
      site::runTool("run " + (kSource / "tests/browser" / moreScript).string() + " " +
                    project.string());
    }
    site::runTool("generate " + project.string() + " --destination " +
                  (workFolder() / name).string());
    generated = workFolder() / name;
  }
  // Runs on every call, cached or not, so each test starts from the same rows.
  site::resetShop(db);
  const fs::path deployed = folder / "shop";
  site::deploySite(generated, db, deployed);
  return deployed;
}

fs::path kindsSite(const site::ShopDatabase& db, const fs::path& folder) {
  // Resets the database before the generated folder is checked, so a reused site also starts from
  // fresh rows.
  site::resetKinds(db);
  // As a user makes it: "vantorel new" on the database, then set up and generated.
  const fs::path project = workFolder() / (std::string(db.kind) + ".vtp");
  const fs::path generated = workFolder() / db.kind;
  // Here the generated folder on disk is the cache, one per database kind.
  if (!fs::exists(generated)) {
    // The empty input keeps "new" from waiting at a prompt; its error output is merged into
    // standard output.
    site::runTool("new " + project.string() + " --connect '" + toUtf8(db.connectionString) +
                  "' </dev/null 2>&1");
    site::runTool("run " + (kSource / "tests/site/configure_kinds.vbs").string() + " " +
                  project.string() + " " + std::string(VANTOREL_SAMPLE_ZIP));
    offerLanguages(project);
    site::runTool("generate " + project.string() + " --destination " + generated.string());
  }
  const fs::path deployed = folder / (std::string("kinds-") + db.kind);
  site::deploySite(generated, db, deployed);
  return deployed;
}

}  // namespace vantorel::test::browser
