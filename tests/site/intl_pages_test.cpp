// The site of a database whose table and column names, defaults, enum and set choices, captions
// and data are not ASCII, on SQLite, PostgreSQL and MariaDB stored as utf8mb4 and as utf8mb3:
// every page answers, the forms offer the exact values, an add with the defaults stores them, an
// edit saved unchanged changes nothing, and a write the database does not make is reported as
// refused with the visitor's input kept.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>

#include "platform/text/unicode.hpp"
#include "site/host/asp_site.hpp"
#include "site/html_forms.hpp"
#include "site/intl_site.hpp"
#include "site/shop_site.hpp"

namespace vantorel::test::site {
namespace {

using asp::AspSite;
using asp::PageRun;

// Each test runs its checks once per database, each against a freshly built site.
class IntlPages : public DatabaseTest {};

// The opening of the record form, by which formAsSent picks the form whose fields it sends.
const char kRecordForm[] = "<form class=\"record\" method=\"post\"";
// The pages of "größe" and "Ø名表": the non-ASCII letters of a name become their code in hex.
const char kSizes[] = "grF6DFe";
const char kCjk[] = "D8540D8868";

// A missing field gives a marker unlike any expected value, so a failing EXPECT_EQ shows which
// field was absent.
std::string value(const asp::FormFields& fields, const std::string& name) {
  for (const auto& [n, v] : fields) {
    if (n == name) return v;
  }
  return "<absent " + name + ">";
}

// The links of a page to the view, edit and delete pages of its rows.
std::set<std::string> rowLinks(const std::string& html, const std::string& prefix) {
  std::set<std::string> links;
  // The prefix goes into the pattern unescaped; both prefixes are letters and digits only. Each
  // href is HTML-decoded, since ampersands in a query come as entities, and the set drops repeated
  // links.
  const std::regex link("href=\"(" + prefix + "(view|edit|delete)\\.asp\\?[^\"]*)\"");
  for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
    links.insert(htmlDecode((*it)[1].str()));
  }
  return links;
}

// The rows of "größe" as the database stores them, each value's bytes shown.
std::vector<std::vector<std::string>> sizesRows(const ShopDatabase& db) {
  // SQLite's table has no "wahl"; only MariaDB's has "auswahl" and "menge".
  std::string columns = "\"maß\", \"Ø名\", \"naïve\"";
  if (db.dbms != Dbms::Sqlite) columns += ", \"wahl\"";
  if (db.dbms == Dbms::MariaDb) columns += ", \"auswahl\", \"menge\"";
  // Each value is read as the hex of its bytes, so rows compare byte for byte; PostgreSQL casts
  // first so the enum column can be converted.
  const std::string hex = db.dbms == Dbms::Postgres  ? "encode(convert_to(CAST(%s AS TEXT), "
                                                       "'UTF8'), 'hex')"
                          : db.dbms == Dbms::MariaDb ? "HEX(%s)"
                                                     : "hex(%s)";
  std::string select;
  std::size_t start = 0;
  // Splits the columns at each ", ": for "a, b" the first pass takes a and start moves past the
  // separator; the second find gives npos, substr takes the rest, and the loop ends.
  for (std::size_t comma = 0; comma != std::string::npos; start = comma + 2) {
    comma = columns.find(", ", start);
    const std::string column = columns.substr(start, comma - start);
    select += (select.empty() ? "" : ", ") + std::regex_replace(hex, std::regex("%s"), column);
  }
  // Rows come in id order with the id first, so row[0] is a key for edit.asp.
  return query(db, quoted(db, "SELECT \"id\", " + select + " FROM \"größe\" ORDER BY \"id\""));
}

TEST_F(IntlPages, EveryPageAnswersAndShowsTheNamesAndCaptionsExactly) {
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    // For each table: its list, search and add pages, the home page and every row page the list
    // links to.
    for (const std::string prefix : {kSizes, kCjk}) {
      std::set<std::string> pages = {prefix + "list.asp", prefix + "search.asp", prefix + "add.asp",
                                     "default.asp"};
      const PageRun list = site.get(prefix + "list.asp");
      ASSERT_EQ(list.response.statusCode(), 200) << prefix << list.error << list.text();
      const std::set<std::string> links = rowLinks(list.text(), prefix);
      // The smaller table, "Ø名表", has two rows, so at least 2 × 3 = 6 view, edit and delete links.
      EXPECT_GE(links.size(), 6U) << list.text();
      pages.insert(links.begin(), links.end());
      for (const std::string& page : pages) {
        const PageRun run = site.get(page);
        EXPECT_EQ(run.response.statusCode(), 200) << page << run.error << run.text();
        // Every page's bytes must be valid UTF-8, whatever code page it was written in.
        EXPECT_TRUE(isValidUtf8(run.response.body)) << page;
      }
    }
    const std::string list = site.get(std::string(kSizes) + "list.asp").text();
    EXPECT_TRUE(contains(list, kTableCaption)) << list;
    EXPECT_TRUE(contains(list, kFieldCaption)) << list;
    EXPECT_TRUE(contains(list, "Ærøskøbing")) << list;
    // On utf8mb3 the seed row holds only 'smile', so the emoji is not expected there.
    if (!holdsBmpOnly(db)) {
      EXPECT_TRUE(contains(list, kEmojiText)) << list;
    }
    const std::string cjk = site.get(std::string(kCjk) + "list.asp").text();
    EXPECT_TRUE(contains(cjk, "日本語") && contains(cjk, "名前")) << cjk;
  }
}

TEST_F(IntlPages, TheAddFormOffersTheDefaultsAndChoicesAndStoresThemExactly) {
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const std::string url = std::string(kSizes) + "add.asp";
    const PageRun form = site.get(url);
    ASSERT_EQ(form.response.statusCode(), 200) << form.error << form.text();
    // Decoded so the choice values can be matched as plain text in value attributes.
    const std::string html = htmlDecode(form.text());
    const asp::FormFields fields = formAsSent(form.text(), kRecordForm);
    EXPECT_EQ(value(fields, "x_maDF"), kMassDefault);
    EXPECT_EQ(value(fields, "x_D8540D"), kNameDefault);
    if (db.dbms != Dbms::Sqlite) {
      EXPECT_EQ(value(fields, "x_wahl"), kWahlDefault);
      for (const std::string& choice : kWahlChoices) {
        EXPECT_TRUE(contains(html, "value=\"" + choice + "\"")) << choice << html;
      }
    }
    if (db.dbms == Dbms::MariaDb) {
      EXPECT_EQ(value(fields, "x_auswahl"), kAuswahlDefault);
      for (const std::string& choice : kAuswahlChoices) {
        EXPECT_TRUE(contains(html, "value=\"" + choice + "\"")) << choice << html;
      }
    }
    const PageRun added = site.post(url, fields);
    // A stored add redirects with 302; a refused one comes back as 200.
    ASSERT_EQ(added.response.statusCode(), 302) << added.error << added.text();
    // The highest id is the row the add just wrote.
    const std::string where = " FROM \"größe\" WHERE \"id\" = (SELECT MAX(\"id\") FROM \"größe\")";
    EXPECT_EQ(scalar(db, quoted(db, "SELECT \"maß\"" + where)), kMassDefault);
    EXPECT_EQ(scalar(db, quoted(db, "SELECT \"Ø名\"" + where)), kNameDefault);
    // The enum and set are cast to text to compare as strings; MariaDB's CAST takes CHAR, not
    // TEXT.
    const char* text = db.dbms == Dbms::MariaDb ? "CHAR" : "TEXT";
    if (db.dbms != Dbms::Sqlite) {
      EXPECT_EQ(
          scalar(db, quoted(db, "SELECT CAST(\"wahl\" AS " + std::string(text) + ")" + where)),
          kWahlDefault);
    }
    if (db.dbms == Dbms::MariaDb) {
      EXPECT_EQ(scalar(db, quoted(db, "SELECT CAST(\"auswahl\" AS CHAR)" + where)),
                kAuswahlDefault);
    }
  }
}

TEST_F(IntlPages, AnEditSavedUnchangedChangesNothing) {
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const auto before = sizesRows(db);
    for (const auto& row : before) {
      const std::string url = std::string(kSizes) + "edit.asp?k_id=" + row[0];
      const PageRun form = site.get(url);
      ASSERT_EQ(form.response.statusCode(), 200) << url << form.error << form.text();
      // Each row's edit form is posted back exactly as offered.
      const PageRun saved = site.post(url, formAsSent(form.text(), kRecordForm));
      EXPECT_EQ(saved.response.statusCode(), 302) << url << saved.error << saved.text();
    }
    // Byte-level comparison of every row: an unchanged save must not even alter encoding or a
    // default.
    EXPECT_EQ(sizesRows(db), before);
  }
}

// The record form of the page posted as it is offered, with the fields changed; the page run.
PageRun postChanged(AspSite& site, const std::string& url,
                    const std::map<std::string, std::string>& changes) {
  // Fetches the page's form, replaces each field named in changes, and posts the result.
  asp::FormFields fields = formAsSent(site.get(url).text(), kRecordForm);
  for (const auto& [name, changed] : changes) {
    bool found = false;
    for (auto& [n, v] : fields) {
      if (n == name) {
        v = changed;
        found = true;
      }
    }
    // A name the form lacks fails here instead of the form being posted unchanged.
    EXPECT_TRUE(found) << name;
  }
  return site.post(url, fields);
}

// The form came back with the message and the visitor's input, and nothing was written.
void expectRefused(const PageRun& run, const std::string& message,
                   const std::map<std::string, std::string>& input) {
  // 200 rather than a 302 redirect means the form came back.
  EXPECT_EQ(run.response.statusCode(), 200) << run.error << run.text();
  const std::string html = run.text();
  EXPECT_TRUE(contains(html, message)) << message << html;
  const asp::FormFields shown = formAsSent(html, kRecordForm);
  // Each field the visitor sent must be shown again with the value sent.
  for (const auto& [name, sent] : input) EXPECT_EQ(value(shown, name), sent) << name;
}

// MariaDB outside strict mode, as many servers run, for the life of the object: it stores a value
// it cannot hold changed, with a warning, instead of refusing it.
class LaxMariaDb {
 public:
  // Saves the global sql_mode and clears it, ending strict mode; the destructor puts the saved
  // mode back, and copying is deleted so the mode is restored once.
  explicit LaxMariaDb(const ShopDatabase& db) : db_(db) {
    mode_ = scalar(db_, "SELECT @@GLOBAL.sql_mode");
    query(db_, "SET GLOBAL sql_mode = ''");
  }
  ~LaxMariaDb() { query(db_, "SET GLOBAL sql_mode = '" + mode_ + "'"); }
  LaxMariaDb(const LaxMariaDb&) = delete;
  LaxMariaDb& operator=(const LaxMariaDb&) = delete;

 private:
  const ShopDatabase& db_;
  std::string mode_;
};

TEST_F(IntlPages, AWriteTheDatabaseDoesNotMakeIsReportedAsRefused) {
  const std::string notWritten = "The database did not write the record. Nothing was saved.";
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    // The optional ends with the loop body, so lax mode lasts only for this database's checks.
    std::optional<LaxMariaDb> lax;
    if (db.dbms == Dbms::MariaDb) lax.emplace(db);
    const auto before = sizesRows(db);
    // SQLite and PostgreSQL write no row (a trigger skips it); MariaDB writes one changed.
    const std::string field = db.dbms == Dbms::MariaDb ? "x_menge" : "x_maDF";
    const std::string refused = db.dbms == Dbms::MariaDb ? kOutOfRange : kRefusedValue;
    const std::map<std::string, std::string> added = {{field, refused}, {"x_naEFve", "mein Text"}};
    expectRefused(postChanged(site, std::string(kSizes) + "add.asp", added), notWritten, added);
    const std::map<std::string, std::string> edited = {{field, refused}, {"x_naEFve", "geändert"}};
    // before[0][0] is the id of the first row.
    expectRefused(postChanged(site, std::string(kSizes) + "edit.asp?k_id=" + before[0][0], edited),
                  notWritten, edited);
    // Neither the refused add nor the refused edit changed any stored byte.
    EXPECT_EQ(sizesRows(db), before);
  }
}

TEST_F(IntlPages, ADeleteTheDatabaseDoesNotMakeIsReportedAsRefused) {
  for (const auto& [db, root] : freshIntlSites(databases())) {
    if (db.dbms == Dbms::MariaDb) continue;  // its triggers cannot keep a row without an error
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const auto before = sizesRows(db);
    // Row 3 is the one the delete triggers keep, its "naïve" being kKeptValue.
    const std::string url = std::string(kSizes) + "delete.asp?k_id=3";
    const PageRun form = site.get(url);
    ASSERT_EQ(form.response.statusCode(), 200) << form.error << form.text();
    // The delete page's confirm form, posted as offered.
    const PageRun deleted = site.post(url, formAsSent(form.text(), "<form class=\"confirm\""));
    // 200 instead of a redirect: the page reports the delete that did not happen.
    EXPECT_EQ(deleted.response.statusCode(), 200) << deleted.error << deleted.text();
    EXPECT_TRUE(contains(deleted.text(), "The database did not delete the record."))
        << deleted.text();
    EXPECT_EQ(sizesRows(db), before);
  }
}

TEST_F(IntlPages, AValueOutsideTheChoicesIsRefusedBeforeTheWrite) {
  struct Case {
    Dbms dbms;  // where the field has choices
    const char* page;
    std::map<std::string, std::string> input;
    const char* message;
  };
  // SQLite has no case, its table having no choice columns. The edit cases send near misses of
  // real choices, differing by accent or by case, so the check must match choices exactly.
  const std::vector<Case> cases = {
      {Dbms::Postgres, "add.asp", {{"x_wahl", "nope"}, {"x_maDF", "neu"}}, "wahl: not one of"},
      {Dbms::MariaDb, "add.asp", {{"x_wahl", "nope"}, {"x_maDF", "neu"}}, "wahl: not one of"},
      // A box for "ü" there is none: the form comes back with the boxes of the choices sent.
      {Dbms::MariaDb, "add.asp", {{"x_auswahl", "ä,ü"}, {"x_maDF", "neu"}}, "auswahl: not one of"},
      {Dbms::Postgres, "edit.asp?k_id=1", {{"x_wahl", "naive"}, {"x_maDF", "neu"}}, "wahl: not"},
      {Dbms::MariaDb, "edit.asp?k_id=1", {{"x_wahl", "Café"}, {"x_maDF", "neu"}}, "wahl: not"},
  };
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const auto before = sizesRows(db);
    for (const Case& c : cases) {
      if (c.dbms != db.dbms) continue;
      SCOPED_TRACE(c.page);
      std::map<std::string, std::string> shown = c.input;
      // The form shows boxes only for sent choices that exist, so "ä,ü" comes back as "ä".
      if (shown.contains("x_auswahl")) shown["x_auswahl"] = "ä";
      expectRefused(postChanged(site, std::string(kSizes) + c.page, c.input), c.message, shown);
    }
    // The refusal comes before any write, so the table is unchanged.
    EXPECT_EQ(sizesRows(db), before);
  }
}

TEST_F(IntlPages, AnEmojiIsSearchedEverywhereAndRefusedByNameWhereNoRowCanHoldIt) {
  for (const auto& [db, root] : freshIntlSites(databases())) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    // A search over all fields, one on "naïve", one on "maß", and one on "maß" with the equals
    // operator.
    for (const std::string search :
         {"list.asp?q=%F0%9F%98%80", "list.asp?s_naEFve=%F0%9F%98%80",
          "list.asp?s_maDF=%F0%9F%98%80", "list.asp?o_maDF=%3D&s_maDF=%F0%9F%98%80"}) {
      const PageRun found = site.get(kSizes + search);
      ASSERT_EQ(found.response.statusCode(), 200) << search << found.error << found.text();
      // Only the search over all fields and the one on "naïve" can match, since only row 1's
      // "naïve" holds the emoji; on utf8mb3 it holds "smile" only, so nothing matches.
      const bool held =
          !holdsBmpOnly(db) && (contains(search, "?q=") || contains(search, "s_naEFve="));
      EXPECT_EQ(contains(found.text(), kEmojiText), held) << search << found.text();
      // Exactly one of the matching row and the empty message is expected.
      EXPECT_EQ(contains(found.text(), "No records found."), !held) << search << found.text();
    }
    const auto before = sizesRows(db);
    const std::map<std::string, std::string> input = {{"x_naEFve", "neu 😀"}};
    const PageRun added = postChanged(site, std::string(kSizes) + "add.asp", input);
    // utf8mb3 cannot hold the emoji, so the page must refuse the add by field name and keep the
    // input.
    if (holdsBmpOnly(db)) {
      expectRefused(added, "naïve: the text holds a character that cannot be stored", input);
      EXPECT_EQ(sizesRows(db), before);
    } else {
      EXPECT_EQ(added.response.statusCode(), 302) << added.error << added.text();
      // Elsewhere the new row must hold the text exactly, emoji included.
      EXPECT_EQ(scalar(db, quoted(db,
                                  "SELECT \"naïve\" FROM \"größe\" WHERE \"id\" = (SELECT "
                                  "MAX(\"id\") FROM \"größe\")")),
                "neu 😀");
    }
  }
}

}  // namespace
}  // namespace vantorel::test::site
