/*
 * Tests AGPTable::LoadTableDefault against a table whose settings bag starts out unlike the
 * defaults. It checks which settings the call overwrites, which ones depend on TblType, and which
 * ones it leaves alone. It also checks that the table name and the security default are read at
 * the moment of each call. The tests write the bag directly, call LoadTableDefault, and read the
 * bag back through toString and toBool.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/script_text.hpp"
#include "model/model_test_support.hpp"
#include "model/table.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// An empty fixture, so each test gets ModelTest's own session, emptied menus and installed cascade
// log.
class TableDefaults : public test::ModelTest {};

// Each case starts from settings unlike the ones LoadTableDefault gives.
TEST_F(TableDefaults, FollowTheKindAndKeepWhatAReportChose) {
  // Each row gives a TblType and the values expected afterwards; pages and updatable are stored
  // negated before the call, so an expectation can only pass if LoadTableDefault wrote that
  // setting.
  struct Case {
    const char16_t* type;
    const char16_t* sql;
    const char16_t* search;
    const char16_t* rptSrc;
    const char16_t* reportType;
    bool pages;  // add, view, edit, delete, copy
    bool updatable;
    bool gen;
  } cases[] = {
      {u"TABLE", u"", u"BASIC", u"OrderDetails", u"rpt", true, true, false},
      {u"VIEW", u"q", u"BASIC", u"OrderDetails", u"rpt", false, true, false},
      {u"CUSTOMVIEW", u"q", u"BASIC", u"OrderDetails", u"rpt", false, true, false},
      {u"REPORT", u"q", u"NONE", u"src", u"x", false, false, true},
      // Another letter case is neither a table nor a report.
      {u"table", u"q", u"BASIC", u"OrderDetails", u"rpt", false, true, false},
  };
  const NewTableDefaults admin{u"admin"};
  // Added once before the loop, so the menu check after it covers all five cases together.
  test::addMenu(*session_, u"Table", u"OrderDetails");
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.type));
    // A new table for each case, so no bag setting carries over from the case before.
    Ref<AGPTable> table = makeRef<AGPTable>(*session_);
    AGProperties& bag = table->properties();
    table->setTblName(u"OrderDetails");
    bag.setting(kTblType) = Variant(c.type);
    bag.setting(kTblGen) = Variant(true);
    bag.setting(kTblDefault) = Variant(true);
    bag.setting(kTblList) = Variant(false);
    bag.setting(kTblUpdatable) = Variant(!c.updatable);
    for (SettingSlot s : {kTblAdd, kTblView, kTblEdit, kTblDelete, kTblCopy}) {
      bag.setting(s) = Variant(!c.pages);
    }
    bag.setting(kTblSQL) = Variant(u"q");
    bag.setting(kTblSrchType) = Variant(u"ADVANCED");
    bag.setting(kTblRptSrc) = Variant(u"src");
    bag.setting(kTblReportType) = Variant(u"x");
    bag.setting(kTblCaption) = Variant(u"old");

    table->LoadTableDefault(admin);

    // The caption comes from the name with the words split: "OrderDetails" becomes "Order
    // Details".
    EXPECT_EQ(toString(bag.setting(kTblCaption)), u"Order Details");
    EXPECT_EQ(toString(bag.setting(kTblVar)), u"OrderDetails");
    EXPECT_FALSE(toBool(bag.setting(kTblDefault)));
    EXPECT_TRUE(toBool(bag.setting(kTblList)));
    for (SettingSlot s : {kTblAdd, kTblView, kTblEdit, kTblDelete, kTblCopy}) {
      EXPECT_EQ(toBool(bag.setting(s)), c.pages) << s;
    }
    // Only TABLE clears the SQL; the view kinds, REPORT and the lower-case "table" keep the "q"
    // set before the call.
    EXPECT_EQ(toString(bag.setting(kTblSQL)), c.sql);
    EXPECT_EQ(toBool(bag.setting(kTblUpdatable)), c.updatable);
    EXPECT_EQ(toString(bag.setting(kTblSrchType)), c.search);
    EXPECT_EQ(toString(bag.setting(kTblSecurity)), u"admin");
    EXPECT_EQ(toBool(bag.setting(kTblGen)), c.gen);
    // REPORT keeps the source and report type set before the call, while every other kind gets the
    // table name and "rpt".
    EXPECT_EQ(toString(bag.setting(kTblRptSrc)), c.rptSrc);
    EXPECT_EQ(toString(bag.setting(kTblReportType)), c.reportType);
  }
  // The bag is written directly: the table's menu entry stays as it was.
  EXPECT_EQ(test::menuText(*session_), u"Table:OrderDetails:1");
}

// The defaults are read during the call and not kept: changing secDefault afterwards leaves
// "first" in place, and only the next call picks up "second".
TEST_F(TableDefaults, TakeTheNameAndSecurityOfTheMomentOfTheCall) {
  Ref<AGPTable> table = makeRef<AGPTable>(*session_);
  AGProperties& bag = table->properties();
  table->setTblName(u"ORDER_DETAILS");
  bag.setting(kTblType) = Variant(u"VIEW");
  NewTableDefaults defaults{u"first"};
  table->LoadTableDefault(defaults);
  defaults.secDefault = u"second";
  EXPECT_EQ(toString(bag.setting(kTblSecurity)), u"first");
  EXPECT_EQ(toString(bag.setting(kTblCaption)), u"ORDER DETAILS");

  // TblVar is checked against GetVarName's own result for "select" with an empty second argument,
  // not against a fixed string.
  table->setTblName(u"select");
  table->LoadTableDefault(defaults);
  EXPECT_EQ(toString(bag.setting(kTblSecurity)), u"second");
  EXPECT_EQ(toString(bag.setting(kTblCaption)), u"select");
  EXPECT_EQ(toString(bag.setting(kTblVar)),
            toString(GetVarName(table->session(), Variant(u"select"), Variant(u""))));
}

}  // namespace
}  // namespace vantorel
