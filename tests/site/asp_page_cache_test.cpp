// The test host keeps each page compiled between requests, as a server does; a page whose files
// changed is compiled again, so a site generated anew into the folder a host serves is served
// as it is now, however soon after the last request and whatever the files' sizes.
#include <gtest/gtest.h>

#include <chrono>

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
  // Each change keeps the file's size and its modification time, as a rewrite within the file
  // system's clock tick does.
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
    const std::filesystem::file_time_type before = std::filesystem::last_write_time(root / c.file);
    test::writeFile(root / c.file, c.text);
    std::filesystem::last_write_time(root / c.file, before);
    EXPECT_EQ(served(), c.served) << c.file << ": " << c.text;
    EXPECT_EQ(served(), c.served) << c.file << ": " << c.text << " (kept)";
  }
  // A file long unchanged is known by its size and time; a rewrite gives it a new time.
  std::filesystem::last_write_time(
      root / "new.asp", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(served(), "e3");
  test::writeFile(root / "new.asp", "<% x = \"f\" %>");
  EXPECT_EQ(served(), "f3");
}

// The host keeps a page's script compiled between requests; each request still starts from
// nothing an earlier one defined or changed: globals, classes, procedures and constants.
TEST(AspPageCacheFiles, EachRequestStartsAfresh) {
  TempDir dir;
  test::writeFile(dir.path() / "page.asp", R"(<%
Dim count
Class Box
  Function Label()
    Label = "page"
  End Function
End Class
Function Greeting()
  Greeting = "hello"
End Function
If Request.QueryString("change") = "1" Then
  ExecuteGlobal "Class Box : Function Label() : Label = ""changed"" : End Function : End Class"
  ExecuteGlobal "Function Greeting() : Greeting = ""bye"" : End Function"
  ExecuteGlobal "Const Added = 5"
  count = 10
End If
count = count + 1
Set b = New Box
%><%= count %> <%= b.Label %> <%= Greeting() %> <%= Added %>)");
  AspSite site(dir.path());
  const auto served = [&](const std::string& url) {
    const asp::PageRun run = site.get(url);
    return run.error.empty() ? run.text() : run.error;
  };
  EXPECT_EQ(served("page.asp?change=1"), "11 changed bye 5");
  EXPECT_EQ(served("page.asp"), "1 page hello ");
  EXPECT_EQ(served("page.asp?change=1"), "11 changed bye 5");
  EXPECT_EQ(served("page.asp"), "1 page hello ");
}

}  // namespace
}  // namespace vantorel::test::site
