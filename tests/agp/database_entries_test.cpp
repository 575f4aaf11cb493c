// The project object's entries that work on a database already in the model: menus, table
// unloading, reports, charts, setting copies and unloading the database. The database is made
// by hand here; the loading entries are tested against live databases in tests/database_entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "agp/menu_sync.hpp"
#include "fields/field_settings.hpp"
#include "foundation/captions.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/registry_test_support.hpp"
#include "foundation/status.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"

namespace vantorel {
namespace {

// Each test starts with an empty machine-wide store and a project named Shop. TearDown calls
// UnLoadDB even when the test made no database; the first half of
// UnLoadDBLeavesNoDatabaseMenusOrLogin shows that such a call touches nothing.
class DatabaseEntries : public test::RegistryTest {
 protected:
  void SetUp() override {
    spillStore(machineFile(), "");
    // The AGP is built on the fixture's own session before AddProj, so every entry the tests call,
    // and the menus they change, belong to that session.
    agp_ = makeRef<AGP>(session_);
    agp_->AddProj(u"Shop");
  }
  void TearDown() override { agp_->UnLoadDB(); }
  // A database as a load leaves it: tables with their fields, loaded unless named in `unloaded`.
  AGPDatabase& makeDatabase(const std::vector<std::u16string>& unloaded = {}) {
    // The database is added under the key "DB" and made current before any table is added, because
    // addTable and table() go through agp_->DB() and need a current database.
    agp_->databases().add(u"DB");
    agp_->setDB(Ref<AGPDatabase>(agp_->databases().find(u"DB")));
    // Three tables with three, two and two fields. Tests usually pass order_view in `unloaded`, so
    // it stays registered but not loaded.
    addTable(u"orders", {u"id", u"customer", u"placed"});
    addTable(u"customers", {u"id", u"name"});
    addTable(u"order_view", {u"id", u"customer"});
    // Tables are marked unloaded only after all are added, since addTable sets kTblLoaded to true
    // on each one.
    for (const std::u16string& name : unloaded)
      table(name).properties().setting(kTblLoaded) = Variant(false);
    return *agp_->DB();
  }
  // The table gets type TABLE, the database's new-table defaults, generation on and loaded on.
  // Each field is captioned "table.field", e.g. "orders.customer", so a copied caption shows where
  // it came from.
  void addTable(const std::u16string& name, const std::vector<std::u16string>& fields) {
    AGPTables& tables = agp_->DB()->tables();
    tables.add(name);
    AGPTable& t = table(name);
    t.properties().setting(kTblType) = Variant(u"TABLE");
    t.LoadTableDefault(agp_->DB()->newTableDefaults());
    t.setTblGen(true);
    t.properties().setting(kTblLoaded) = Variant(true);
    for (const std::u16string& f : fields) {
      t.fields().add(name, f);
      t.fields().item(Variant(f))->properties().setting(kFldCaption) = Variant(name + u"." + f);
    }
  }
  // The lookup result is dereferenced without a check, so a name passed here must exist in the
  // current database.
  AGPTable& table(const std::u16string& name) { return *agp_->DB()->tables().item(Variant(name)); }
  // Entries called directly report through their return value. Entries run through call(), as a
  // script runs them, leave their message here, which is why tests read both.
  std::u16string err() const { return agp_->session().lastErrorText; }
  // The refusal an entry returned; empty after success.
  static std::u16string refusal(const Expected<>& outcome) {
    // A successful Expected converts to true and gives an empty string, so tests compare success
    // against u"".
    return outcome ? std::u16string() : outcome.failure().text;
  }

  // "type:url:parent:order:show" of every menu entry, in list order; parents by URL.
  std::vector<std::string> menus() const {
    // Each entry reads as type, URL, parent URL ("-" at top level), display order, then 1 or 0 for
    // shown. For example, "Chart:orders|Sales:orders:100:1" is the first chart of orders, visible.
    std::vector<std::string> out;
    for (const Ref<AGPMenu>& m : SharedMenus(*session_).items()) {
      std::string parent = "-";
      // The parent is written by URL rather than by id, so the expected strings do not depend on
      // the ids the menus hand out.
      if (const Ref<AGPMenu> p = SharedMenus(*session_).GetItemByID(m->MenuParentId())) {
        parent = toUtf8(p->MenuUrl());
      }
      out.push_back(toUtf8(m->MenuType() + u":" + m->MenuUrl()) + ":" + parent + ":" +
                    std::to_string(m->MenuDisplayOrder()) + ":" + (m->MenuShow() ? "1" : "0"));
    }
    return out;
  }

  // The session of the test's project: its menus are the ones the entries change.
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  Ref<AGP> agp_;
};

// Every database entry refuses with this text while no database is current. SetUp adds a project
// but no database.
const std::u16string kNoDatabase = u"Vantorel: Database not loaded!";

TEST_F(DatabaseEntries, EntriesWithoutADatabaseRefuse) {
  EXPECT_EQ(refusal(agp_->UnLoadTable(u"orders")), kNoDatabase);
  EXPECT_EQ(refusal(agp_->LoadReport(u"r", u"orders").outcome), kNoDatabase);
  EXPECT_EQ(refusal(agp_->LoadChart(u"c", u"orders")), kNoDatabase);
  EXPECT_EQ(refusal(agp_->CopyChart(u"c", u"d", u"orders")), kNoDatabase);
  // As a script calls them, each leaves its refusal in LastErrorText, over an earlier text.
  const Variant table(u"orders");
  // Each script call is wrapped so the loop can set LastErrorText to "earlier" before it and prove
  // the refusal replaced that text.
  const std::pair<const char*, std::function<void()>> members[] = {
      {"UnLoadTable", [&] { agp_->call(u"UnLoadTable", {table}); }},
      {"LoadReport",
       [&] {
         agp_->call(u"LoadReport", {Variant(u"r"), table});
       }},
      {"LoadChart",
       [&] {
         agp_->call(u"LoadChart", {Variant(u"c"), table});
       }},
      {"CopyChart",
       [&] {
         agp_->call(u"CopyChart", {Variant(u"c"), Variant(u"d"), table});
       }},
  };
  for (const auto& [member, callIt] : members) {
    agp_->session().lastErrorText = u"earlier";
    callIt();
    EXPECT_EQ(err(), kNoDatabase) << member;
  }
  // The copies tell the host nothing happened, but leave no message.
  agp_->session().lastErrorText = u"kept";
  // The two copy entries only return false. Unlike the entries above, they leave LastErrorText as
  // it was.
  EXPECT_FALSE(agp_->CopyTableSettings(u"orders", u"customers"));
  EXPECT_FALSE(agp_->CopyFieldSettings(u"orders", u"id", u"customers", u"id"));
  EXPECT_EQ(err(), u"kept");
}

// order_view is unloaded and gets no link. customers has kTblList false, so its link is hidden.
// Sales and Third are shown charts; Hidden is not.
TEST_F(DatabaseEntries, SyncMenusLinksLoadedTablesAndTheirCharts) {
  makeDatabase({u"order_view"});
  AGPTable& orders = table(u"orders");
  for (const char16_t* chart : {u"Sales", u"Hidden", u"Third"})
    orders.charts().add(u"orders", chart);
  orders.charts().item(Variant(u"Sales"))->properties().setting(kShowChart) = Variant(true);
  orders.charts().item(Variant(u"Third"))->properties().setting(kShowChart) = Variant(true);
  table(u"customers").properties().setting(kTblList) = Variant(false);
  // A free entry, a link in another letter case and links to what the model lacks.
  AGMenuFields free = AGPMenus::addDefaults();
  free.MenuText = u"Home";
  free.MenuUrl = u"default.asp";
  free.MenuType = u"Other";
  SharedMenus(*session_).AddMenu(free);
  AGMenuFields other = free;
  other.MenuType = u"Table";
  other.MenuUrl = u"ORDERS";
  SharedMenus(*session_).AddMenu(other);
  other.MenuUrl = u"gone";
  SharedMenus(*session_).AddMenu(other);
  other.MenuType = u"Chart";
  other.MenuUrl = u"gone|c";
  SharedMenus(*session_).AddMenu(other);
  other.MenuUrl = u"customers|deleted chart";
  SharedMenus(*session_).AddMenu(other);

  SyncMenus(*agp_);
  // Both links to the absent table "gone" are dropped. "ORDERS" stays as a separate entry beside
  // the "orders" link the sync adds. The link to customers' absent chart stays. The charts hang
  // under orders with orders 100, 200 and 300, in the order they were added.
  EXPECT_EQ(menus(), (std::vector<std::string>{
                         "Other:default.asp:-:-1:1",
                         "Table:ORDERS:-:-1:1",
                         "Chart:customers|deleted chart:-:-1:1",
                         "Table:orders:-:-1:1",
                         "Chart:orders|Sales:orders:100:1",
                         "Chart:orders|Hidden:orders:200:0",
                         "Chart:orders|Third:orders:300:1",
                         "Table:customers:-:-1:0",
                     }));

  // A second run changes nothing; a missing chart link is added with its own position.
  SharedMenus(*session_).DeleteMenu(
      SharedMenus(*session_).GetItemByTableName(u"Chart", u"orders|Hidden")->MenuId());
  SyncMenus(*agp_);
  // The re-added link goes to the end of the list. It keeps display order 200, the chart's place
  // among orders' three charts, and its hidden flag.
  EXPECT_EQ(menus().back(), "Chart:orders|Hidden:orders:200:0");
  EXPECT_EQ(menus().size(), 8U);

  // A deleted table takes its links, charts included, with it.
  agp_->DB()->tables().remove(u"orders");
  // Removing orders from the model drops its link, its chart links and the "ORDERS" link. The link
  // to customers' absent chart stays.
  SyncMenus(*agp_);
  EXPECT_EQ(menus(), (std::vector<std::string>{"Other:default.asp:-:-1:1",
                                               "Chart:customers|deleted chart:-:-1:1",
                                               "Table:customers:-:-1:0"}));
}

// After UnLoadTable the table stays in the model and keeps settings such as its caption, but loses
// its fields and charts.
TEST_F(DatabaseEntries, UnLoadTableKeepsTheTableWithoutChartsAndFields) {
  makeDatabase({u"order_view"});
  AGPTable& orders = table(u"orders");
  orders.charts().add(u"orders", u"Sales");
  orders.charts().add(u"orders", u"Count");
  orders.properties().setting(kTblCaption) = Variant(u"All orders");
  SyncMenus(*agp_);

  // Table lookup here matches case exactly: "ORDERS" is not found. A registered but unloaded table
  // gets its own message.
  struct Case {
    const char16_t* name;
    std::u16string error;
  } refusals[] = {
      {u"ORDERS", u"Vantorel: Table ORDERS not found!"},
      {u"nothing", u"Vantorel: Table nothing not found!"},
      {u"order_view", u"Vantorel: Table order_view not loaded!"},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(refusal(agp_->UnLoadTable(c.name)), c.error);
  }
  // None of the refusals touched orders: its three fields are still there.
  EXPECT_EQ(orders.fields().count(), 3);

  // A successful script call clears the earlier LastErrorText instead of leaving it.
  agp_->session().lastErrorText = u"earlier";
  (void)agp_->call(u"UnLoadTable", {Variant(u"orders")});
  EXPECT_EQ(err(), u"");
  EXPECT_EQ(agp_->session().statusText, u"Vantorel - Unloading orders...");
  EXPECT_EQ(orders.fields().count(), 0);
  EXPECT_EQ(orders.charts().count(), 0);
  EXPECT_FALSE(toBool(orders.properties().setting(kTblLoaded)));
  EXPECT_FALSE(orders.tblGen());
  EXPECT_EQ(toString(orders.properties().setting(kTblCaption)), u"All orders");
  // The charts' links went with them; the table's own link stays, hidden.
  EXPECT_EQ(menus(), (std::vector<std::string>{"Table:orders:-:-1:0", "Table:customers:-:-1:1"}));
  // The first unload cleared kTblLoaded, so a second unload is refused as not loaded.
  EXPECT_EQ(refusal(agp_->UnLoadTable(u"orders")), u"Vantorel: Table orders not loaded!");
}

TEST_F(DatabaseEntries, LoadReportCopiesTheSourceFieldsWithEditingOff) {
  makeDatabase({u"order_view"});
  AGPTable& orders = table(u"orders");
  orders.properties().setting(kTblSecurity) = Variant(u"owner");
  orders.properties().setting(kTblUserIDFld) = Variant(u"customer");
  orders.fields().item(Variant(u"placed"))->properties().setting(kFldValidate) = Variant(u"date");

  // The report name is checked before the source, so "orders" from order_view fails on the name.
  // The source lookup matches case exactly ("Orders" fails), while the name clash ignores case
  // ("Customers").
  struct Case {
    const char16_t* report;
    const char16_t* source;
    std::u16string error;
  } refusals[] = {
      {u"orders", u"order_view", u"Vantorel: Table/View orders already exists!"},
      {u"orders", u"orders", u"Vantorel: Table/View orders already exists!"},
      {u"r", u"order_view", u"Vantorel: Table/View order_view not exist or loaded!"},
      {u"r", u"Orders", u"Vantorel: Table/View Orders not exist or loaded!"},
      {u"r", u"", u"Vantorel: Table/View  not exist or loaded!"},
      // Refused by the collection, which ignores letter case: no longer a silent refusal.
      {u"Customers", u"orders", u"Vantorel: Table/View Customers already exists!"},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(refusal(agp_->LoadReport(c.report, c.source).outcome), c.error) << toUtf8(c.report);
    // A refusal opens no status dialog: its handle stays 0.
    EXPECT_EQ(Status(*session_).dialogHandle(), 0);
  }
  // Failed loads add nothing; only the three tables from makeDatabase remain.
  EXPECT_EQ(agp_->DB()->tables().count(), 3);

  ASSERT_EQ(refusal(agp_->LoadReport(u"Sales report", u"orders").outcome), u"");
  AGPTable& report = table(u"Sales report");
  AGProperties& bag = report.properties();
  EXPECT_EQ(toString(bag.setting(kTblType)), u"REPORT");
  EXPECT_EQ(toString(bag.setting(kTblRptSrc)), u"orders");
  EXPECT_TRUE(toBool(bag.setting(kTblLoaded)));
  EXPECT_TRUE(report.tblGen());
  // The report takes its security type and user-id field from the source table.
  EXPECT_EQ(toString(bag.setting(kTblSecurity)), u"owner");
  EXPECT_EQ(toString(bag.setting(kTblUserIDFld)), u"customer");
  ASSERT_EQ(report.fields().count(), 3);
  // Fields are copied in source order, so index i of the report matches index i of orders.
  for (std::size_t i = 0; i < 3; ++i) {
    AGPField& field = report.fields().at(i);
    AGPField& source = orders.fields().at(i);
    EXPECT_EQ(field.FldName(), source.FldName());
    EXPECT_EQ(toString(field.properties().setting(kFldCaption)),
              toString(source.properties().setting(kFldCaption)));
    // Each adding, viewing, editing, search and register flag is off on every copied field. Other
    // settings, such as validation and caption, come across.
    for (const FieldSetting off :
         {kFldAdd, kFldView, kFldEdit, kFldSearch, kFldBasicSearch, kFldRegister}) {
      EXPECT_FALSE(toBool(field.properties().setting(off)));
    }
  }
  EXPECT_EQ(toString(report.fields().item(Variant(u"placed"))->properties().setting(kFldValidate)),
            u"date");
  // The new report gets a visible top-level Table link, placed last.
  EXPECT_EQ(menus().back(), "Table:Sales report:-:-1:1");
}

TEST_F(DatabaseEntries, LoadChartAndCopyChart) {
  makeDatabase({u"order_view"});
  struct Case {
    const char16_t* chart;
    const char16_t* table;
    std::u16string error;
  } loads[] = {
      {u"Sales", u"nothing", u"Vantorel: Chart source nothing not exist!"},
      {u"", u"orders", u"Vantorel: Add Chart  failed!"},
      {u"Sales", u"ORDERS", u""},
      {u"sales", u"orders", u"Vantorel: Chart sales already exists!"},
      // A table that is only registered takes charts too.
      {u"Views", u"order_view", u""},
  };
  for (const Case& c : loads) {
    EXPECT_EQ(refusal(agp_->LoadChart(c.chart, c.table)), c.error) << toUtf8(c.chart);
  }
  AGPChart& sales = *table(u"orders").charts().item(Variant(u"Sales"));
  // kShowChart is set only after LoadChart made the link, so that link stays hidden, as the last
  // check shows.
  sales.properties().setting(kShowChart) = Variant(true);
  sales.SetV(u"ChartXFldName", u"placed");
  sales.setChartCaption(u"Sales by day");
  for (const char16_t* name : {u"Target", u"Floor"}) {
    sales.trendlines().add(name);
    sales.trendlines()
        .item(Variant(name))
        ->properties()
        .item(u"TrendColor")
        ->setValue(Variant(std::u16string(name) + u"Red"));
  }

  // The checks run in order: the source table, then the source chart, then the target name. So
  // "Sales" into "Sales" is refused as already existing.
  const Case copies[] = {
      {u"Sales", u"nothing", u"Vantorel: Chart source nothing not exist!"},
      {u"Missing", u"orders", u"Vantorel: Chart Missing does not exist!"},
      {u"Sales", u"orders", u"Vantorel: Chart Sales already exists!"},
      {u"", u"orders", u"Vantorel: Chart  does not exist!"},
  };
  for (const Case& c : copies) {
    EXPECT_EQ(refusal(agp_->CopyChart(c.chart, u"Sales", c.table)), c.error);
  }
  // The source chart name "sales" matches "Sales" regardless of case.
  ASSERT_EQ(refusal(agp_->CopyChart(u"sales", u"Sales copy", u"orders")), u"");
  AGPChart& copy = *table(u"orders").charts().item(Variant(u"Sales copy"));
  EXPECT_EQ(copy.GetV(u"ChartXFldName"), u"placed");
  // The caption is made fresh from the new name instead of copied. The copy is the second chart of
  // orders, so its sequence is 2. Trendlines come across in order with their properties.
  EXPECT_EQ(copy.chartCaption(), NameToCaption(u"Sales copy"));
  EXPECT_EQ(copy.chartName(), u"Sales copy");
  EXPECT_EQ(copy.chartSeq(), 2);
  ASSERT_EQ(copy.trendlines().count(), 2);
  EXPECT_EQ(copy.trendlines().seq(1)->trendName(), u"Target");
  EXPECT_EQ(toString(copy.trendlines().seq(2)->properties().item(u"TrendColor")->value()),
            u"FloorRed");
  // The first chart's link was made while it was hidden, and keeps that.
  EXPECT_EQ(menus(), (std::vector<std::string>{
                         "Table:orders:-:-1:1", "Chart:orders|Sales:orders:100:0",
                         "Table:customers:-:-1:1", "Chart:orders|Sales copy:orders:200:1"}));
}

TEST_F(DatabaseEntries, SettingCopiesCarryTheSynchronisedRowsOfSharedNames) {
  makeDatabase();
  AGPTable& orders = table(u"orders");
  AGPTable& view = table(u"order_view");
  orders.properties().setting(kTblRecPerPage) = Variant(std::int16_t{42});
  orders.fields().item(Variant(u"customer"))->properties().setting(kFldValidate) = Variant(u"x");
  const std::u16string viewCustomerVar =
      toString(view.fields().item(Variant(u"customer"))->properties().setting(kFldVar));

  // An empty or unknown name on either side gives false. The source name is matched ignoring case.
  struct Case {
    const char16_t* source;
    const char16_t* target;
    bool result;
  } tables[] = {
      {u"orders", u"", false},          {u"", u"orders", false},
      {u"nothing", u"orders", false},   {u"orders", u"nothing", false},
      {u"ORDERS", u"order_view", true},
  };
  for (const Case& c : tables) {
    EXPECT_EQ(agp_->CopyTableSettings(c.source, c.target), c.result) << toUtf8(c.source);
  }
  // Table settings arrive in the target, but its name stays order_view.
  EXPECT_EQ(toInteger(view.properties().setting(kTblRecPerPage)), 42);
  EXPECT_EQ(view.tblName(), u"order_view");
  // The field customer, which both tables share, takes the source field's validation and caption.
  // It keeps its own name, sequence and kFldVar.
  AGPField& customer = *view.fields().item(Variant(u"customer"));
  EXPECT_EQ(toString(customer.properties().setting(kFldValidate)), u"x");
  EXPECT_EQ(toString(customer.properties().setting(kFldCaption)), u"orders.customer");
  // Identity rows are never copied.
  EXPECT_EQ(customer.FldName(), u"customer");
  EXPECT_EQ(toInteger(customer.properties().setting(kFldSeq)), 2);
  EXPECT_EQ(toString(customer.properties().setting(kFldVar)), viewCustomerVar);

  struct FieldCase {
    const char16_t* sourceField;
    const char16_t* targetField;
    bool result;
  } fields[] = {
      {u"nothing", u"name", false},
      {u"placed", u"nothing", false},
      {u"", u"name", false},
      {u"PLACED", u"name", true},
  };
  for (const FieldCase& c : fields) {
    EXPECT_EQ(agp_->CopyFieldSettings(u"orders", c.sourceField, u"customers", c.targetField),
              c.result);
  }
  // customers.name now carries the caption of orders.placed but keeps its own name.
  AGPField& name = *table(u"customers").fields().item(Variant(u"name"));
  EXPECT_EQ(toString(name.properties().setting(kFldCaption)), u"orders.placed");
  EXPECT_EQ(name.FldName(), u"name");
}

TEST_F(DatabaseEntries, UnLoadDBLeavesNoDatabaseMenusOrLogin) {
  // Without a database nothing is touched.
  AGMenuFields free = AGPMenus::addDefaults();
  free.MenuText = u"Home";
  free.MenuUrl = u"default.asp";
  free.MenuType = u"Other";
  SharedMenus(*session_).AddMenu(free);
  agp_->session().lastErrorText = u"earlier";
  // As a script calls it: the member leaves LastErrorText.
  (void)agp_->call(u"UnLoadDB", {});
  EXPECT_EQ(SharedMenus(*session_).Count(), 1);
  EXPECT_EQ(err(), u"earlier");

  makeDatabase();
  SyncMenus(*agp_);
  // The login settings point at the customers table. UnLoadDB clears these three but keeps other
  // project settings such as the name.
  agp_->properties().setting(kProjSecTbl) = Variant(u"customers");
  agp_->properties().setting(kProjSecLoginIDFld) = Variant(u"name");
  agp_->properties().setting(kProjSecPasswdFld) = Variant(u"id");
  agp_->properties().setting(kProjName) = Variant(u"Kept");
  agp_->session().statusText = u"before";
  (void)agp_->call(u"UnLoadDB", {});
  EXPECT_FALSE(agp_->DB());
  EXPECT_EQ(agp_->DBCnt(), 0);
  EXPECT_EQ(agp_->CurrentDbKey(), u"");
  EXPECT_EQ(SharedMenus(*session_).Count(), 0);
  EXPECT_EQ(err(), u"");
  for (const ProjectSetting row : {kProjSecTbl, kProjSecLoginIDFld, kProjSecPasswdFld}) {
    EXPECT_EQ(toString(agp_->properties().setting(row)), u"");
  }
  EXPECT_EQ(toString(agp_->properties().setting(kProjName)), u"Kept");
  // Three tables are below the threshold of 20: the caption stays.
  EXPECT_EQ(agp_->session().statusText, u"before");

  makeDatabase();
  // That makes 3 + 20 = 23 tables, which exceeds the threshold of 20, so unloading sets the status
  // caption.
  for (int i = 0; i < 20; ++i) agp_->DB()->tables().add(u"t" + toU16(i));
  agp_->UnLoadDB();
  EXPECT_EQ(agp_->session().statusText, u"Vantorel - Unloading Database...");
}

}  // namespace
}  // namespace vantorel
