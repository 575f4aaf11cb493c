// Custom views against live databases: their check, and turning one into a view.
#include <gtest/gtest.h>

#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/text/unicode.hpp"
#include "schema/custom_views.hpp"
#include "schema/difference_check.hpp"
#include "schema_db/schema_db.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {
namespace {

// find returns null for a name that is absent, which the refusal tests rely on. setting reads a
// table setting as text.
class CustomViewDb : public SchemaDbTest {
 protected:
  AGPTable* table(AGP& p, const std::u16string& name) { return p.DB()->tables().find(name); }
  std::u16string setting(AGPTable& t, TableSetting s) {
    return toString(t.properties().setting(s));
  }
};

TEST_F(CustomViewDb, QueryChangesCount) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    CheckNotes notes;
    // The notes table has two columns, so the custom view starts with 2 fields and both checks
    // find nothing.
    LoadCustomView(*p, u"cv", u"SELECT * FROM notes", true);
    ASSERT_EQ(toUtf8(err()), "");
    ASSERT_EQ(table(*p, u"cv")->fields().count(), 2);
    EXPECT_EQ(CheckCustomView(*p, u"cv", notes), 0) << toUtf8(notes.text());
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());

    run(cs, {u"ALTER TABLE notes ADD COLUMN extra INTEGER"});
    // One added column in the source table gives a count of 2 from the check, but sets no custom
    // error on the view.
    EXPECT_EQ(CheckCustomView(*p, u"cv", notes), 2) << toUtf8(notes.text());
    EXPECT_EQ(setting(*table(*p, u"cv"), kTblCustomError), u"");
    run(cs, {u"ALTER TABLE notes DROP COLUMN extra", u"ALTER TABLE notes DROP COLUMN body"});
    EXPECT_EQ(CheckCustomView(*p, u"cv", notes), 0) << toUtf8(notes.text());
    // The check leaves the view's fields alone: it still has the 2 it was loaded with.
    EXPECT_EQ(table(*p, u"cv")->fields().count(), 2);

    run(cs, {u"DROP TABLE notes"});
    // With the source table gone, the check counts 0 but writes an error into the view's
    // custom-error setting. The notes carry the same text, and the fields stay.
    EXPECT_EQ(CheckCustomView(*p, u"cv", notes), 0);
    EXPECT_NE(setting(*table(*p, u"cv"), kTblCustomError), u"");
    EXPECT_EQ(notes.text(), setting(*table(*p, u"cv"), kTblCustomError));
    EXPECT_EQ(table(*p, u"cv")->fields().count(), 2);
  }
}

TEST_F(CustomViewDb, SourcesTakeTheModelsSpelling) {
  const std::u16string cs = freshShop(Dbms::Sqlite);
  const Ref<AGP> p = loadProject(cs);
  table(*p, u"customers")->fields().find(u"name")->properties().setting(kFldCaption) =
      Variant(u"Customer name");
  // The query spells the table and column in other cases than the model does.
  LoadCustomView(*p, u"cv", u"SELECT CUSTOMERS.NAME AS who, Customers.Id FROM Customers", true);
  ASSERT_EQ(toUtf8(err()), "");
  AGPField& who = *table(*p, u"cv")->fields().find(u"who");
  // The source table and field are stored in the model's lowercase spelling, not the query's.
  EXPECT_EQ(toString(who.properties().setting(kFldSourceTable)), u"customers");
  EXPECT_EQ(toString(who.properties().setting(kFldSourceField)), u"name");
  // Found by the model's names, the source field gave its settings.
  EXPECT_EQ(toString(who.properties().setting(kFldCaption)), u"Customer name");
}

TEST_F(CustomViewDb, QueryWithoutColumnsIsRefused) {
  // PostgreSQL accepts a select list that is empty.
  const std::u16string cs = freshShop(Dbms::Postgres);
  const Ref<AGP> p = loadProject(cs);
  // A select list with no columns is refused with "returns no columns", and no table is added.
  LoadCustomView(*p, u"cv", u"SELECT FROM customers", false);
  EXPECT_NE(err().find(u"returns no columns"), std::u16string::npos) << toUtf8(err());
  EXPECT_EQ(table(*p, u"cv"), nullptr);
}

TEST_F(CustomViewDb, ChangeToView) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    LoadCustomView(*p, u"cv", u"SELECT name, id FROM customers", false);
    ASSERT_EQ(toUtf8(err()), "");
    AGPTable* report = nullptr;
    // A report whose source is the custom view, to show that the change moves the report to the
    // view.
    ASSERT_TRUE(p->LoadReport(u"rpt", u"orders").outcome);
    report = table(*p, u"rpt");
    report->properties().setting(kTblRptSrc) = Variant(u"cv");
    run(cs, {u"CREATE VIEW v_short AS SELECT id FROM customers",
             u"CREATE VIEW v_customers AS SELECT id, name FROM customers"});

    // The error text is preset to "kept": a failure replaces it, and a success must leave it as it
    // was.
    p->session().lastErrorText = u"kept";
    // v_short has only id against the custom view's two fields, so the change is refused as
    // mismatched.
    EXPECT_FALSE(ChangeCustomViewToView(*p, u"cv", u"v_short"));
    EXPECT_EQ(err(), u"Vantorel: fields mismatched!");
    EXPECT_FALSE(ChangeCustomViewToView(*p, u"cv", u"v_missing"));
    // A view that does not exist fails to load, and the custom view keeps its type.
    EXPECT_EQ(err(), u"Vantorel: load view failed!");
    AGPTable& cv = *table(*p, u"cv");
    EXPECT_EQ(setting(cv, kTblType), u"CUSTOMVIEW");

    p->session().lastErrorText = u"kept";
    // On success, cv is removed and v_customers takes its place as a VIEW with no custom SQL. Its
    // own and the report's source become v_customers. The name field loses its source name and
    // alias.
    ASSERT_TRUE(ChangeCustomViewToView(*p, u"cv", u"v_customers"));
    EXPECT_EQ(err(), u"kept");
    EXPECT_EQ(table(*p, u"cv"), nullptr);
    AGPTable& view = *table(*p, u"v_customers");
    EXPECT_EQ(setting(view, kTblType), u"VIEW");
    EXPECT_EQ(setting(view, kTblCustomSQL), u"");
    EXPECT_EQ(setting(view, kTblRptSrc), u"v_customers");
    EXPECT_EQ(setting(*report, kTblRptSrc), u"v_customers");
    AGPField& name = *view.fields().find(u"name");
    EXPECT_EQ(toString(name.properties().setting(kFldSourceName)), u"");
    EXPECT_FALSE(toBool(name.properties().setting(kFldAlias)));
    // An ordinary view now, it checks like one.
    p->DB()->tables().remove(u"rpt");
    // Removing rpt and dropping v_short, which the model never took in, leave only what the
    // project and the database share, so the check must find 0.
    run(cs, {u"DROP VIEW v_short"});
    EXPECT_EQ(CheckDB(*p), 0) << toUtf8(err());
  }
}

// The database a connection string opens, as the server names it.
std::u16string databaseOf(const std::u16string& cs) {
  // Opens a connection and reads the catalog it reports. value() expects the open to succeed.
  return data::Connection::open(cs).value().properties().currentCatalog;
}

TEST_F(CustomViewDb, QualifiedSourceIsTheModelsTableOnlyInItsOwnSchema) {
  // Only PostgreSQL and MariaDB are run. On PostgreSQL, the other orders table sits in a second
  // schema of the same database. On MariaDB, it sits in a second database, and the qualifiers are
  // the two databases' own names.
  for (const Dbms server : {Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    const Ref<AGP> p = loadProject(cs);
    table(*p, u"orders")->fields().find(u"total")->properties().setting(kFldCaption) =
        Variant(u"Order total");
    // A table of the same bare name beside the model's: another schema, another database.
    std::u16string own = u"public";
    std::u16string foreign = u"other";
    if (server == Dbms::Postgres) {
      run(cs, {u"CREATE SCHEMA other", u"CREATE TABLE other.orders (id INTEGER, total INTEGER)"});
    } else {
      const std::u16string other = freshDatabase(databases(), server);
      run(other, {u"CREATE TABLE orders (id INTEGER, total INTEGER)"});
      own = databaseOf(cs);
      foreign = databaseOf(other);
    }
    struct Case {
      std::u16string query;
      std::u16string sourceName, sourceTable, caption;
    };
    // Qualified by the foreign schema or database, the column keeps a source name but gets no
    // source table, so no caption. Qualified by its own schema or left bare, it maps to the
    // model's orders and takes the "Order total" caption.
    const Case cases[] = {
        {u"SELECT o.total FROM " + foreign + u".orders o", foreign + u".orders.total", u"", u""},
        {u"SELECT total FROM " + foreign + u".orders", foreign + u".orders.total", u"", u""},
        {u"SELECT o.total FROM " + own + u".orders o", own + u".orders.total", u"orders",
         u"Order total"},
        {u"SELECT total FROM orders", u"orders.total", u"orders", u"Order total"},
    };
    // Counts up to name the views cv1 to cv4, so each case loads its own view.
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(toUtf8(c.query));
      const std::u16string name = u"cv" + fromUtf8(std::to_string(++n));
      LoadCustomView(*p, name, c.query, true);
      ASSERT_EQ(toUtf8(err()), "");
      AGProperties& bag = table(*p, name)->fields().find(u"total")->properties();
      EXPECT_EQ(toString(bag.setting(kFldSourceName)), c.sourceName);
      EXPECT_EQ(toString(bag.setting(kFldSourceTable)), c.sourceTable);
      // A source field is recorded only when a source table was resolved.
      EXPECT_EQ(toString(bag.setting(kFldSourceField)), c.sourceTable.empty() ? u"" : u"total");
      EXPECT_EQ(toString(bag.setting(kFldCaption)) == u"Order total", !c.caption.empty());
    }
  }
}

TEST_F(CustomViewDb, ChangeToViewAlreadyInTheModelIsRefused) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    const std::u16string cs = freshShop(server);
    // The view is created before the load, so the project already holds v_customers as a VIEW.
    run(cs, {u"CREATE VIEW v_customers AS SELECT id, name FROM customers"});
    const Ref<AGP> p = loadProject(cs);
    LoadCustomView(*p, u"cv", u"SELECT id, name FROM customers", false);
    ASSERT_EQ(toUtf8(err()), "");
    const std::int32_t count = p->DB()->tables().count();

    // Refused because the name is already taken: the table count stays the same, and cv keeps its
    // type, its SQL and its fields' source table.
    EXPECT_FALSE(ChangeCustomViewToView(*p, u"cv", u"v_customers"));
    EXPECT_EQ(err(), u"Vantorel: Table/View v_customers already exists!");
    EXPECT_EQ(p->DB()->tables().count(), count);
    AGPTable& cv = *table(*p, u"cv");
    EXPECT_EQ(setting(cv, kTblType), u"CUSTOMVIEW");
    EXPECT_EQ(setting(cv, kTblCustomSQL), u"SELECT id, name FROM customers");
    EXPECT_EQ(toString(cv.fields().find(u"name")->properties().setting(kFldSourceTable)),
              u"customers");
    EXPECT_EQ(setting(*table(*p, u"v_customers"), kTblType), u"VIEW");
  }
}

}  // namespace
}  // namespace vantorel::test
