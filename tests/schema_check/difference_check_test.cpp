// The difference check's counts, on a model and snapshots made by hand.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/engine_session.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "schema/difference_check.hpp"
#include "schema_check/schema_model.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel {
namespace {

using test::Column;
using test::TableShape;

// Shared column shapes whose fields are name, type, size, type name and value list, the same
// members the with() lambdas below change by name; kStatus's value list uses the quoted CRLF form
// of stored settings.
const Column kId{u"id"};
const Column kCustomer{u"customer", 202, 50, u"varchar"};
const Column kPlaced{u"placed", 135, 16, u"datetime"};
const Column kStatus{u"status", 202, 8, u"enum('new','paid')", u"\"new\",\"new\"\r\n"};
// Orders has four columns keyed on id, customers two, and the view two with no key.
const TableShape kOrders{u"orders", u"TABLE", {kId, kCustomer, kPlaced, kStatus}, u"id"};
const TableShape kCustomers{u"customers", u"TABLE", {kId, {u"name", 202, 40}}, u"id"};
const TableShape kOrderView{u"order_view", u"VIEW", {kId, kCustomer}, u""};

// Takes the shape by value, so each case edits its own copy and the shared constants stay as they
// are.
TableShape with(TableShape t, const std::function<void(TableShape&)>& change) {
  change(t);
  return t;
}

// One case: the model's tables, the live snapshot's tables, and the count the check must return.
struct CountCase {
  const char* what;
  std::vector<TableShape> model;
  std::vector<TableShape> live;
  std::int16_t expected;
};

class DifferenceCheck : public test::SchemaModelTest {
 protected:
  // Builds the model from the model shapes, then a snapshot holding one record per live shape, and
  // runs the tables-and-views pass over the two.
  std::int16_t check(const std::vector<TableShape>& model, const std::vector<TableShape>& live) {
    for (const TableShape& t : model) addTable(t);
    const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
    for (const TableShape& t : live) test::addRecord(*snapshot, test::tableRecord(t));
    return tablesViews(*snapshot);
  }
  // The pass's count, or -1 with the refusal in the notes.
  std::int16_t tablesViews(const AGPSchema& snapshot) {
    // The notes are reset on each call, so text from earlier calls in the same test does not mix
    // in.
    notes_ = CheckNotes();
    Expected<std::int16_t> count = CheckTablesViews(*agp_, snapshot, notes_);
    if (count) return *count;
    // On refusal the failure text goes into the notes, where tests can search for it.
    notes_.say(count.failure().text);
    return -1;
  }
  CheckNotes notes_;
};

TEST_F(DifferenceCheck, CountsEachKindOfChange) {
  const Column kNote{u"note", 203, 1000, u"text"};
  // A new column counts twice, as new and as unmatched, plus once for its table, giving 3. A
  // changed field counts 1 plus 1 for its table. A removed column or a key change counts only the
  // table. A new table counts itself and each column, 1+5=6. A dropped table counts itself and
  // each field, 1+4=5.
  const std::vector<CountCase> cases = {
      {"unchanged", {kOrders, kCustomers, kOrderView}, {kOrders, kCustomers, kOrderView}, 0},
      {"new column: new, unmatched and changed table",
       {kOrders},
       {with(kOrders, [&](TableShape& t) { t.columns.push_back(kNote); })},
       3},
      {"removed column: the changed table only",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns.pop_back(); })},
       1},
      {"size change: changed field and table",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[1].size = 60; })},
       2},
      {"required flag changed",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[2].required = true; })},
       2},
      {"type name alone is not compared",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[2].typeName = u"timestamp"; })},
       0},
      {"key gained a column",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.key = u"customer\r\nid"; })},
       1},
      {"key order alone is no change",
       {with(kOrders, [](TableShape& t) { t.key = u"b\r\na"; })},
       {with(kOrders, [](TableShape& t) { t.key = u"a\r\nb"; })},
       0},
      {"a view's key is not compared",
       {kOrderView},
       {with(kOrderView, [](TableShape& t) { t.key = u"id"; })},
       0},
      {"new table of five columns",
       {kOrders},
       {kOrders, {u"items", u"TABLE", {kId, kCustomer, kPlaced, kStatus, kNote}, u"id"}},
       6},
      {"dropped table of four fields", {kOrders, kCustomers}, {kCustomers}, 5},
      {"enum values changed",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[3].tags += u"\"paid\",\"paid\"\r\n"; })},
       2},
      {"value lists of other types are not compared",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[1].tags = u"x"; })},
       0},
      {"column name differing only in case: one changed table",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns[1].name = u"Customer"; })},
       1},
      {"column renamed in case and resized: a changed field in a changed table",
       {kOrders},
       {with(kOrders,
             [](TableShape& t) {
               // Matched in spite of the case, so this is one changed field plus its table, 2.
               t.columns[1].name = u"Customer";
               t.columns[1].size = 60;
             })},
       2},
      {"table name differing only in case: one change, not a new and a removed table",
       {kCustomers},
       {with(kCustomers, [](TableShape& t) { t.name = u"Customers"; })},
       1},
      {"a table and a view whose names differ only in case do not pair",
       {kCustomers},
       {with(kCustomers,
             [](TableShape& t) {
               // The type differs as well, so nothing pairs: a removed table (1 + 2 fields) plus a
               // new view (1 + 2 columns) gives 6.
               t.name = u"Customers";
               t.type = u"VIEW";
             })},
       6},
      {"a table that became a view",
       {kCustomers},
       {with(kCustomers, [](TableShape& t) { t.type = u"VIEW"; })},
       6},
  };
  // A fresh model for each case, since check adds tables to it.
  for (const CountCase& c : cases) {
    TearDown();
    SetUp();
    EXPECT_EQ(check(c.model, c.live), c.expected) << c.what;
  }
}

// A table added unloaded (false as the second argument) is not compared, even against a record
// lacking a column and keyed differently; it only takes the schema name of the record built by
// test::tableRecord.
TEST_F(DifferenceCheck, UnloadedTableCountsNothingAndTakesTheSchema) {
  AGPTable& stored = addTable(kOrders, false);
  stored.properties().setting(kTblSchema) = Variant(u"old");
  const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
  test::addRecord(*snapshot, test::tableRecord(with(kOrders, [](TableShape& t) {
    t.columns.pop_back();
    t.key = u"customer";
  })));
  EXPECT_EQ(tablesViews(*snapshot), 0);
  EXPECT_EQ(toString(stored.properties().setting(kTblSchema)), u"main");
}

// A record with a read error and no columns counts as one changed table at most. The error text
// reaches the notes, and the stored fields are not removed.
TEST_F(DifferenceCheck, UnreadColumnsCountOneChangedTableAtMost) {
  addTable(kOrders);
  const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
  AGSchemaTable rec = test::tableRecord(kOrders);
  // Zero field count, one leftover field slot and no key stand for a table whose columns could not
  // be read.
  rec.TblFldCnt = 0;
  rec.TblFields.fld.resize(1);
  rec.TblKey.clear();
  rec.TblReadError = u"permission denied for table orders";
  test::addRecord(*snapshot, rec);
  // Customers matches exactly and adds nothing, so the 1 comes from orders alone.
  test::addRecord(*snapshot, test::tableRecord(kCustomers));
  addTable(kCustomers);
  EXPECT_EQ(tablesViews(*snapshot), 1);
  EXPECT_NE(notes_.text().find(u"permission denied"), std::u16string::npos);
  // The stored fields are all there.
  EXPECT_EQ(table(u"orders").fields().count(), 4);
}

// With indexes unreadable, column differences still count, but as one changed table and not per
// field, so a new column and two resized ones both give 1.
TEST_F(DifferenceCheck, TablesReadInPartCountTheirColumnsOnly) {
  // Columns read, indexes not: the key is unknown and is not compared.
  const std::vector<CountCase> cases = {
      {"same columns", {kOrders}, {with(kOrders, [](TableShape& t) { t.key.clear(); })}, 0},
      {"a column more",
       {kOrders},
       {with(kOrders, [](TableShape& t) { t.columns.push_back({u"note"}); })},
       1},
      {"two columns changed",
       {kOrders},
       {with(kOrders,
             [](TableShape& t) {
               t.columns[0].size = 8;
               t.columns[1].size = 8;
             })},
       1},
  };
  for (const CountCase& c : cases) {
    TearDown();
    SetUp();
    for (const TableShape& t : c.model) addTable(t);
    const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
    AGSchemaTable rec = test::tableRecord(c.live[0]);
    // The read-error text marks this record as read in part.
    rec.TblReadError = u"The indexes could not be read";
    test::addRecord(*snapshot, rec);
    EXPECT_EQ(tablesViews(*snapshot), c.expected) << c.what;
  }
}

// Each case must make the pass fail with -1, put the expected reason in the notes, and leave the
// stored table's schema setting untouched.
TEST_F(DifferenceCheck, PartialOrEmptySnapshotsAreRefused) {
  struct Partial {
    const char* what;
    std::function<void(AGSchemaDB&)> make;
    const char16_t* message;
  };
  const std::vector<Partial> cases = {
      {"nothing listed", [](AGSchemaDB&) {}, u"holds no table or view"},
      {"only a custom view listed",
       [](AGSchemaDB& db) {
         // A custom view alone does not count as a table or view, so this snapshot is refused as
         // empty.
         db.Tables.Tbl.push_back(test::tableRecord({u"cv", u"CUSTOMVIEW", {kId}}));
         db.DBTblCnt = 1;
       },
       u"holds no table or view"},
      {"table list unread",
       [](AGSchemaDB& db) {
         db.Tables.Tbl.push_back(test::tableRecord(kCustomers));
         db.DBTblCnt = 1;
         // A table-list error refuses the snapshot even though a table was listed.
         db.tableListError = u"catalogue locked";
       },
       u"catalogue locked"},
      {"view list unread",
       [](AGSchemaDB& db) {
         db.Tables.Tbl.push_back(test::tableRecord(kCustomers));
         db.DBTblCnt = 1;
         db.viewListError = u"no views for you";
       },
       u"no views for you"},
  };
  for (const Partial& c : cases) {
    TearDown();
    SetUp();
    // Marks the schema setting, so a refusal that still wrote to the model would show.
    addTable(kOrders).properties().setting(kTblSchema) = Variant(u"kept");
    const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
    c.make(snapshot->database());
    EXPECT_EQ(tablesViews(*snapshot), -1) << c.what;
    EXPECT_NE(notes_.text().find(c.message), std::u16string::npos)
        << c.what << ": " << toUtf8(notes_.text());
    EXPECT_EQ(toString(table(u"orders").properties().setting(kTblSchema)), u"kept") << c.what;
  }
}

// An empty snapshot against an empty model counts 0, and a model holding only a custom view also
// counts 0, so the pass does not set custom views against the snapshot.
TEST_F(DifferenceCheck, EmptyDatabaseAndEmptyModelAgree) {
  const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(agp_->session());
  EXPECT_EQ(tablesViews(*snapshot), 0);
  addTable({u"cv", u"CUSTOMVIEW", {kId}});
  EXPECT_EQ(tablesViews(*snapshot), 0);
}

// With no database loaded, CheckDB returns 0, leaves the error text as it was and holds no
// snapshot.
TEST_F(DifferenceCheck, CheckDBWithoutDatabaseIsZeroAndSilent) {
  agp_->UnLoadDB();
  agp_->session().lastErrorText = u"earlier";
  EXPECT_EQ(CheckDB(*agp_), 0);
  EXPECT_EQ(agp_->session().lastErrorText, u"earlier");
  EXPECT_FALSE(agp_->schemaSnapshot());
}

// CompareCustomViewColumns sets a record's columns against a stored custom view: an extra column
// counts 2, a missing one 0, and a changed or case-renamed one 1.
TEST_F(DifferenceCheck, CustomViewColumnsCountNewOnesTwice) {
  const TableShape view{u"cv", u"CUSTOMVIEW", {kId, kCustomer, kPlaced}};
  const std::vector<CountCase> cases = {
      {"same columns", {}, {view}, 0},
      {"one extra column",
       {},
       {with(view, [](TableShape& t) { t.columns.push_back(kStatus); })},
       2},
      {"one column fewer", {}, {with(view, [](TableShape& t) { t.columns.pop_back(); })}, 0},
      {"one column changed", {}, {with(view, [](TableShape& t) { t.columns[0].type = 20; })}, 1},
      {"one column renamed in letter case only",
       {},
       {with(view, [](TableShape& t) { t.columns[1].name = u"Customer"; })},
       1},
  };
  for (const CountCase& c : cases) {
    TearDown();
    SetUp();
    AGPTable& stored = addTable(view);
    EXPECT_EQ(CompareCustomViewColumns(test::tableRecord(c.live[0]), stored), c.expected) << c.what;
  }
}

// CheckReport compares a report's fields with those of the table named in its source setting.
TEST_F(DifferenceCheck, ReportsCompareWithTheirSource) {
  addTable(kOrders);
  AGPTable& report = addTable({u"rpt", u"REPORT", {kId, kCustomer, kPlaced, kStatus}});
  report.properties().setting(kTblRptSrc) = Variant(u"orders");
  EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), 0);

  // Changing placed's type is one difference; removing the field instead counts 2, as a missing
  // field does.
  test::setColumn(*report.fields().item(Variant(u"placed")), {u"placed", 7, 8});
  EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), 1);
  report.fields().remove(u"rpt", Variant(u"placed"));
  EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), 2);
  // CheckReports gives the same 2, since rpt is the only report, and leaves the custom error empty
  // while the source is found.
  EXPECT_EQ(CheckReports(*agp_, notes_), 2);
  EXPECT_EQ(toString(report.properties().setting(kTblCustomError)), u"");
  // A report field whose source column was renamed in letter case only: one change more.
  ASSERT_TRUE(report.fields().change(u"rpt", u"customer", u"CUSTOMER"));
  EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), 3);

  // The source is matched exactly: another letter case is no source.
  report.properties().setting(kTblRptSrc) = Variant(u"Orders");
  EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), 0);
  EXPECT_EQ(notes_.text(), u"Vantorel: Source Table not found");
  EXPECT_EQ(toString(report.properties().setting(kTblCustomError)),
            u"Vantorel: Source Table not found");
}

// A custom view or report whose settings a script gave a value that is no text adds nothing and
// says why; the reports after it are still checked.
TEST_F(DifferenceCheck, AViewOrReportThatCannotBeReadSaysWhyAndAddsNothing) {
  // A one-element array variant, which the expectations show failing text conversion with "Type
  // mismatch".
  const Variant list(SafeArray::fromValues({Variant(std::int32_t{1})}, VarType::Variant));
  struct Case {
    const char* what;
    bool ofReport;
    std::function<void(AGPDatabase&)> spoil;
    std::u16string said;
  } cases[] = {
      {"a custom view's query", false,
       [&](AGPDatabase& db) {
         db.tables().find(u"cv")->properties().setting(kTblCustomSQL) = list;
       },
       u"Type mismatch"},
      {"the connection string of a custom view's database", false,
       [&](AGPDatabase& db) { db.properties().setting(kDBConnstr) = list; }, u"Type mismatch"},
      {"a report's source", true,
       [&](AGPDatabase& db) { db.tables().find(u"rpt")->properties().setting(kTblRptSrc) = list; },
       u"Type mismatch"},
      {"the type name of a report's source field", true,
       [&](AGPDatabase& db) {
         db.tables().find(u"orders")->fields().find(u"status")->properties().setting(kFldTypeName) =
             list;
       },
       u"Type mismatch"},
      {"the name of a report's field", true,
       [&](AGPDatabase& db) {
         db.tables().find(u"rpt")->fields().find(u"id")->properties().setting(kFldName) =
             Variant::null();
       },
       u"Invalid use of Null"},
  };
  // Each case rebuilds the model: orders, a custom view over it, a full report rpt, and a report
  // short that lacks status. One setting is then spoilt.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    addTable(kOrders);
    addTable({u"cv", u"CUSTOMVIEW", {kId}}).properties().setting(kTblCustomSQL) =
        Variant(u"SELECT id FROM orders");
    addTable({u"rpt", u"REPORT", kOrders.columns}).properties().setting(kTblRptSrc) =
        Variant(u"orders");
    // Checked after the spoilt one: its missing field counts twice.
    addTable({u"short", u"REPORT", {kId, kCustomer, kPlaced}}).properties().setting(kTblRptSrc) =
        Variant(u"orders");
    c.spoil(*agp_->DB());
    notes_ = CheckNotes();
    // Custom-view cases count 0 and report cases 2: the spoilt report adds nothing, while short
    // still adds its missing field, counted twice.
    const std::int16_t count =
        c.ofReport ? CheckReports(*agp_, notes_) : CheckCustomViews(*agp_, notes_);
    EXPECT_EQ(notes_.text(), c.said) << c.what;
    EXPECT_EQ(count, c.ofReport ? 2 : 0) << c.what;
  }
}

// Report fields are looked up by name in the source. A field the source lacks adds nothing and a
// case-only difference counts 1; in the last case, the changed customer (1) plus the missing
// placed (2) gives 3.
TEST_F(DifferenceCheck, ReportFieldsAreFoundByName) {
  struct ReportCase {
    const char* what;
    std::vector<Column> fields;
    std::int16_t expected;
  };
  const std::vector<ReportCase> cases = {
      {"same fields", kOrders.columns, 0},
      {"a field of the report's own", {kId, kCustomer, kPlaced, kStatus, {u"note", 203, 1000}}, 0},
      {"another letter case is one change",
       {kId, kCustomer, {u"Placed", 135, 16, u"datetime"}, kStatus},
       1},
      {"one changed, one missing", {kId, {u"customer", 202, 60, u"varchar"}, kStatus}, 3},
  };
  for (const ReportCase& c : cases) {
    TearDown();
    SetUp();
    addTable(kOrders);
    AGPTable& report = addTable({u"rpt", u"REPORT", c.fields});
    report.properties().setting(kTblRptSrc) = Variant(u"orders");
    EXPECT_EQ(CheckReport(*agp_, u"rpt", notes_), c.expected) << c.what;
  }
}

// FieldMatchesSchema compares a schema record with a stored field and returns whether they agree.
TEST_F(DifferenceCheck, FieldMatchRules) {
  addTable(kOrders);
  AGPField& status = *table(u"orders").fields().item(Variant(u"status"));
  AGSchemaField rec = test::columnRecord(kStatus);
  EXPECT_TRUE(FieldMatchesSchema(rec, status));
  // The type name of the stored field decides whether the value lists count, in any case.
  status.properties().setting(kFldTypeName) = Variant(u"ENUM('new')");
  rec.FldTagValues = u"other";
  EXPECT_FALSE(FieldMatchesSchema(rec, status));
  status.properties().setting(kFldTypeName) = Variant(u"Set('new')");
  EXPECT_FALSE(FieldMatchesSchema(rec, status));
  status.properties().setting(kFldTypeName) = Variant(u"varchar");
  EXPECT_TRUE(FieldMatchesSchema(rec, status));
  // Each change breaks the match on its own: unique index, zero length, auto-increment, attribute
  // and type code.
  for (auto change : std::vector<std::function<void(AGSchemaField&)>>{
           [](AGSchemaField& f) { f.FldUniqueIdx = true; },
           [](AGSchemaField& f) { f.FldZeroLen = true; },
           [](AGSchemaField& f) { f.FldAutoIncrement = true; },
           [](AGSchemaField& f) { f.FldAttribute = 4; },
           [](AGSchemaField& f) { f.FldType = 200; }}) {
    AGSchemaField changed = test::columnRecord(kStatus);
    change(changed);
    EXPECT_FALSE(FieldMatchesSchema(changed, status));
  }
  // A stored value that is no number reads as 0, a difference rather than a failure.
  status.properties().setting(kFldSize) = Variant(u"wide");
  EXPECT_FALSE(FieldMatchesSchema(test::columnRecord(kStatus), status));
}

// FieldTypeNamesEmpty is true for the first DBMS name whatever the connection string, for the
// second only when a connection string is set, and false for the rest.
TEST_F(DifferenceCheck, FieldTypeNamesEmptyOnlyWhereNamesAreNeeded) {
  addTable(kOrders);
  AGProperties& db = agp_->DB()->properties();
  // Empties id's type name, so there is an empty name to find.
  table(u"orders").fields().item(Variant(u"id"))->properties().setting(kFldTypeName) = Variant(u"");
  struct Case {
    const char16_t* dbms;
    const char16_t* connStr;
    bool expected;
  };
  for (const Case& c : {Case{u"Microsoft SQL Server", u"", true},
                        Case{u"PostgreSQL", u"Driver=x", true}, Case{u"PostgreSQL", u"", false},
                        Case{u"MySQL", u"Driver=x", false}, Case{u"ACCESS", u"", false}}) {
    db.setting(kDBDBMSName) = Variant(c.dbms);
    db.setting(kDBConnstr) = Variant(c.connStr);
    EXPECT_EQ(FieldTypeNamesEmpty(*agp_), c.expected) << toUtf8(c.dbms);
  }
  db.setting(kDBDBMSName) = Variant(u"Microsoft SQL Server");
  // With id's support setting false, its empty type name no longer counts, even for the first DBMS
  // name.
  table(u"orders").fields().item(Variant(u"id"))->properties().setting(kFldSupport) =
      Variant(false);
  EXPECT_FALSE(FieldTypeNamesEmpty(*agp_));
}

}  // namespace
}  // namespace vantorel
