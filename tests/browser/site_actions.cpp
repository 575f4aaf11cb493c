/*
 * Drives the shop's pages in Chromium as a visitor would, and reads stored rows straight from the
 * database to compare with them. Every step that leads to a new page goes through WebDriver and
 * then BrowserVisit::check under a kind name, so submit is the shared path for form steps.
 * storedRows opens its own connection and turns each value into comparable text.
 */
#include "browser/site_actions.hpp"

#include <gtest/gtest.h>

#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::test::browser {

void logIn(BrowserVisit& visit, const std::string& login, const std::string& password) {
  visit.open("login.asp", "login");
  WebDriver& b = visit.browser();
  b.type(b.find("input[name=login]"), login);
  b.type(b.find("input[name=password]"), password);
  submit(visit, "form.record input[type=submit]", "home-logged-in");
  EXPECT_EQ(textOf(b, ".header .login .user"), login);
}

void logOut(BrowserVisit& visit) {
  WebDriver& b = visit.browser();
  submit(visit, ".header form.logout input[type=submit]", "logged-out");
  // Once logged out, the header must have no logout form and exactly one login link.
  EXPECT_TRUE(b.findAll(".header form.logout").empty());
  EXPECT_EQ(b.findAll(".header .login a").size(), 1u);
}

void submit(BrowserVisit& visit, const std::string& button, const std::string& kind) {
  WebDriver& b = visit.browser();
  b.follow(b.find(button));
  visit.check(kind);
}

std::vector<std::string> everyList(BrowserVisit& visit) {
  WebDriver& b = visit.browser();
  // Only menu links whose address contains list.asp or report.asp are kept, e.g. Productslist.asp;
  // each is opened and checked as a report when it contains report.asp, otherwise as a list.
  const Json links = b.run(
      "return [...document.querySelectorAll('nav.menu a')].map(a => a.getAttribute('href'))"
      "  .filter(h => /(list|report)\\.asp/.test(h));");
  std::vector<std::string> pages;
  for (const Json& link : links) pages.push_back(link.get<std::string>());
  for (const std::string& page : pages) {
    visit.open(page, page.find("report.asp") == std::string::npos ? "list" : "report");
  }
  return pages;
}

void chooseLanguage(BrowserVisit& visit, const std::string& file) {
  WebDriver& b = visit.browser();
  // Clicking the option must load a new page, because follow waits for one before the check.
  b.follow(b.find("nav.menu form.language option[value='" + file + "']"));
  visit.check("language-" + file);
}

void saveUnchanged(BrowserVisit& visit, const std::string& editPage) {
  visit.open(editPage, "edit");
  for (const std::string& refused : visit.refusedFields()) {
    ADD_FAILURE() << editPage << ": the browser refuses " << refused;
  }
  submit(visit, "form.record p.actions input[type=submit]", "saved");
}

void deleteConfirmed(BrowserVisit& visit, const std::string& deletePage) {
  visit.open(deletePage, "delete");
  WebDriver& b = visit.browser();
  // The mark is set before the click, while no dialog is open; the page only changes once the
  // confirm dialog is accepted, and the session leaves that dialog open because unhandled prompts
  // are ignored.
  b.markPage();
  b.click(b.find("form.confirm input[type=submit]"));
  EXPECT_FALSE(b.alertText().empty());
  b.acceptAlert();
  b.waitForNextPage();
  visit.check("deleted");
}

std::string downloadShown(BrowserVisit& visit) {
  // The fetch runs inside the page, so it sends the browser's own cookies; the bytes come back as
  // a JSON array of numbers 0 to 255, and each is cast back to one char.
  const Json downloaded = visit.browser().runAsync(
      "const done = arguments[arguments.length - 1];"
      "const url = [...document.querySelectorAll('a, img')].map(e => e.href || e.src)"
      "  .find(u => /download\\.asp/.test(u));"
      "fetch(url).then(r => r.arrayBuffer()).then(a => done(Array.from(new Uint8Array(a))));");
  std::string bytes;
  for (const Json& byte : downloaded) bytes += static_cast<char>(byte.get<int>());
  return bytes;
}

std::vector<std::string> column(BrowserVisit& visit, int index) {
  // Rows without a td, such as the header row, are skipped, and the union selector yields each row
  // once. index counts from 1, so column(visit, 2) reads each row's second cell, and a row too
  // short for it gives an empty string.
  const Json cells = visit.browser().run(
      "return [...document.querySelectorAll('table.grid tbody tr, table.grid tr')]"
      "  .filter(r => r.querySelector('td'))"
      "  .map(r => (r.children[arguments[0] - 1] || {}).textContent || '').map(t => t.trim());",
      Json::array({index}));
  std::vector<std::string> texts;
  for (const Json& c : cells) texts.push_back(c.get<std::string>());
  return texts;
}

std::vector<std::vector<std::string>> storedRows(const site::ShopDatabase& db,
                                                 const std::string& table, const std::string& key) {
  data::Connection c = data::Connection::open(db.connectionString).value();
  const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY \"" + key + "\"";
  const data::QueryResult result = data::runQuery(c, fromUtf8(site::quoted(db, sql))).value();
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : result.rows) {
    std::vector<std::string> texts;
    for (const Variant& v : row) {
      // NULL is stored as \x01 followed by NULL, so it differs from a stored text that reads NULL.
      if (v.isNull()) {
        texts.push_back("\x01NULL");
      } else if (v.isArray()) {
        std::string bytes;
        for (const Variant& byte : v.arrayValue().elements())
          bytes += static_cast<char>(toLong(byte));
        texts.push_back(bytes);
      } else {
        texts.push_back(toUtf8(data::textOf(v)));
      }
    }
    rows.push_back(std::move(texts));
  }
  return rows;
}

}  // namespace vantorel::test::browser
