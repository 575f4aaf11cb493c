// The table and view pass: what remains keeps every setting, what is new is added, what is gone
// is deleted, and the mends for unread columns, name clashes and letter case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/unicode.hpp"
#include "project/project_catalogue.hpp"
#include "sync/rename_mapping.hpp"
#include "sync/table_sync.hpp"
#include "sync_fixture.hpp"

namespace vantorel::test {
namespace {

using Strings = std::vector<std::string>;

// Fixture whose run builds a SyncRun over the whole database with the given options, maps renamed
// objects, runs the table and view pass, and returns the log records as
// 'action|kind|table|field|message|old|new' strings. Tests build the model with addTable and the
// snapshot with addRecord and queue answers on the recorder where a question is expected. They
// then check the records, the order of tables and fields, and the settings that were kept.
class TableSync : public SyncFixture {
 protected:
  Strings tableNames() {
    Strings out;
    for (std::int32_t i = 0; i < db().tables().count(); ++i) {
      out.push_back(toUtf8(db().tables().at(static_cast<std::size_t>(i)).tblName()));
    }
    return out;
  }
  Strings run(SyncOptions options = {}) {
    SyncRun r(agp_->session(), *agp_, db(), snapshot_, u"ALL", options);
    MapRenamedObjects(r);
    // Renames are mapped before the pass, and the case-only test expects one rename record here
    // rather than a delete and an add.
    SyncTablesViews(r);
    return records(r.log);
  }
};

TEST_F(TableSync, ColumnsAddedDroppedAndRetypedKeepTheSettingsOfTheRest) {
  addTable(u"orders", {{u"id"}, {u"placed", 7}, {u"gone"}, {u"amount"}});
  addRecord(u"orders", {{u"id"}, {u"placed", 7}, {u"amount", 202}, {u"fresh", 200}});
  // Records come out as the pass writes them, unsorted: the retyped 'amount' from 3 to 202, then
  // the new 'fresh', then the dropped 'gone'.
  EXPECT_EQ(run(),
            (Strings{"C|Field|orders|amount|Changed type from 3 to 202||",
                     "A|Field|orders|fresh|Added field||", "D|Field|orders|gone|Delete field||"}));
  // The model keeps its order, drops 'gone' and appends 'fresh'; the captions of untouched fields
  // stay 'orders.id' and 'orders.placed'.
  EXPECT_EQ(fieldNames(u"orders"), (Strings{"id", "placed", "amount", "fresh"}));
  EXPECT_EQ(caption(u"orders", u"id"), "orders.id");
  EXPECT_EQ(caption(u"orders", u"placed"), "orders.placed");
  EXPECT_EQ(field(u"orders", u"amount").FldType(), 202);
}

TEST_F(TableSync, TablesAddedAndDroppedAndAViewRetyped) {
  addTable(u"orders", {{u"id"}});
  addTable(u"old", {{u"id"}, {u"x"}});
  addTable(u"totals", {{u"sum"}});
  addRecord(u"orders", {{u"id"}});
  addRecord(u"totals", {{u"sum"}}, u"VIEW");
  addRecord(u"fresh", {{u"id"}, {u"name", 202}});
  // 'totals' becomes a VIEW and its field is logged as a New field. 'fresh' gets Add TABLE and one
  // record per field, and 'old' is deleted with one record per field. The new table lands after
  // the existing ones.
  EXPECT_EQ(run(), (Strings{"C|TABLE|totals||Changed type from TABLE to VIEW||",
                            "A|Field|totals|sum|New field||", "A|TABLE|fresh||Add TABLE||",
                            "A|Field|fresh|id|New field||", "A|Field|fresh|name|New field||",
                            "D|TABLE|old||Delete table||", "D|Field|old|id|Delete field||",
                            "D|Field|old|x|Delete field||"}));
  EXPECT_EQ(tableNames(), (Strings{"orders", "totals", "fresh"}));
  EXPECT_EQ(toUtf8(table(u"totals").tblType()), "VIEW");
}

TEST_F(TableSync, UnreadColumnsChangeNothingAndSayWhy) {
  addTable(u"orders", {{u"id"}, {u"placed"}});
  // An empty record carrying a read error gives one C record on the table with that error, and
  // both fields stay rather than being dropped for lacking columns.
  addRecord(u"orders", {}).TblReadError = u"permission denied for table orders";
  EXPECT_EQ(run(), (Strings{"C|TABLE|orders||permission denied for table orders||"}));
  EXPECT_EQ(fieldNames(u"orders"), (Strings{"id", "placed"}));
}

TEST_F(TableSync, ANewTableNeverRetypesACustomViewOrReportOfItsName) {
  addTable(u"summary", {{u"n"}}, u"CUSTOMVIEW");
  addTable(u"monthly", {{u"n"}}, u"REPORT");
  addRecord(u"summary", {{u"n"}, {u"m"}});
  // 'Monthly' differs from 'monthly' only in letter case yet still clashes with the REPORT, so
  // neither object is retyped and 'summary' does not gain 'm'.
  addRecord(u"Monthly", {{u"n"}});
  const Strings log = run();
  EXPECT_EQ(log,
            (Strings{"C|CUSTOMVIEW|summary||Not synchronized: the database has a TABLE of the "
                     "same name||",
                     "C|REPORT|monthly||Not synchronized: the database has a TABLE of the same "
                     "name||"}));
  EXPECT_EQ(toUtf8(table(u"summary").tblType()), "CUSTOMVIEW");
  EXPECT_EQ(fieldNames(u"summary"), (Strings{"n"}));
  EXPECT_EQ(toUtf8(table(u"monthly").tblType()), "REPORT");
}

TEST_F(TableSync, WithoutRemovalsNothingIsDeleted) {
  addTable(u"orders", {{u"id"}, {u"gone"}});
  addTable(u"old", {{u"id"}});
  addRecord(u"orders", {{u"id"}});
  // With removals off, the missing table 'old' and the missing field 'gone' stay, and nothing at
  // all is logged.
  EXPECT_EQ(run(SyncOptions{.ask = false, .removals = false, .writeLog = false}), Strings{});
  EXPECT_EQ(tableNames(), (Strings{"orders", "old"}));
  EXPECT_EQ(fieldNames(u"orders"), (Strings{"id", "gone"}));
}

TEST_F(TableSync, ACaseOnlyRenameIsOneChange) {
  addTable(u"Orders", {{u"ID"}, {u"placed"}});
  addRecord(u"orders", {{u"id"}, {u"placed"}});
  // The table record carries the new name 'orders' in its old-value slot; the field record carries
  // the new table name and the new field name 'id'.
  EXPECT_EQ(run(), (Strings{"C|TABLE|Orders||Rename Orders to orders|orders|",
                            "C|Field|Orders|ID|Rename ID to id|orders|id"}));
  // Reached now as orders.id, the field still holds the caption 'Orders.ID' it was given under its
  // old names.
  EXPECT_EQ(caption(u"orders", u"id"), "Orders.ID");
}

TEST_F(TableSync, AChangedKeyIsKeptOrUpdatedAsAnswered) {
  for (const ui::Answer answer : {ui::Answer::Keep, ui::Answer::Update}) {
    SCOPED_TRACE(static_cast<int>(answer));
    // Each answer starts from a new database and snapshot, so the first pass's changes do not
    // carry into the second.
    agp_->UnLoadDB();
    agp_->databases().add(u"DB");
    agp_->setDB(Ref<AGPDatabase>(agp_->databases().find(u"DB")));
    snapshot_ = makeRef<AGPSchema>();
    addTable(u"lines", {{u"id"}, {u"no"}});
    table(u"lines").properties().setting(kTblKey) = Variant(u"id");
    // The database's key lists two columns separated by CRLF, while the model's key is 'id' alone.
    addRecord(u"lines", {{u"id"}, {u"no"}}).TblKey = u"id\r\nno";
    recorder_->queueAnswer(answer);
    const Strings log = run();
    const bool update = answer == ui::Answer::Update;
    // Keep logs nothing and leaves 'no' out of the key. Update logs the change and adds 'no' to
    // the key, and 'id' stays a key either way.
    EXPECT_EQ(log,
              update ? Strings{"C|TABLE|lines||Changed key from id to id\r\nno||"} : Strings{});
    EXPECT_EQ(field(u"lines", u"no").FldIsPrimaryKey(), update);
    EXPECT_TRUE(field(u"lines", u"id").FldIsPrimaryKey());
  }
}

TEST_F(TableSync, UnattendedRunsKeepTheKey) {
  recorder_->setUnattended(true);
  addTable(u"lines", {{u"id"}, {u"no"}});
  table(u"lines").properties().setting(kTblKey) = Variant(u"id");
  addRecord(u"lines", {{u"id"}, {u"no"}}).TblKey = u"no";
  // With the recorder unattended, the stored key 'id' wins over the database's 'no' and nothing is
  // logged.
  EXPECT_EQ(run(), Strings{});
  EXPECT_EQ(toUtf8(settingAsText(table(u"lines").properties().setting(kTblKey))), "id");
}

TEST_F(TableSync, DynamicLoadListsNewTablesOnly) {
  agp_->properties().setting(kProjDynamicLoadDB) = Variant(true);
  addRecord(u"fresh", {{u"id"}});
  // With dynamic load on, the new table is listed with one record and no field records, and it
  // stays unloaded with no fields.
  EXPECT_EQ(run(), (Strings{"A|TABLE|fresh||Add TABLE||"}));
  EXPECT_FALSE(settingAsBool(table(u"fresh").properties().setting(kTblLoaded)));
  EXPECT_EQ(table(u"fresh").fields().count(), 0);
}

}  // namespace
}  // namespace vantorel::test
