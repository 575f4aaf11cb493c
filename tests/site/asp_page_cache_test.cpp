// The test host keeps each page compiled between requests, as a server does; a page whose files
// changed is compiled again, so a site generated anew into the folder a host serves is served
// as it is now, however soon after the last request and whatever the files' sizes.
#include <gtest/gtest.h>

#include "site/host/asp_site.hpp"
#include "site/shop_site.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::site {
namespace {

using asp::AspSite;

class AspPageCache : public DatabaseTest {};

TEST_F(AspPageCache, ASiteGeneratedAgainInPlaceIsServedAnew) {
  for (const ShopDatabase& db : shopDatabases(databases())) {
    if (db.dbms != Dbms::Sqlite) continue;
    resetShop(db);
    // The shop without a login, then the same folder generated with one, while the host runs.
    const std::filesystem::path folder = deployShop(generatedShop(false), db, databases().folder());
    AspSite site(folder);
    ASSERT_EQ(site.get("Productslist.asp").response.statusCode(), 200);
    deploySite(generatedShop(true), db, folder);
    const asp::PageRun run = site.get("Productslist.asp");
    EXPECT_EQ(run.response.statusCode(), 302) << run.text();
    EXPECT_NE(run.location().find("login.asp"), std::string::npos) << run.location();
    return;
  }
  FAIL() << "no SQLite database";
}

TEST(AspPageCacheFiles, AChangedPageOrIncludeIsCompiledAgain) {
  TempDir dir;
  const std::filesystem::path root = dir.path();
  AspSite site(root);
  const auto served = [&] {
    const asp::PageRun run = site.get("page.asp");
    return run.error.empty() ? run.text() : run.error;
  };
  // Each change keeps the file's size and is made at once after the last request.
  struct Change {
    const char* file;
    const char* text;
    const char* served;
  };
  test::writeFile(root / "inc.asp", "<% x = \"a\" %>");
  test::writeFile(root / "new.asp", "<% x = \"d\" %>");
  test::writeFile(root / "page.asp", "<!--#include file=\"inc.asp\"--><%= x %>1");
  ASSERT_EQ(served(), "a1");
  for (const Change& c : {
           Change{"page.asp", "<!--#include file=\"inc.asp\"--><%= x %>2", "a2"},
           Change{"inc.asp", "<% x = \"b\" %>", "b2"},
           Change{"inc.asp", "<% x = \"c\" %>", "c2"},
           Change{"page.asp", "<!--#include file=\"new.asp\"--><%= x %>3", "d3"},
           Change{"new.asp", "<% x = \"e\" %>", "e3"},
       }) {
    test::writeFile(root / c.file, c.text);
    EXPECT_EQ(served(), c.served) << c.file << ": " << c.text;
    EXPECT_EQ(served(), c.served) << c.file << ": " << c.text << " (kept)";
  }
}

}  // namespace
}  // namespace vantorel::test::site
