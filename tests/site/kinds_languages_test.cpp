// The language chooser of the site of the database of column kinds, on SQLite, PostgreSQL and
// MariaDB: choosing a language on a record's page or a searched list shows the same page again,
// its record or its rows with it.
#include <gtest/gtest.h>

#include <map>

#include "platform/text/unicode.hpp"
#include "site/host/asp_site.hpp"
#include "site/html_forms.hpp"
#include "site/kinds_site.hpp"
#include "site/shop_site.hpp"
#include "support/temp_home.hpp"

namespace vantorel::test::site {
namespace {

namespace fs = std::filesystem;
using asp::AspSite;
using asp::PageRun;

class KindsLanguages : public DatabaseTest {};

const fs::path& generatedWithLanguages(const ShopDatabase& db) {
  static TempDir folder;
  static std::map<std::string, fs::path> sites;
  fs::path& site = sites[db.kind];
  if (site.empty())
    site = generateKindsSite(db, folder.path(), {"configure_languages.vbs lang.xml"});
  return site;
}

TEST_F(KindsLanguages, ChoosingALanguageKeepsThePageAndItsRecord) {
  for (const ShopDatabase& db : kindsDatabases(databases())) {
    SCOPED_TRACE(db.label);
    resetKinds(db);
    const fs::path root = databases().folder() / "language-sites" / db.kind;
    deploySite(generatedWithLanguages(db), db, root);
    AspSite site(root);
    for (const std::string page : {"kindsview.asp?k_id=2", "kindsedit.asp?k_id=2",
                                   "kindsdelete.asp?k_id=2", "kindslist.asp?q=Empty"}) {
      const PageRun shown = site.get(page);
      ASSERT_EQ(shown.response.statusCode(), 200) << page << shown.text();
      const asp::FormFields chosen = formAsSent(shown.text(), "<form class=\"language\"");
      std::string url = page.substr(0, page.find('?')) + "?";
      for (const auto& [name, value] : chosen) {
        url += name + "=" + asp::urlEncodeUtf8(fromUtf8(value)) + "&";
      }
      const PageRun again = site.get(url.substr(0, url.size() - 1));
      EXPECT_EQ(again.response.statusCode(), 200) << url << again.text();
      EXPECT_TRUE(contains(again.text(), "Empty")) << url;
      EXPECT_FALSE(contains(again.text(), "Ærøskøbing")) << url;
    }
  }
}

}  // namespace
}  // namespace vantorel::test::site
