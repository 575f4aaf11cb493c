// The example shop on SQLite in headless Chromium, used as a visitor uses it: every step's page
// is checked as BrowserVisit checks pages (console, requests, axe-core, tidy, phone layout).
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/browser_sites.hpp"
#include "browser/browser_visit.hpp"
#include "browser/site_actions.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::browser {
namespace {

class ShopInBrowser : public DatabaseTest {
 protected:
  site::ShopDatabase sqlite() {
    for (const site::ShopDatabase& db : site::shopDatabases(databases())) {
      if (db.dbms == Dbms::Sqlite) return db;
    }
    throw std::runtime_error("no SQLite database");
  }
};

TEST_F(ShopInBrowser, AVisitorDoesEverythingAndTheDataStays) {
  const site::ShopDatabase db = sqlite();
  TempDir folder;
  BrowserVisit visit(shopSite(db, folder.path()), "shop");
  // The login's user; its password is "secret", stored as its MD5 digest.
  site::query(db,
              "INSERT INTO \"Users\" (\"LoginName\", \"Password\") VALUES ('ann', "
              "'5ebe2294ecd0e0f08eab7690d2a6ee69')");
  WebDriver& b = visit.browser();

  // Before the login: the header's way in is there to be seen (BrowserVisit checks its
  // contrast with every other text's).
  visit.open("default.asp", "home");
  EXPECT_EQ(textOf(b, ".header .login a"), "Log in");
  logIn(visit, "ann", "secret");

  const std::vector<std::string> lists = everyList(visit);
  for (const std::string& problem : visit.styleSheetProblems()) ADD_FAILURE() << problem;
  EXPECT_NE(std::find(lists.begin(), lists.end(), "Productslist.asp"), lists.end());

  // Paging and sorting of the 25 products, five a page.
  visit.open("Productslist.asp?size=5", "list");
  const std::vector<std::string> first = column(visit, 2);
  ASSERT_EQ(first.size(), 5u);
  b.follow(b.find(".pager a[rel=next], .pager a"));
  visit.check("list-next");
  EXPECT_NE(column(visit, 2), first);
  visit.open("Productslist.asp?size=5", "list");
  b.follow(b.findAll("table.grid th a").at(1));
  visit.check("list-sorted");
  b.follow(b.findAll("table.grid th a").at(1));
  visit.check("list-sorted");
  const std::vector<std::string> descending = column(visit, 2);
  EXPECT_EQ(descending.front(), "Product 25");

  // The simple search, then the advanced one.
  visit.open("Productslist.asp", "list");
  b.type(b.find("form.search input[name=q]"), "Product 07");
  submit(visit, "form.search input[type=submit]", "list-searched");
  EXPECT_EQ(column(visit, 2), std::vector<std::string>{"Product 07"});
  visit.open("Productssearch.asp", "search");
  b.type(b.find("input[name=s_UnitPrice]"), "12");
  b.type(b.find("input[name=s2_UnitPrice]"), "13");
  submit(visit, "form.record input[type=submit]", "list-searched");
  EXPECT_EQ(column(visit, 2), std::vector<std::string>{"Product 12"});

  visit.open("Productsview.asp?k_ProductID=3", "view");

  // Add, then edit one field, then delete through the confirm dialog.
  visit.open("Categoriesadd.asp", "add");
  b.type(b.find("[name=x_CategoryName]"), "Grains");
  submit(visit, "form.record p.actions input[type=submit]", "added");
  const std::string added = site::scalar(
      db, "SELECT \"CategoryID\" FROM \"Categories\" WHERE \"CategoryName\" = 'Grains'");
  ASSERT_FALSE(added.empty());

  const auto before = storedRows(db, "Products", "ProductID");
  visit.open("Productsedit.asp?k_ProductID=3", "edit");
  const std::string name = b.find("[name=x_ProductName]");
  b.clear(name);
  b.type(name, "Product three");
  submit(visit, "form.record p.actions input[type=submit]", "saved");
  auto expected = before;
  expected[2][1] = "Product three";
  EXPECT_EQ(storedRows(db, "Products", "ProductID"), expected);

  deleteConfirmed(visit, "Categoriesdelete.asp?k_CategoryID=" + added);
  EXPECT_EQ(site::scalar(db, "SELECT COUNT(*) FROM \"Categories\" WHERE \"CategoryID\" = " + added),
            "0");

  // Every product and order saved unchanged keeps every byte.
  for (const auto& [table, key, page] :
       {std::tuple{"Products", "ProductID", "Productsedit.asp?k_ProductID="},
        std::tuple{"Customers", "CustomerID", "Customersedit.asp?k_CustomerID="},
        std::tuple{"Employees", "EmployeeID", "Employeesedit.asp?k_EmployeeID="}}) {
    const auto stored = storedRows(db, table, key);
    for (const auto& row : stored) saveUnchanged(visit, page + row[0]);
    EXPECT_EQ(storedRows(db, table, key), stored) << table;
  }

  // A picture uploaded, and downloaded again by the browser with every byte.
  const std::string photo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3000, '\xa5') + "end";
  const std::filesystem::path file = folder.path() / "picture.png";
  test::writeFile(file, photo);
  visit.open("Productsedit.asp?k_ProductID=1", "edit-upload");
  b.type(b.find("input[type=file][name=x_Picture]"), file.string());
  submit(visit, "form.record p.actions input[type=submit]", "saved");
  visit.open("Productsview.asp?k_ProductID=1", "view-upload");
  const std::string bytes = downloadShown(visit);
  EXPECT_EQ(bytes, photo);

  chooseLanguage(visit, "deutsch.xml");
  EXPECT_EQ(textOf(b, "nav.menu li a"), kGermanHome);
  EXPECT_EQ(b.run("return document.documentElement.lang;"), "de");
  chooseLanguage(visit, "lang.xml");
  EXPECT_EQ(textOf(b, "nav.menu li a"), "Home");

  logOut(visit);
}

// Style settings that are not CSS (text that would end its rule, a yes/no value, a colour
// without its #, sizes of nothing or less) are written as valid CSS: the template's default
// where the value is not one, and a list whose cells keep their padding and border. The header's
// text takes a colour that reads on the header's (BrowserVisit checks every text's contrast).
TEST_F(ShopInBrowser, EveryStyleSettingIsWrittenAsValidCss) {
  const site::ShopDatabase db = sqlite();
  TempDir folder;
  BrowserVisit visit(shopSite(db, folder.path(), "configure_odd_styles.vbs"), "shop-odd-styles");
  visit.open("default.asp", "home");
  EXPECT_EQ(textOf(visit.browser(), ".header .login a"), "Log in");
  visit.open("Categorieslist.asp", "list");
  for (const std::string& problem : visit.styleSheetProblems()) ADD_FAILURE() << problem;
  WebDriver& b = visit.browser();
  EXPECT_EQ(b.run("return getComputedStyle(document.body).display;"), "block");
  EXPECT_EQ(b.run("return getComputedStyle(document.querySelector('.header')).backgroundColor;"),
            "rgb(240, 230, 140)");
  EXPECT_EQ(b.run("return getComputedStyle(document.body).fontSize;"), "15px");
}

}  // namespace
}  // namespace vantorel::test::browser
