#pragma once
// What a visitor does on a generated site, done in the browser: each step is checked as
// BrowserVisit checks a page.
#include <string>
#include <vector>

#include "browser/browser_visit.hpp"
#include "site/shop_database.hpp"

namespace vantorel::test::browser {

// Logs in through the login page's form; the home page shows the user afterwards.
void logIn(BrowserVisit& visit, const std::string& login, const std::string& password);
// Logs out through the header's button; the header offers the login again.
void logOut(BrowserVisit& visit);
// Submits the form (by CSS selector of its submit button) and checks the page it leads to.
void submit(BrowserVisit& visit, const std::string& button, const std::string& kind);
// Opens every list and report of the menu and checks it; their addresses.
std::vector<std::string> everyList(BrowserVisit& visit);
// Chooses the language in the menu's chooser, which shows the page again in it.
void chooseLanguage(BrowserVisit& visit, const std::string& file);
// Opens the edit page, checks that the browser would submit every stored value, and saves it
// unchanged.
void saveUnchanged(BrowserVisit& visit, const std::string& editPage);
// Deletes through the delete page's form, agreeing to the browser's confirm dialog.
void deleteConfirmed(BrowserVisit& visit, const std::string& deletePage);
// The bytes of the first file the page links to or shows (a download page), as the browser
// downloads them.
std::string downloadShown(BrowserVisit& visit);
// The texts of the list's cells of one column (from 1), top to bottom.
std::vector<std::string> column(BrowserVisit& visit, int index);

// The rows of a table as stored, every value as text ("NULL" marked apart from any text),
// ordered by the key.
std::vector<std::vector<std::string>> storedRows(const site::ShopDatabase& db,
                                                 const std::string& table, const std::string& key);

}  // namespace vantorel::test::browser
