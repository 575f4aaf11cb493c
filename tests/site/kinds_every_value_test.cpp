// Every operator of the advanced search, with values of the field's kind, values no column of
// the kind can read and values beyond its range, on every column kind of SQLite, PostgreSQL and
// MariaDB: each search answers with its page (the rows it finds, or none), never a failure; and
// a list sorted by any column shows its rows.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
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

// Gives each test the fixture's databases().
class KindsEveryValue : public DatabaseTest {};

// The table goes before the type, since its mood column uses every_mood.
void dropEveryKind(const ShopDatabase& db) {
  runAll(db, {"DROP TABLE IF EXISTS every_kind"});
  if (db.dbms == Dbms::Postgres) runAll(db, {"DROP TYPE IF EXISTS every_mood"});
}

// "every_kind": a column of each kind the server has, a row "k-one" of values and a row
// "k-none" of Nulls.
void resetEveryKind(const ShopDatabase& db) {
  // Dropping first lets the reset run over a table left by an earlier run.
  dropEveryKind(db);
  switch (db.dbms) {
    case Dbms::Sqlite:
      // The "anything" column has no declared kind.
      runAll(db, {"CREATE TABLE every_kind (id INTEGER PRIMARY KEY, label VARCHAR(20), i INTEGER, "
                  "i2 SMALLINT, num DECIMAL(12,2), r REAL, flag BOOLEAN, day DATE, ts DATETIME, "
                  "tod TIME, body TEXT, code CHAR(4), bin BLOB, anything)",
                  "INSERT INTO every_kind VALUES (1, 'k-one', 9223372036854775807, 12, 19.25, "
                  "2.5, 1, '2024-02-29', '2024-03-01 10:30:00', '00:00:00', 'text', 'AB', "
                  "X'01ff', 'any')",
                  // Bytes in columns declared otherwise, which SQLite keeps as they are.
                  "INSERT INTO every_kind (id, label, i, body, code, anything) VALUES (3, "
                  "'k-bytes', X'01', X'00ff', X'41', X'02')"});
      break;
    case Dbms::Postgres:
      runAll(db, {"CREATE TYPE every_mood AS ENUM ('G', 'PG', 'R')",
                  "CREATE TABLE every_kind (id INTEGER PRIMARY KEY, label VARCHAR(20), i2 "
                  "SMALLINT, i4 INTEGER, i8 BIGINT, num NUMERIC(12,2), cash MONEY, r4 REAL, r8 "
                  "DOUBLE PRECISION, flag BOOLEAN, day DATE, ts TIMESTAMP, tstz TIMESTAMPTZ, tod "
                  "TIME, todtz TIMETZ, span INTERVAL, uid UUID, ip INET, net CIDR, mac MACADDR, "
                  "bits VARBIT(8), nums INTEGER[], doc JSON, docb JSONB, x XML, words TSVECTOR, "
                  "mood every_mood, body TEXT, code CHAR(4), bin BYTEA)",
                  "INSERT INTO every_kind VALUES (1, 'k-one', 12, 70000, 5000000000, 19.25, "
                  "12.5, 2.5, 0.1, TRUE, '2024-02-29', '2024-03-01 10:30:00', "
                  "'2024-06-30 23:59:59+05:30', '00:00:00', '08:15:00+02', '1 day 02:00:00', "
                  "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '192.168.0.1', '10.0.0.0/8', "
                  "'08:00:2b:01:02:03', B'1010', '{1,2}', '{\"a\": 1}', '{\"a\": 1}', "
                  "'<a>1</a>', 'fat cat', 'PG', 'text', 'AB', '\\x01ff')"});
      break;
    case Dbms::MariaDb:
      runAll(db, {"CREATE TABLE every_kind (id INT PRIMARY KEY, label VARCHAR(20), ti TINYINT, "
                  "i2 SMALLINT, mi MEDIUMINT, i4 INT, i8 BIGINT, u8 BIGINT UNSIGNED, num "
                  "DECIMAL(12,2), r4 FLOAT, r8 DOUBLE, flag TINYINT(1), bits BIT(8), day DATE, ts "
                  "DATETIME, stamp TIMESTAMP NULL, tod TIME, yr YEAR, doc JSON, uid UUID, mood "
                  "ENUM('G','PG','R'), tags SET('a','b'), body TEXT, code CHAR(4), bin BLOB)",
                  "INSERT INTO every_kind VALUES (1, 'k-one', -5, 12, 70000, 70000, 5000000000, "
                  "18446744073709551615, 19.25, 2.5, 0.1, 1, b'1010', '2024-02-29', "
                  "'2024-03-01 10:30:00', '2024-03-01 10:30:00', '00:00:00', 2024, "
                  "'{\"a\": 1}', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'PG', 'a,b', 'text', "
                  "'AB', X'01ff')"});
      break;
  }
  // Row 2 names only its label, so every other column is Null.
  runAll(db, {"INSERT INTO every_kind (id, label) VALUES (2, 'k-none')"});
  // A Double that 15 digits do not give: the largest one (SQLite's own text of it does not read
  // back as it, so there 0.1 + 0.2), and on PostgreSQL the largest money.
  const std::string largest = db.dbms == Dbms::Sqlite ? "r" : "r8";
  const std::string value = db.dbms == Dbms::Sqlite ? "0.1 + 0.2" : "1.7976931348623157e308";
  runAll(db, {"INSERT INTO every_kind (id, label, " + largest + ") VALUES (4, 'k-big', " + value +
              ")"});
  if (db.dbms == Dbms::Postgres) {
    runAll(db, {"UPDATE every_kind SET cash = '92233720368547758.07' WHERE id = 4"});
  }
}

// Drops "every_kind" again whichever way the test ends.
struct EveryKindKept : AddedTable {
  // Hands AddedTable the table's name with the functions that make and drop it.
  EveryKindKept() : AddedTable("every_kind", resetEveryKind, dropEveryKind) {}
};

// One deployed site per database, the kinds database's rows and those of "every_kind" made
// afresh; generated once per database and program.
std::vector<std::pair<ShopDatabase, fs::path>> freshEveryKindSites(TestDatabases& databases,
                                                                   EveryKindKept& kept) {
  // Each database's site is set up by configure_every_kind.vbs and deployed under
  // "every-kind-sites".
  return kept.freshSites(databases, "configure_every_kind.vbs", "every-kind-sites");
}

// The operators the advanced search page offers each field, by field.
std::map<std::string, std::vector<std::string>> operatorsOffered(AspSite& site) {
  // EXPECT rather than ASSERT: a failing page still gets parsed, and gives an empty map when it
  // holds no select.
  const PageRun run = site.get("every_kindsearch.asp");
  EXPECT_EQ(run.response.statusCode(), 200) << run.text();
  std::map<std::string, std::vector<std::string>> offered;
  // Captures the field after "o_" and the select's inner text; the lazy match stops each select at
  // its own closing tag.
  static const std::regex select("<select name=\"o_([^\"]+)\"[^>]*>([\\s\\S]*?)</select>");
  static const std::regex option("<option value=\"([^\"]*)\"");
  const std::string text = run.text();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), select);
       it != std::sregex_iterator(); ++it) {
    const std::string options = (*it)[2].str();
    // offered[...] creates the field's list on first sight, even when it holds no options.
    std::vector<std::string>& ops = offered[(*it)[1].str()];
    for (auto o = std::sregex_iterator(options.begin(), options.end(), option);
         o != std::sregex_iterator(); ++o) {
      // Values such as < or <= reach the page as entities, so they are decoded to the operator as
      // typed.
      ops.push_back(htmlDecode((*o)[1].str()));
    }
  }
  return offered;
}

// What a visitor may type into any search box: values of one kind or another, values no column
// reads, the ends of every range and beyond them, each as the first value and as a range's.
struct Typed {
  // The search box's value.
  const char* value;
  // The second value, used by a range such as BETWEEN; empty when only one value is typed.
  const char* value2;
};
// Among them: 40000 lies beyond SMALLINT, the 23 digits beyond any 64-bit whole number of either
// sign, 1e400 beyond a Double, and 92233720368547758.08 one cent past the largest money the
// PostgreSQL row holds. The rest are an impossible date, a zero date, a time past its range, a
// time with a zone, JSON, and a quote with LIKE wildcards.
const std::vector<Typed> kTyped = {
    {"12", "70000"},
    {"X", "Y"},
    {"40000", ""},
    {"99999999999999999999999", "-99999999999999999999999"},
    {"-99999999999999999999999", "99999999999999999999999"},
    {"1e400", "92233720368547758.08"},
    {"2024-02-29", "9999-12-31"},
    {"2024-02-30", "0000-00-00"},
    {"25:61:00", "2024-06-30 23:59:59+05:30"},
    {"{\"a\": 1}", "'%_!"},
};

// The page and why it failed, when it did not answer with its list.
std::string failureOf(AspSite& site, const std::string& url) {
  const PageRun run = site.get(url);
  // Success is no error and status 200; anything else is described by the URL, the status, the
  // error and the first 120 characters of the page.
  if (run.error.empty() && run.response.statusCode() == 200) return "";
  return url + " -> " + std::to_string(run.response.statusCode()) + " " + run.error + " " +
         run.text().substr(0, 120);
}

TEST_F(KindsEveryValue, EveryOperatorAnswersEveryValueOnEveryKind) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const auto offered = operatorsOffered(site);
    // At least 10 fields must offer operators, so an empty search page cannot pass.
    EXPECT_GE(offered.size(), 10u);
    // Failures are gathered, so one run lists every combination that failed rather than the first.
    std::vector<std::string> failures;
    for (const auto& [field, ops] : offered) {
      for (const std::string& op : ops) {
        for (const Typed& t : kTyped) {
          // Every field, by every operator it offers, with every typed pair.
          const std::string url = searchUrl("every_kind", field, op, t.value, t.value2);
          const std::string failure = failureOf(site, url);
          if (!failure.empty()) failures.push_back(failure);
        }
      }
    }
    std::string all;
    for (const std::string& failure : failures) all += failure + "\n";
    EXPECT_EQ(failures.size(), 0u) << all;
  }
}

TEST_F(KindsEveryValue, ValuesBeyondAColumnOrItsTypeFindWhatTheyName) {
  // field, operator, value, second value, whether "k-one" is found; on the servers that have it.
  struct Search {
    Dbms dbms;
    const char* field;
    const char* op;
    const char* value;
    const char* value2;
    bool found;
  };
  // k-one holds i2 12, cash 12.50, i 9223372036854775807, ti -5, u8 18446744073709551615, num
  // 19.25 and ts 2024-03-01 10:30:00, so "<" 40000 finds it and ">" 40000 does not, 200 lies
  // beyond TINYINT yet ti < 200 holds, and -1 is below every unsigned value.
  std::vector<Search> searches = {
      {Dbms::Postgres, "i2", "<", "40000", "", true},
      {Dbms::Postgres, "i2", ">", "40000", "", false},
      {Dbms::Postgres, "i2", "<>", "-40000", "", true},
      {Dbms::Postgres, "i2", "BETWEEN", "-40000", "40000", true},
      {Dbms::Postgres, "i2", "=", "40000", "", false},
      {Dbms::Postgres, "cash", "=", "12.50", "", true},
      {Dbms::Postgres, "cash", "<", "92233720368547758.08", "", true},
      {Dbms::Postgres, "doc", "=", "{\"a\": 1}", "", true},
      {Dbms::Postgres, "x", "=", "<a>1</a>", "", true},
      {Dbms::Postgres, "uid", "=", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", "", true},
      {Dbms::Postgres, "uid", "=", "X", "", false},
      {Dbms::Postgres, "ip", "=", "192.168.0.1", "", true},
      {Dbms::Postgres, "mood", "=", "PG", "", true},
      {Dbms::Postgres, "mood", "=", "X", "", false},
      {Dbms::Postgres, "ts", "BETWEEN", "2024-03-01", "9999-12-31", true},
      {Dbms::Postgres, "dayz", "BETWEEN", "2024-02-29", "9999-12-31", true},
      {Dbms::MariaDb, "ti", "<", "200", "", true},
      {Dbms::MariaDb, "u8", "=", "18446744073709551615", "", true},
      {Dbms::MariaDb, "u8", ">", "-1", "", true},
      {Dbms::MariaDb, "ts", "BETWEEN", "2024-03-01", "9999-12-31", true},
      {Dbms::MariaDb, "dayz", "BETWEEN", "2024-03-01", "9999-12-31", false},
      {Dbms::Sqlite, "i", "=", "9223372036854775807", "", true},
      {Dbms::Sqlite, "i2", "<", "40000", "", true},
      {Dbms::Sqlite, "ts", "BETWEEN", "2024-03-01", "9999-12-31", true},
      // SQLite's DECIMAL is a number: compared as one, never as its text.
      {Dbms::Sqlite, "num", "=", "19.250", "", true},
      {Dbms::Sqlite, "num", ">", "9", "", true},
      {Dbms::Sqlite, "num", "<", "100", "", true},
  };
  // A day typed for a date and time is the whole day, on every server; a time typed is exact.
  for (Dbms dbms : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    // ts is 2024-03-01 10:30:00, so the day and "<=" find it while "<>", ">" and "<" do not; the
    // next day with ">=" misses it, and midnight typed exactly misses it too.
    searches.push_back({dbms, "ts", "=", "2024-03-01", "", true});
    searches.push_back({dbms, "ts", "<>", "2024-03-01", "", false});
    searches.push_back({dbms, "ts", "<=", "2024-03-01", "", true});
    searches.push_back({dbms, "ts", ">", "2024-03-01", "", false});
    searches.push_back({dbms, "ts", ">=", "2024-03-02", "", false});
    searches.push_back({dbms, "ts", "<", "2024-03-01", "", false});
    searches.push_back({dbms, "ts", "=", "2024-03-01 00:00:00", "", false});
    searches.push_back({dbms, "ts", "=", "2024-03-01 10:30:00", "", true});
  }
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    for (const Search& s : searches) {
      // Each search applies only to the server it names.
      if (s.dbms != db.dbms) continue;
      const std::string url = searchUrl("every_kind", s.field, s.op, s.value, s.value2);
      const PageRun run = site.get(url);
      EXPECT_EQ(run.response.statusCode(), 200) << url << run.text();
      EXPECT_EQ(contains(run.text(), "k-one"), s.found) << url;
    }
  }
}

TEST_F(KindsEveryValue, SqliteBytesInAColumnOfAnotherKindAreShownAndKept) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    if (db.dbms != Dbms::Sqlite) continue;
    // The stored values together with their storage classes, so a value kept as other than bytes
    // changes the text even when it looks the same.
    const std::string stored =
        "SELECT quote(i) || typeof(i) || quote(body) || typeof(body) || quote(code) || "
        "quote(anything) FROM every_kind WHERE id = 3";
    const std::string before = scalar(db, stored);
    AspSite site(root);
    // The list, the view, the edit form and the CSV export must each answer 200 and show row 3.
    for (const char* page : {"every_kindlist.asp", "every_kindview.asp?k_id=3",
                             "every_kindedit.asp?k_id=3", "every_kindlist.asp?export=csv"}) {
      const PageRun run = site.get(page);
      EXPECT_EQ(run.error, "") << page;
      EXPECT_EQ(run.response.statusCode(), 200) << page << run.text();
      EXPECT_TRUE(contains(run.text(), "k-bytes")) << page;
    }
    EXPECT_TRUE(contains(site.get("every_kindview.asp?k_id=3").text(), "(binary data)"));
    // The edit form as a browser would send it, unchanged.
    const asp::FormFields asDrawn =
        formAsSent(site.get("every_kindedit.asp?k_id=3").text(), "<form class=\"record\"");
    const PageRun saved = site.post("every_kindedit.asp?k_id=3", asDrawn);
    // A 302, not the form drawn again, and the stored values and their classes must be as before.
    EXPECT_EQ(saved.response.statusCode(), 302) << saved.text();
    EXPECT_EQ(scalar(db, stored), before);
  }
}

TEST_F(KindsEveryValue, TheCsvShowsATimeOfMidnightAndAnInstantWithItsZone) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const PageRun csv = site.get("every_kindlist.asp?export=csv");
    ASSERT_EQ(csv.response.statusCode(), 200) << csv.text();
    // k-one's tod is midnight, which must come out as a time.
    EXPECT_TRUE(contains(csv.text(), "\"00:00:00\"")) << csv.text();
    EXPECT_FALSE(contains(csv.text(), "1899")) << csv.text();
    if (db.dbms != Dbms::Postgres) continue;
    // The server's zone is UTC: 23:59:59 at +05:30 is 18:29:59 there.
    EXPECT_TRUE(contains(csv.text(), "2024-06-30 18:29:59+00")) << csv.text();
    EXPECT_TRUE(contains(site.get("every_kindlist.asp").text(), "2024-06-30 18:29:59+00"));
  }
}

TEST_F(KindsEveryValue, AnInstantTypedWithItsZoneIsStoredOrRefusedBesideItsField) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    if (db.dbms == Dbms::Sqlite) continue;
    SCOPED_TRACE(db.label);
    AspSite site(root);
    // PostgreSQL has a column with a zone, tstz; MariaDB's ts takes none.
    const std::string field = db.dbms == Dbms::Postgres ? "x_tstz" : "x_ts";
    asp::FormFields fields =
        formAsSent(site.get("every_kindedit.asp?k_id=1").text(), "<form class=\"record\"");
    bool typed = false;
    for (auto& [name, value] : fields) {
      if (name == field) {
        // 08:00 at +05:30 is 02:30 in UTC, which PostgreSQL's check below compares.
        value = "2024-07-01 08:00:00+05:30";
        typed = true;
      }
    }
    // Fails at once if the form has no such field, since nothing would be typed.
    ASSERT_TRUE(typed) << field;
    const PageRun saved = site.post("every_kindedit.asp?k_id=1", fields);
    if (db.dbms == Dbms::Postgres) {
      EXPECT_EQ(saved.response.statusCode(), 302) << saved.text();
      EXPECT_EQ(scalar(db, "SELECT CAST(tstz = '2024-07-01 02:30:00+00' AS INTEGER) FROM "
                           "every_kind WHERE id = 1"),
                "1");
    } else {
      // MariaDB answers with the form again (200), names the refusal beside the field, and leaves
      // ts as resetEveryKind set it.
      EXPECT_EQ(saved.response.statusCode(), 200) << saved.text();
      EXPECT_TRUE(contains(saved.text(), "ts: takes no time zone")) << saved.text();
      EXPECT_EQ(scalar(db, "SELECT CAST(ts AS CHAR) FROM every_kind WHERE id = 1"),
                "2024-03-01 10:30:00");
    }
  }
}

TEST_F(KindsEveryValue, AValueRefusedIsNamedBesideItsFieldWithItsReason) {
  struct Refused {
    Dbms dbms;
    const char* field;
    const char* value;
    const char* message;
  };
  std::vector<Refused> refusals = {
      {Dbms::Postgres, "x_uid", "X", "uid: not a value of the field"},
      {Dbms::Postgres, "x_doc", "{not json", "doc: not a value of the field"},
    {Dbms::Postgres, "x_ip", "300.1.1.1", "ip: not a value of the field"},
      {Dbms::MariaDb, "x_doc", "{not json", "doc: a value the database"},
  };
  for (Dbms dbms : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    // On every server an impossible date is refused with its reason.
    refusals.push_back({dbms, "x_dayz", "2024-02-30", "day: not a date"});
  }
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    for (const Refused& r : refusals) {
      if (r.dbms != db.dbms) continue;
      // A fresh form for each refusal, so values typed earlier do not carry over.
      asp::FormFields fields =
          formAsSent(site.get("every_kindedit.asp?k_id=1").text(), "<form class=\"record\"");
      for (auto& [name, value] : fields) {
        if (name == r.field) value = r.value;
      }
      const PageRun saved = site.post("every_kindedit.asp?k_id=1", fields);
      EXPECT_EQ(saved.response.statusCode(), 200) << r.field << saved.text();
      EXPECT_TRUE(contains(saved.text(), r.message)) << r.field << saved.text();
    }
  }
}

TEST_F(KindsEveryValue, ANumberIsShownSoThatTypedBackItIsTheSame) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const std::string largest = db.dbms == Dbms::Sqlite ? "r" : "r8";
    // The value's own text on each server: the same text, the same Double.
    const std::string storedText =
        db.dbms == Dbms::Sqlite   ? "SELECT printf('%!.20e', r) FROM every_kind WHERE id = 4"
        : db.dbms == Dbms::MariaDb ? "SELECT CAST(r8 AS CHAR) FROM every_kind WHERE id = 4"
                                   : "SELECT CAST(r8 AS TEXT) FROM every_kind WHERE id = 4";
    const std::string before = scalar(db, storedText);
    const std::string form = site.get("every_kindedit.asp?k_id=4").text();
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(form, shown,
                                  std::regex("name=\"x_" + largest + "\" value=\"([^\"]*)\"")))
        << form;
    // Not a Double's 15 digits, which read back as another number or none.
    const std::map<Dbms, std::string> expected = {{Dbms::Sqlite, "0.30000000000000004"},
                                                  {Dbms::Postgres, "1.7976931348623157e+308"},
                                                  {Dbms::MariaDb, "1.7976931348623157e308"}};
    EXPECT_EQ(shown[1].str(), expected.at(db.dbms));
    EXPECT_TRUE(contains(site.get("every_kindview.asp?k_id=4").text(), shown[1].str()));
    if (db.dbms == Dbms::Postgres) {
      // PostgreSQL's largest money is shown whole, with its cents.
      EXPECT_TRUE(contains(form, "value=\"92233720368547758.07\"")) << form;
    }
    // Sent back as shown, and typed again in another form of it, it is the same value.
    asp::FormFields fields = formAsSent(form, "<form class=\"record\"");
    EXPECT_EQ(site.post("every_kindedit.asp?k_id=4", fields).response.statusCode(), 302);
    EXPECT_EQ(scalar(db, storedText), before);
    std::string retyped = shown[1].str();
    const std::size_t exponent = retyped.find_first_of("eE");
    // Adds a zero before the exponent, or at the end without one: "0.30000000000000004" becomes
    // "0.300000000000000040" and "1.7976931348623157e+308" becomes "1.79769313486231570e+308".
    // Other text, the same number.
    retyped.insert(exponent == std::string::npos ? retyped.size() : exponent, "0");
    fields = formAsSent(site.get("every_kindedit.asp?k_id=4").text(), "<form class=\"record\"");
    for (auto& [name, value] : fields) {
      if (name == "x_" + largest) value = retyped;
    }
    const PageRun typed = site.post("every_kindedit.asp?k_id=4", fields);
    EXPECT_EQ(typed.response.statusCode(), 302) << typed.text();
    EXPECT_EQ(scalar(db, storedText), before) << retyped;
    if (db.dbms != Dbms::Sqlite) continue;
    // SQLite's INTEGER holds 64 bits: the form takes what the column holds.
    fields = formAsSent(site.get("every_kindedit.asp?k_id=1").text(), "<form class=\"record\"");
    for (auto& [name, value] : fields) {
      // The lowest 64-bit value, beyond any 32-bit number.
      if (name == "x_i") value = "-9223372036854775808";
    }
    const PageRun wide = site.post("every_kindedit.asp?k_id=1", fields);
    EXPECT_EQ(wide.response.statusCode(), 302) << wide.text();
    EXPECT_EQ(scalar(db, "SELECT i FROM every_kind WHERE id = 1"), "-9223372036854775808");
  }
}

TEST_F(KindsEveryValue, ABooleanIsABoxAndANumberColumnSortsAndShowsAsNumbers) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    // A boolean is a check box (PostgreSQL's driver gives it as text); MariaDB's TINYINT(1) may
    // hold 2 and stays a number.
    const std::string form = site.get("every_kindedit.asp?k_id=1").text();
    const bool box = contains(form, "type=\"checkbox\" name=\"x_flag\"");
    EXPECT_EQ(box, db.dbms != Dbms::MariaDb) << form;
    // %3D is "="; the value "a" is neither yes nor no, so the page answers 200 and finds no row.
    const PageRun notYesOrNo = site.get("every_kindlist.asp?o_flag=%3D&s_flag=a");
    EXPECT_EQ(notYesOrNo.response.statusCode(), 200);
    EXPECT_FALSE(contains(notYesOrNo.text(), "k-one"));
    EXPECT_TRUE(contains(site.get("every_kindlist.asp?o_flag=%3D&s_flag=1").text(), "k-one"));
    // A list shows a Double in full and sorts by its number, not its text ("10" < "9").
    const std::string r = db.dbms == Dbms::Sqlite ? "r" : "r8";
    const std::string list = site.get("every_kindlist.asp").text();
    if (db.dbms != Dbms::Sqlite) {
      EXPECT_TRUE(contains(list, "1.7976931348623157e")) << list;
    }
    // k-one's Double becomes 10 and k-big's becomes 9: by number k-big comes first going up, and
    // as text "10" would come before "9".
    runAll(db, {"UPDATE every_kind SET " + r + " = 10 WHERE id = 1",
                "UPDATE every_kind SET " + r + " = 9 WHERE id = 4"});
    const std::string up = site.get("every_kindlist.asp?order=" + r + "&dir=ASC").text();
    EXPECT_LT(up.find("k-big"), up.find("k-one")) << up;
    const std::string down = site.get("every_kindlist.asp?order=" + r + "&dir=DESC").text();
    EXPECT_LT(down.find("k-one"), down.find("k-big")) << down;
  }
}

TEST_F(KindsEveryValue, AListSortedByAnyColumnShowsItsRows) {
  EveryKindKept kept;
  for (const auto& [db, root] : freshEveryKindSites(databases(), kept)) {
    SCOPED_TRACE(db.label);
    AspSite site(root);
    const PageRun list = site.get("every_kindlist.asp");
    ASSERT_EQ(list.response.statusCode(), 200) << list.text();
    // Column names from the list's sort links; the set keeps each once.
    static const std::regex sortLink("order=([A-Za-z0-9_]+)&");
    std::set<std::string> sorted;
    const std::string text = list.text();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sortLink);
         it != std::sregex_iterator(); ++it) {
      sorted.insert((*it)[1].str());
    }
    EXPECT_GE(sorted.size(), 10u);
    for (const std::string& field : sorted) {
      for (const char* dir : {"ASC", "DESC"}) {
        const std::string url = "every_kindlist.asp?order=" + field + "&dir=" + dir;
        const PageRun run = site.get(url);
        EXPECT_EQ(run.response.statusCode(), 200) << url << run.text();
        // Both directions must show k-one and the all-Null k-none, so the Nulls can neither hide a
        // row nor break the page.
        EXPECT_TRUE(contains(run.text(), "k-one") && contains(run.text(), "k-none")) << url;
      }
    }
  }
}

}  // namespace
}  // namespace vantorel::test::site
