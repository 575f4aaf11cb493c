// The site "vantorel new" makes of the database of column kinds, with its login and rows that
// belong to their users, on PostgreSQL and MariaDB in headless Chromium: every step's page is
// checked as BrowserVisit checks pages, and every row of the tables of edge values saved
// unchanged in the browser stays as it was stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/browser_sites.hpp"
#include "browser/browser_visit.hpp"
#include "browser/site_actions.hpp"
#include "site/kinds_database.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::browser {
namespace {

class KindsInBrowser : public DatabaseTest {};

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(KindsInBrowser, AUserDoesEverythingWithHisOwnRowsAndTheDataStays) {
  for (const site::ShopDatabase& db : site::kindsDatabases(databases())) {
    if (db.dbms == Dbms::Sqlite) continue;  // the shop's test covers SQLite
    SCOPED_TRACE(db.label);
    TempDir folder;
    BrowserVisit visit(kindsSite(db, folder.path()), std::string("kinds-") + db.kind);
    WebDriver& b = visit.browser();

    visit.open("default.asp", "home");
    EXPECT_EQ(textOf(b, ".header .login a"), "Log in");
    logIn(visit, "ann", "secret");
    everyList(visit);
    for (const std::string& problem : visit.styleSheetProblems()) ADD_FAILURE() << problem;

    // Her own notes only; one added, one changed, the added one deleted.
    visit.open("noteslist.asp", "list");
    std::vector<std::string> texts = b.run(
                                          "return [...document.querySelectorAll('table.grid "
                                          "td')].map(t => t.textContent.trim());")
                                         .get<std::vector<std::string>>();
    EXPECT_TRUE(has(texts, "ann first"));
    EXPECT_FALSE(has(texts, "bob private"));
    visit.open("notesview.asp?k_id=1", "view");
    visit.open("notesadd.asp", "add");
    b.type(b.find("[name=x_body]"), "ann third");
    submit(visit, "form.record p.actions input[type=submit]", "added");
    const std::string added = site::scalar(db, "SELECT id FROM notes WHERE body = 'ann third'");
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(site::scalar(db, "SELECT owner_id FROM notes WHERE id = " + added), "1");
    const auto notes = storedRows(db, "notes", "id");
    visit.open("notesedit.asp?k_id=1", "edit");
    const std::string body = b.find("[name=x_body]");
    b.clear(body);
    b.type(body, "ann changed");
    submit(visit, "form.record p.actions input[type=submit]", "saved");
    auto expected = notes;
    expected[0][2] = "ann changed";
    EXPECT_EQ(storedRows(db, "notes", "id"), expected);
    deleteConfirmed(visit, "notesdelete.asp?k_id=" + added);
    EXPECT_EQ(site::scalar(db, "SELECT COUNT(*) FROM notes WHERE id = " + added), "0");

    // Paging and sorting of the visits, five a page.
    visit.open("visitslist.asp?size=5", "list");
    const std::vector<std::string> first = column(visit, 2);
    ASSERT_EQ(first.size(), 5u);
    b.follow(b.find(".pager a"));
    visit.check("list-next");
    EXPECT_NE(column(visit, 2), first);
    b.follow(b.findAll("table.grid th a").at(0));
    visit.check("list-sorted");

    // The simple and the advanced search of the kinds.
    visit.open("kindslist.asp", "list");
    b.type(b.find("form.search input[name=q]"), "Empty");
    submit(visit, "form.search input[type=submit]", "list-searched");
    texts = b.run(
                 "return [...document.querySelectorAll('table.grid td')].map(t => "
                 "t.textContent.trim());")
                .get<std::vector<std::string>>();
    EXPECT_TRUE(has(texts, "Empty"));
    visit.open("kindssearch.asp", "search");
    b.type(b.find("input[name=s_name]"), "Empty");
    submit(visit, "form.record input[type=submit]", "list-searched");
    texts = b.run(
                 "return [...document.querySelectorAll('table.grid td')].map(t => "
                 "t.textContent.trim());")
                .get<std::vector<std::string>>();
    EXPECT_TRUE(has(texts, "Empty"));

    // Every row of the tables of edge values saved unchanged keeps every byte.
    for (const char* table : {"kinds", "edges", "visits"}) {
      const auto stored = storedRows(db, table, "id");
      ASSERT_FALSE(stored.empty()) << table;
      for (const auto& row : stored)
        saveUnchanged(visit, std::string(table) + "edit.asp?k_id=" + row[0]);
      EXPECT_EQ(storedRows(db, table, "id"), stored) << table;
    }

    // A picture uploaded into a column of bytes, and downloaded again with every byte.
    const std::string picture =
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2000, '\0') + "\xff";
    const std::filesystem::path file = folder.path() / "picture.png";
    test::writeFile(file, picture);
    visit.open("kindsedit.asp?k_id=1", "edit");
    b.type(b.find("input[type=file][name=x_data]"), file.string());
    submit(visit, "form.record p.actions input[type=submit]", "saved");
    visit.open("kindsview.asp?k_id=1", "view");
    EXPECT_EQ(downloadShown(visit), picture);
    std::string hex;
    for (const unsigned char c : picture) {
      hex += "0123456789abcdef"[c >> 4];
      hex += "0123456789abcdef"[c & 15];
    }
    EXPECT_EQ(site::scalar(db, "SELECT data FROM kinds WHERE id = 1"), hex);

    chooseLanguage(visit, "deutsch.xml");
    EXPECT_EQ(textOf(b, "nav.menu li a"), kGermanHome);
    EXPECT_EQ(b.run("return document.documentElement.lang;"), "de");
    chooseLanguage(visit, "lang.xml");
    logOut(visit);
  }
}

}  // namespace
}  // namespace vantorel::test::browser
