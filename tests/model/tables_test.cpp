/*
 * Tests AGPTables, the table collection, in several areas. It covers renames and deletions made
 * through the scripting call interface and how they cascade into the session's menus, language
 * phrases and extension seam. It covers lookups by position, sequence number and name, and how
 * each one moves the current table. It also covers the TblGen switch on menus, the order of
 * deletions when a table or collection is emptied, and a table's link to its database. Each check
 * flattens state with tableState, menuText, phraseText and joined, then compares whole strings
 * against the cascade log that ModelTest installs.
 */
#include "model/tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "model/model_test_support.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "project/language.hpp"

namespace vantorel {
namespace {

using test::joined;
using test::menuText;
using test::phraseText;

// Turns the number into the UTF-16 text used in the state strings, through std::to_string and
// fromAscii.
std::u16string num(std::int32_t n) {
  return fromAscii(std::to_string(n));
}

// The tables as "TblName:TblSeq" in position order.
std::u16string tableState(AGPTables& tables) {
  std::vector<std::u16string> parts;
  for (std::int32_t i = 0; i < tables.count(); ++i) {
    // at takes a 0-based size_t position while count is int32, hence the cast; the sequence number
    // printed next is separate and can differ from position plus one.
    AGPTable& t = tables.at(static_cast<std::size_t>(i));
    parts.push_back(t.tblName() + u":" + num(t.tblSeq()));
  }
  return joined(parts);
}

class TablesTest : public test::ModelTest {
 protected:
  // Customers, Orders (charts Sales and Costs, fields id and qty) and Items, with menus and
  // phrases that refer to Orders.
  Ref<AGPTables> build() {
    // The menus mix the exact name, another letter case, chart URLs under Orders, one under
    // OrdersX and a custom-URL entry, so each case shows which of these a cascade reaches.
    test::addMenu(*session_, u"Table", u"Orders");
    test::addMenu(*session_, u"Table", u"orders");
    test::addMenu(*session_, u"Chart", u"Orders|Sales");
    test::addMenu(*session_, u"Chart", u"Orders|Costs|x");
    test::addMenu(*session_, u"Chart", u"OrdersX|Sales");
    test::addMenu(*session_, u"Table", u"Orders", true);
    AGPLanguage& lang = SharedLanguage(*session_);
    lang.SetTablePhrase(u"en", u"Orders", u"Caption", u"O");
    lang.SetTablePhrase(u"en", u"Customers", u"Caption", u"C");
    lang.SetChartPhrase(u"en", u"Orders", u"Sales", u"Caption", u"S");
    lang.SetFieldPhrase(u"en", u"Orders", u"qty", u"Caption", u"Q");
    auto tables = makeRef<AGPTables>(*session_);
    for (const char16_t* name : {u"Customers", u"Orders", u"Items"}) {
      EXPECT_TRUE(tables->add(name));
    }
    AGPTable& orders = *tables->find(u"Orders");
    // These charts and fields produce the deleteChart and deleteField entries seen when Orders is
    // deleted.
    orders.charts().add(u"Orders", u"Sales");
    orders.charts().add(u"Orders", u"Costs");
    orders.fields().add(u"Orders", u"id");
    orders.fields().add(u"Orders", u"qty");
    // Clears what building logged, so each case's ext string holds only what Change or Delete
    // caused.
    ext.calls.clear();
    return tables;
  }
};

TEST_F(TablesTest, RenameAndDeleteCascades) {
  struct Case {
    std::u16string op, a, b;
    bool result;
    std::u16string tables, menus, phrases, ext;
  };
  // menus0, phrases0 and tables0 are the state build leaves; a case that expects them shows the
  // call changed nothing.
  const std::u16string menus0 =
      u"Table:Orders:1,Table:orders:1,Chart:Orders|Sales:1,Chart:Orders|Costs|x:1,"
      u"Chart:OrdersX|Sales:1,Table:Orders:1";
  const std::u16string phrases0 =
      u"T:Orders.Caption=O,T:Customers.Caption=C,C:Orders|Sales.Caption=S,"
      u"F:Orders.qty.Caption=Q";
  const std::u16string tables0 = u"Customers:1,Orders:2,Items:3";
  // A rename rewrites the exact-case Table:Orders entry and both chart URLs that begin "Orders|",
  // and leaves "orders", OrdersX|Sales and the custom-URL entry alone.
  const std::u16string renamed =
      u"Table:Purchases:1,Table:orders:1,Chart:Purchases|Sales:1,Chart:Purchases|Costs|x:1,"
      u"Chart:OrdersX|Sales:1,Table:Orders:1";
  // The renamed table phrase is listed after Customers, not in the first place it held before.
  const std::u16string renamedPhrases =
      u"T:Customers.Caption=C,T:Purchases.Caption=O,C:Purchases|Sales.Caption=S,"
      u"F:Purchases.qty.Caption=Q";
  // A deletion removes Table:Orders and Orders|Sales but keeps Orders|Costs|x, which a rename does
  // rewrite, along with the other-case and custom entries.
  const std::u16string deletedMenus =
      u"Table:orders:1,Chart:Orders|Costs|x:1,Chart:OrdersX|Sales:1,Table:Orders:1";
  // Delete reaches the seam as charts from the last added back, then the table, then fields from
  // the last added back.
  const std::u16string deletedExt =
      u"deleteChart:Orders|Costs,deleteChart:Orders|Sales,deleteTable:Orders,"
      u"deleteField:Orders.qty,deleteField:Orders.id";
  // "ORDERS" finds Orders regardless of case, yet the log and menus show the stored name; renaming
  // to another case of the same name succeeds, renaming onto another table's name in any case
  // fails, a same-name change of a missing table returns true doing nothing, and an empty new name
  // fails.
  const std::vector<Case> cases = {
      {u"change", u"Orders", u"Purchases", true, u"Customers:1,Purchases:2,Items:3", renamed,
       renamedPhrases, u"renameTable:Orders>Purchases,scripts:Orders>Purchases"},
      {u"change", u"ORDERS", u"Purchases", true, u"Customers:1,Purchases:2,Items:3", renamed,
       renamedPhrases, u"renameTable:Orders>Purchases,scripts:Orders>Purchases"},
      {u"change", u"Orders", u"ORDERS", true, u"Customers:1,ORDERS:2,Items:3",
       u"Table:ORDERS:1,Table:orders:1,Chart:ORDERS|Sales:1,Chart:ORDERS|Costs|x:1,"
       u"Chart:OrdersX|Sales:1,Table:Orders:1",
       u"T:Customers.Caption=C,T:ORDERS.Caption=O,C:ORDERS|Sales.Caption=S,"
       u"F:ORDERS.qty.Caption=Q",
       u"renameTable:Orders>ORDERS,scripts:Orders>ORDERS"},
      {u"change", u"Orders", u"customers", false, tables0, menus0, phrases0, u""},
      {u"change", u"Nope", u"Nope", true, tables0, menus0, phrases0, u""},
      {u"change", u"Nope", u"Other", false, tables0, menus0, phrases0, u""},
      {u"change", u"Orders", u"", false, tables0, menus0, phrases0, u""},
      {u"delete", u"Orders", u"", true, u"Customers:1,Items:2", deletedMenus,
       u"T:Customers.Caption=C", deletedExt},
      {u"delete", u"ORDERS", u"", true, u"Customers:1,Items:2", deletedMenus,
       u"T:Customers.Caption=C", deletedExt},
      {u"delete", u"Customers", u"", true, u"Orders:1,Items:2", menus0,
       u"T:Orders.Caption=O,C:Orders|Sales.Caption=S,F:Orders.qty.Caption=Q",
       u"deleteTable:Customers"},
      {u"delete", u"Nope", u"", false, tables0, menus0, phrases0, u""},
      {u"delete", u"", u"", false, tables0, menus0, phrases0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.op + u" " + c.a + u" " + c.b));
    // Called again so each case starts from the menus and phrases build sets up, not from what the
    // previous case left.
    SetUp();
    Ref<AGPTables> tables = build();
    // Both operations go through call with the scripting member names, as a script would reach
    // them.
    const Variant r = c.op == u"change" ? tables->call(u"Change", {Variant(c.a), Variant(c.b)})
                                        : tables->call(u"Delete", {Variant(c.a)});
    EXPECT_EQ(toBool(r), c.result);
    EXPECT_EQ(toUtf8(tableState(*tables)), toUtf8(c.tables));
    EXPECT_EQ(toUtf8(menuText(*session_)), toUtf8(c.menus));
    EXPECT_EQ(toUtf8(phraseText(*session_)), toUtf8(c.phrases));
    EXPECT_EQ(toUtf8(joined(ext.calls)), toUtf8(c.ext));
    // After a real rename, the new name is current at sequence 2 and TblVar follows it; in every
    // other case the current table stays Items, the last one build added.
    if (c.op == u"change" && c.result && c.a != c.b) {
      AGPTable& t = *tables->find(c.b);
      EXPECT_EQ(toString(t.get(u"TblVar")), c.b);
      EXPECT_EQ(tables->curName(), c.b);
      EXPECT_EQ(tables->curSeq(), 2);
    } else {
      EXPECT_EQ(tables->curName(), u"Items");  // a deleted table may stay current
    }
  }
}

// Removing A and then "d", which finds D regardless of case, renumbers the rest 1 to 3, and F
// added afterwards gets 4.
TEST_F(TablesTest, PositionsKeysAndSequenceNumbers) {
  auto tables = makeRef<AGPTables>(*session_);
  for (const char16_t* name : {u"A", u"B", u"2", u"D", u"E"}) ASSERT_TRUE(tables->add(name));
  ASSERT_TRUE(tables->remove(u"A"));
  ASSERT_TRUE(tables->remove(u"d"));
  ASSERT_TRUE(tables->add(u"F"));
  EXPECT_EQ(toUtf8(tableState(*tables)), "B:1,2:2,E:3,F:4");
  // Numbers a host set: sequence and position now differ.
  tables->find(u"B")->setTblSeq(2);
  tables->find(u"2")->setTblSeq(1);
  struct Case {
    const char16_t* op;
    Variant index;
    const char16_t* found;  // "-" when the member returns nothing
    const char16_t* current;
  };
  // Positions are 1-based: B, 2, E, F. Seq 2 finds B by its number but leaves the current table
  // alone, unlike Item. The Set members return a non-object and only move the current table. A
  // double 4.0 counts as a position and text as a key in any case. SetSeq 9 and Item 5 find
  // nothing and leave E current.
  const std::vector<Case> cases = {
      {u"Seq", Variant(std::int16_t{2}), u"B", u"F"},
      {u"Item", Variant(std::int32_t{2}), u"2", u"2"},
      {u"SetSeq", Variant(std::int16_t{2}), u"-", u"B"},
      {u"SetItem", Variant(std::int32_t{2}), u"-", u"2"},
      {u"Item", Variant(4.0), u"F", u"F"},
      {u"SetItem", Variant(u"e"), u"-", u"E"},
      {u"SetSeq", Variant(std::int16_t{9}), u"-", u"E"},
      {u"SetItem", Variant(std::int32_t{3}), u"-", u"E"},
      {u"Item", Variant(std::int32_t{5}), u"", u"E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(std::u16string(c.op) + u" " + toString(c.index)));
    const Variant r = tables->call(c.op, {c.index});
    // Nothing maps to "", an object to its TblName, and any other result to "-".
    const std::u16string found = r.isNothing()  ? u""
                                 : r.isObject() ? toString(r.objectValue()->get(u"TblName"))
                                                : u"-";
    EXPECT_EQ(toUtf8(found), toUtf8(c.found));
    EXPECT_EQ(toUtf8(tables->curName()), toUtf8(c.current));
  }
}

TEST_F(TablesTest, NamedFindsTheTableUnderItsKeyInAnyCase) {
  auto tables = makeRef<AGPTables>(*session_);
  for (const char16_t* name : {u"A", u"B", u"2"}) ASSERT_TRUE(tables->add(name));
  struct Case {
    const char16_t* name;
    const char16_t* found;  // "" when there is none
    const char16_t* current;
  };
  // Lookups that find nothing, the empty name included, leave the last current table in place.
  const std::vector<Case> cases = {
      {u"B", u"B", u"B"},
      {u"a", u"A", u"A"},
      // A number in a name is text, never a position.
      {u"2", u"2", u"2"},
      {u"Nope", u"", u"2"},
      {u"", u"", u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    const Ref<AGPTable> table = tables->named(c.name);
    EXPECT_EQ(toUtf8(table ? table->tblName() : u""), toUtf8(c.found));
    EXPECT_EQ(toUtf8(tables->curName()), toUtf8(c.current));
  }
}

TEST_F(TablesTest, TblGenShowsAndHidesTheTablesEntries) {
  const std::vector<std::pair<std::u16string, std::u16string>> entries = {
      {u"Table", u"Orders"}, {u"Table", u"orders"}, {u"Chart", u"Orders|Sales"},
      {u"Chart", u"Orders"}, {u"Chart", u""},       {u"Chart", u"OrdersX|Sales"},
  };
  for (const auto& [type, url] : entries) test::addMenu(*session_, type, url, url.empty());
  auto tables = makeRef<AGPTables>(*session_);
  ASSERT_TRUE(tables->add(u"Orders"));
  // Setting TblGen false hides the exact-case Table:Orders entry and the chart entries whose URL
  // is "Orders" or begins "Orders|"; "orders", the custom empty-URL entry and OrdersX|Sales stay
  // shown.
  tables->at(0).let(u"TblGen", Variant(false));
  EXPECT_FALSE(toBool(tables->at(0).get(u"TblGen")));
  EXPECT_EQ(toUtf8(menuText(*session_)),
            "Table:Orders:0,Table:orders:1,Chart:Orders|Sales:0,Chart:Orders:0,Chart::1,"
            "Chart:OrdersX|Sales:1");
}

TEST_F(TablesTest, ReleaseDeletesChartsThenFieldsHighestFirstUnderTheCurrentName) {
  auto table = makeRef<AGPTable>(*session_);
  // A new table starts at sequence 0 with TblGen false.
  EXPECT_EQ(table->tblSeq(), 0);
  EXPECT_FALSE(table->tblGen());
  table->setTblName(u"Customers");
  for (const char16_t* c : {u"c1", u"c2", u"c3"}) table->charts().add(u"Customers", c);
  for (const char16_t* f : {u"f1", u"f2", u"f3", u"f4", u"f5"}) {
    table->fields().add(u"Customers", f);
  }
  // Setting Key changes the name the release cascades under: the logged calls name Clients, though
  // the charts and fields were added under Customers.
  table->let(u"Key", Variant(u"Clients"));
  ext.calls.clear();
  // Dropping the last reference releases the table, which deletes charts and then fields, each
  // from the highest down.
  table = nullptr;
  EXPECT_EQ(toUtf8(joined(ext.calls)),
            "deleteChart:Clients|c3,deleteChart:Clients|c2,deleteChart:Clients|c1,"
            "deleteField:Clients.f5,deleteField:Clients.f4,deleteField:Clients.f3,"
            "deleteField:Clients.f2,deleteField:Clients.f1");
}

// A table knows its database only while the database's list holds it: a script may hold the
// table, or the list, after a deletion or after the database went.
TEST_F(TablesTest, ATableKnowsItsDatabaseWhileItsListHoldsIt) {
  auto db = makeRef<AGPDatabase>(*session_);
  for (const char16_t* name : {u"Orders", u"Items"}) ASSERT_TRUE(db->tables().add(name));
  const Ref<AGPTable> orders(db->tables().find(u"Orders"));
  const Ref<AGPTable> items(db->tables().find(u"Items"));
  const Ref<AGPTables> list(&db->tables());
  EXPECT_EQ(orders->database(), db.get());
  // A rename keeps the table in the list, so it still knows its database.
  ASSERT_TRUE(list->change(u"Orders", u"Sales"));
  EXPECT_EQ(orders->database(), db.get());
  ASSERT_TRUE(list->remove(u"Sales"));
  // Once removed, the table held by orders loses its database, while items, still listed, keeps
  // it.
  EXPECT_EQ(orders->database(), nullptr);
  EXPECT_EQ(items->database(), db.get());
  // Releasing the database clears the link even for tables the list still holds; a table added to
  // the list afterwards, or made on its own, has no database either.
  db = nullptr;
  EXPECT_EQ(items->database(), nullptr);
  ASSERT_TRUE(list->add(u"Later"));
  EXPECT_EQ(list->find(u"Later")->database(), nullptr);
  EXPECT_EQ(makeRef<AGPTable>(*session_)->database(), nullptr);
}

// A deletion reaches the menus and phrases of the session the database was made in, its charts'
// and fields included, and no other session's.
TEST_F(TablesTest, ADeletionReachesTheSessionTheDatabaseWasMadeIn) {
  test::addMenu(*session_, u"Table", u"Orders");
  SharedLanguage(*session_).SetChartPhrase(u"en", u"Orders", u"Sales", u"Caption", u"S");
  SharedLanguage(*session_).SetFieldPhrase(u"en", u"Orders", u"qty", u"Caption", u"Q");
  auto db = makeRef<AGPDatabase>(*session_);
  ASSERT_TRUE(db->tables().add(u"Orders"));
  db->tables().find(u"Orders")->charts().add(u"Orders", u"Sales");
  db->tables().find(u"Orders")->fields().add(u"Orders", u"qty");
  // The other session holds a phrase with the same table name, which must survive the deletion.
  const Ref<EngineSession> other = makeRef<EngineSession>();
  SharedLanguage(*other).SetTablePhrase(u"en", u"Orders", u"Caption", u"kept");
  // Removing through the database's list cascades into the database's session, clearing table,
  // chart and field entries alike.
  ASSERT_TRUE(db->tables().remove(u"Orders"));
  EXPECT_EQ(phraseText(*other), u"T:Orders.Caption=kept");
  EXPECT_EQ(phraseText(*session_), u"");
  EXPECT_EQ(menuText(*session_), u"");
}

TEST_F(TablesTest, GapsAndRepeatsInSequenceNumbersSkipNothing) {
  auto table = makeRef<AGPTable>(*session_);
  table->setTblName(u"T");
  for (const char16_t* c : {u"a", u"b", u"c", u"d"}) table->charts().add(u"T", c);
  // Numbers a script set: a gap, a repeat and one that is no number at all.
  table->charts().at(0).let(u"ChartSeq", Variant(std::int16_t{7}));
  table->charts().at(1).let(u"ChartSeq", Variant(std::int16_t{7}));
  table->charts().at(3).properties().setting(kChartSeq) = Variant(u"x");
  // Removing c by name ignores the odd numbers, and deleteAll then deletes a, b and d in the order
  // they stand despite the repeated 7 and the non-numeric value.
  ASSERT_TRUE(table->charts().remove(u"T", Variant(u"c")));
  table->charts().deleteAll(u"T");
  EXPECT_EQ(table->charts().count(), 0);
  EXPECT_EQ(toUtf8(joined(ext.calls)),
            "deleteChart:T|c,deleteChart:T|a,deleteChart:T|b,deleteChart:T|d");

  auto tables = makeRef<AGPTables>(*session_);
  for (const char16_t* name : {u"A", u"B", u"C", u"D"}) tables->add(name);
  // With sequences A 1, B 9, C 1, D 4, removeAll hands over B, then D, then the tie C before A:
  // highest number first, the later position first among equals.
  tables->at(1).let(u"TblSeq", Variant(std::int16_t{9}));
  tables->at(2).let(u"TblSeq", Variant(std::int16_t{1}));
  ext.calls.clear();
  std::vector<std::u16string> order;
  tables->removeAll([&](AGPTable& t) { order.push_back(t.tblName()); }, [] {});
  EXPECT_EQ(tables->count(), 0);
  EXPECT_EQ(toUtf8(joined(order)), "B,D,C,A");
}

}  // namespace
}  // namespace vantorel
