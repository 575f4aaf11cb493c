/*
 * Checks AGPDatabases and AGPDatabase. The collection holds at most one database, matches names
 * without regard to case, counts positions from 1 and keeps the name a database was added under as
 * its key. Two further checks cover SecDefault, which must reach new tables, and Delete, which
 * must unload the database's tables under a progress display. The fixture points the UI layer at a
 * RecordingBackend in SetUp and detaches it in TearDown, so the display's events can be read back
 * after the call.
 */
#include "model/databases.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/product.hpp"
#include "model/model_test_support.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "project/language.hpp"

namespace vantorel {
namespace {

using Kind = ui::RecordingBackend::Event::Kind;
using test::joined;

class DatabasesTest : public test::ModelTest {
 protected:
  void SetUp() override {
    test::ModelTest::SetUp();
    ui::setBackendForTesting(rec);
  }
  void TearDown() override { ui::setBackendForTesting(nullptr); }
  std::shared_ptr<ui::RecordingBackend> rec = std::make_shared<ui::RecordingBackend>();
};

TEST_F(DatabasesTest, OneDatabaseOnly) {
  auto dbs = makeRef<AGPDatabases>(*session_);
  EXPECT_EQ(dbs->curSeq(), u"0");
  // Seeded so the test can see that a successful Add clears the last error text.
  session_->lastErrorText = u"old";
  dbs->call(u"Add", {Variant(u"Main")});
  EXPECT_EQ(session_->lastErrorText, u"");
  EXPECT_EQ(dbs->curSeq(), u"1");
  Ref<AGPDatabase> db = dbs->item(Variant(u"MAIN"));
  db->tables().add(u"Orders");
  // A second name and an empty one are both refused: add answers False and the scripted Add sets
  // the error text. The existing database, its name, its position 1 and its table all stay.
  for (const char16_t* name : {u"Other", u""}) {
    EXPECT_FALSE(dbs->add(name));
    dbs->call(u"Add", {Variant(name)});
    EXPECT_EQ(session_->lastErrorText, u"support 1 db only!");
    EXPECT_EQ(dbs->count(), 1);
    EXPECT_EQ(dbs->curName(), u"Main");
    EXPECT_EQ(dbs->item(Variant(std::int32_t{1})).get(), db.get());
    EXPECT_EQ(db->tables().count(), 1);
  }
}

TEST_F(DatabasesTest, RenamedDatabaseIsStillRemoved) {
  auto dbs = makeRef<AGPDatabases>(*session_);
  ASSERT_TRUE(dbs->add(u"Main"));
  Ref<AGPDatabase> db = dbs->item(Variant(u"Main"));
  // Renaming through DBName changes the Key property, yet the lookups below still need the old
  // name.
  db->let(u"DBName", Variant(u"Renamed"));
  EXPECT_EQ(toString(db->get(u"Key")), u"Renamed");
  // Bad indexes raise and remove nothing.
  const std::vector<Variant> bad = {Variant(u"Nope"), Variant(std::int32_t{2}), Variant()};
  for (const Variant& index : bad) {
    EXPECT_THROW(dbs->call(u"Delete", {index}), AutomationError);
    EXPECT_THROW(dbs->call(u"Item", {index}), AutomationError);
    EXPECT_EQ(dbs->count(), 1);
    EXPECT_EQ(dbs->curName(), u"Main");
  }
  // The key stays the name it was added under; the new DBName is no key (0x80000501).
  for (const char16_t* member : {u"Delete", u"Item"}) {
    try {
      dbs->call(member, {Variant(u"renamed")});
      ADD_FAILURE() << toUtf8(member) << " found the database by its new DBName";
    } catch (const AutomationError& e) {
      EXPECT_EQ(static_cast<std::uint32_t>(e.number()), 0x80000501u) << toUtf8(member);
    }
  }
  EXPECT_EQ(dbs->count(), 1);
  dbs->call(u"Delete", {Variant(u"main")});
  EXPECT_EQ(dbs->count(), 0);
  ASSERT_TRUE(dbs->add(u"Second"));
  Ref<AGPDatabase> second = dbs->item(Variant(u"Second"));
  second->setDbName(u"Third");
  // db was deleted above, so removeDatabase finds nothing. second, renamed through setDbName, is
  // still found and removed.
  EXPECT_FALSE(dbs->removeDatabase(*db));
  EXPECT_TRUE(dbs->removeDatabase(*second));
  EXPECT_EQ(dbs->count(), 0);
  // Any name is accepted, the empty one too; that one is no key, so only its position finds it.
  ASSERT_TRUE(dbs->add(u""));
  EXPECT_THROW(dbs->item(Variant(u"")), AutomationError);
  EXPECT_EQ(dbs->item(Variant(std::int32_t{1})).get(), &dbs->at(0));
  dbs->remove(Variant(std::int32_t{1}));
  EXPECT_EQ(dbs->count(), 0);
}

TEST_F(DatabasesTest, NamedRaisesForAMissingNameAsItemDoes) {
  auto dbs = makeRef<AGPDatabases>(*session_);
  ASSERT_TRUE(dbs->add(u"Main"));
  // named matches without regard to case, as Item does.
  EXPECT_EQ(dbs->named(u"mAIN").get(), &dbs->at(0));
  for (const char16_t* name : {u"Nope", u""}) {
    SCOPED_TRACE(toUtf8(name));
    try {
      dbs->named(name);
      ADD_FAILURE() << "found a database";
    } catch (const AutomationError& e) {
      EXPECT_EQ(static_cast<std::uint32_t>(e.number()), 0x80000501u);
    }
    EXPECT_EQ(dbs->curName(), u"Main");
  }
}

TEST_F(DatabasesTest, SecDefaultIsTheSecurityOfNewTablesWhileTheDatabaseLives) {
  auto db = makeRef<AGPDatabase>(*session_);
  db->let(u"SecDefault", Variant(u"X"));
  ASSERT_TRUE(db->tables().add(u"T"));
  const Ref<AGPTable> table = db->tables().item(Variant(u"T"));
  table->call(u"LoadTableDefault", {});
  EXPECT_EQ(toString(table->get(u"TblSecurity")), u"X");
  // Releases the test's reference to the database. From then on LoadTableDefault no longer picks
  // up its SecDefault.
  db = nullptr;
  // A table its database let go of is set up without one.
  table->call(u"LoadTableDefault", {});
  EXPECT_EQ(toString(table->get(u"TblSecurity")), u"");
}

TEST_F(DatabasesTest, ReleaseUnloadsTablesUnderAProgressDisplay) {
  auto dbs = makeRef<AGPDatabases>(*session_);
  ASSERT_TRUE(dbs->add(u"Main"));
  {
    Ref<AGPDatabase> db = dbs->item(Variant(u"Main"));
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
      ASSERT_TRUE(db->tables().add(name));
      test::addMenu(*session_, u"Table", name);
      SharedLanguage(*session_).SetTablePhrase(u"en", name, u"Caption", name);
    }
    db->tables().at(1).let(u"TblType", Variant(u"VIEW"));
    // A gap left by a script: every table still goes.
    db->tables().at(2).let(u"TblSeq", Variant(std::int16_t{6}));
    db->let(u"SecDefault", Variant(u"S"));
  }
  ext.calls.clear();
  dbs->call(u"Delete", {Variant(std::int32_t{1})});
  std::vector<std::u16string> events;
  // Only open, status, percent and close events are compared; other kinds are dropped.
  for (const auto& e : rec->events()) {
    switch (e.kind) {
      case Kind::Opened:
        events.push_back(u"open " + e.text);
        break;
      case Kind::Status:
        events.push_back(e.text);
        break;
      case Kind::Percent:
        events.push_back(fromAscii(std::to_string(e.percent)));
        break;
      case Kind::Closed:
        events.push_back(u"close");
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(toUtf8(joined(events)),
            "open " + toUtf8(productTitle()) +
                " - Unloading Database...,Unloading  C...,75,Unloading  D...,50,"
                "Unloading VIEW B...,25,Unloading  A...,0,close");
  EXPECT_EQ(toUtf8(joined(ext.calls)), "deleteTable:C,deleteTable:D,deleteTable:B,deleteTable:A");
  // The menu entries and phrases of the unloaded tables are gone as well.
  EXPECT_EQ(test::menuText(*session_), u"");
  EXPECT_EQ(test::phraseText(*session_), u"");

  rec->clearEvents();
  ASSERT_TRUE(dbs->add(u"Empty"));
  dbs->call(u"Delete", {Variant(u"Empty")});
  // Even with no tables, Delete still opens and closes the display. Only two events are recorded,
  // which leaves no room for per-table lines.
  ASSERT_EQ(rec->events().size(), 2u);
  EXPECT_EQ(rec->events(Kind::Closed).size(), 1u);
}

}  // namespace
}  // namespace vantorel
