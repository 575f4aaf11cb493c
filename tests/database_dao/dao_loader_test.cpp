/*
 * Tests the DAO loader against the sample Access files under the test data folder and against
 * hand-built definitions. LoadTbl_DAO loads one table into a table object of its own, and
 * LoadDAODB loads a whole file into a database. LoadDAODB returns 0 on success, or 1 with the
 * session's lastErrorText set. A dynamic load registers items empty, and a later call naming one
 * item fills it. SetupViewKey gives a view a key from its query's joins. Each test makes its own
 * EngineSession, and every case builds a fresh database or table, so no case sees another's loaded
 * items.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/access_database_loader.hpp"
#include "database/access_table_loader.hpp"
#include "database/access_view_key.hpp"
#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "surface/load_entries.hpp"

namespace vantorel {
namespace {

namespace access = data::access;

const std::filesystem::path kFiles = std::filesystem::path(VANTOREL_TEST_DATA) / "access";

// The loader's path arguments are UTF-16, so the file's path is converted from the UTF-8 form of
// the filesystem path.
std::u16string filePath(const char* name) {
  return fromUtf8((kFiles / name).string());
}

std::u16string tableSetting(AGPTable& table, SettingSlot slot) {
  return toString(table.properties().setting(slot));
}

// A field that is not there reads as false, so an expectation of false cannot tell a missing field
// from a cleared flag.
bool fieldFlag(AGPTable& table, const char16_t* field, SettingSlot slot) {
  Ref<AGPField> f = table.fields().item(Variant(std::u16string(field)));
  return f && toBool(f->properties().setting(slot));
}

TEST(DaoLoader, TablesGetFieldsKeysAndIndexMarks) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // An empty key skips the key check. `noted` says the table's error must mention an index list
  // that could not be read.
  struct Case {
    const char* file;
    std::u16string table;
    std::u16string key;
    std::vector<const char16_t*> primary, unique, autoNumber;
    bool noted;
  } cases[] = {
      {"calcFieldTestV2010.accdb",
       u"MSysIMEXColumns",
       u"FieldName\r\nSpecID",
       {u"SpecID", u"FieldName"},
       {},
       {},
       false},
      {"complexDataTestV2007.accdb",
       u"Table1",
       u"id",
       {u"id"},
       {u"id", u"multi-value-data"},
       {},
       false},
      {"calcFieldTestV2010.accdb", u"Table1", u"", {}, {}, {u"ID"}, false},
      {"testIndexPropertiesV2000.mdb", u"TableUnique1_temp", u"", {}, {}, {}, true},
  };
  // Each case opens its file anew and loads the named table into a table object that belongs to no
  // database.
  for (const Case& c : cases) {
    const std::string where = std::string(c.file) + " " + toUtf8(c.table);
    access::AccessFile file = access::AccessFile::open(kFiles / c.file).value();
    auto table = makeRef<AGPTable>(*session);
    table->setTblName(c.table);
    DatabaseLoad load(*session);
    LoadTbl_DAO(load, *table, file, c.table, false).value();
    EXPECT_EQ(tableSetting(*table, kTblType), u"TABLE") << where;
    // The expected key is compared only when given, so the unkeyed and noted cases check only the
    // field flags and the error.
    if (!c.key.empty()) {
      EXPECT_EQ(tableSetting(*table, kTblKey), c.key) << where;
    }
    EXPECT_TRUE(toBool(table->properties().setting(kTblLoaded))) << where;
    EXPECT_GT(table->fields().count(), 0) << where;
    for (const char16_t* f : c.primary)
      EXPECT_TRUE(fieldFlag(*table, f, kFldIsPrimaryKey)) << where;
    for (const char16_t* f : c.unique) EXPECT_TRUE(fieldFlag(*table, f, kFldUniqueIdx)) << where;
    for (const char16_t* f : c.autoNumber) {
      EXPECT_TRUE(fieldFlag(*table, f, kFldAutoIncrement)) << where;
    }
    // The noted case still expects a loaded table with fields, so an unreadable index list leaves
    // a note, not a failed load.
    EXPECT_EQ(tableSetting(*table, kTblError).find(u"could not be read") != std::u16string::npos,
              c.noted)
        << where;
  }
}

TEST(DaoLoader, AWholeFileLoadsTablesAndOnlyPlainSelectQueriesAsViews) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto db = makeRef<AGPDatabase>(*session);
  // The first argument is the path recorded as kDBPath, and the second is the file actually
  // opened.
  ASSERT_EQ(LoadDAODB(*db, {u"db.mdb", filePath("queryTestV2000.mdb")}), 0)
      << toUtf8(session->lastErrorText);
  EXPECT_EQ(toString(db->properties().setting(kDBType)), u"ACCESS");
  EXPECT_EQ(toString(db->properties().setting(kDBDBMSVer)), u"4.0");
  EXPECT_EQ(toString(db->properties().setting(kDBPath)), u"db.mdb");
  EXPECT_EQ(toString(db->properties().setting(kDBProviderName)), u"N.A.");
  AGPTables& tables = db->tables();
  for (const char16_t* name : {u"Table1", u"Table2", u"Table3"}) {
    ASSERT_TRUE(tables.tableExist(Variant(std::u16string(name))));
    EXPECT_EQ(tableSetting(*tables.item(Variant(std::u16string(name))), kTblType), u"TABLE");
  }
  // Union, update, append and crosstab queries make no entry at all, so only the plain select
  // query becomes a view.
  for (const char16_t* name : {u"UnionQuery", u"UpdateQuery", u"AppendQuery", u"CrosstabQuery"}) {
    EXPECT_FALSE(tables.tableExist(Variant(std::u16string(name)))) << toUtf8(name);
  }
  Ref<AGPTable> view = tables.item(Variant(std::u16string(u"SelectQuery")));
  ASSERT_TRUE(view);
  EXPECT_EQ(tableSetting(*view, kTblType), u"VIEW");
  // An rfind at position 0 returning 0 is a starts-with test on the stored SQL.
  EXPECT_EQ(tableSetting(*view, kTblSQL).rfind(u"SELECT DISTINCT Table1.*", 0), 0u);
  EXPECT_FALSE(toBool(view->properties().setting(kTblUpdatable)));
  EXPECT_EQ(view->fields().count(), 6);
}

TEST(DaoLoader, ADynamicLoadRegistersThenASingleLoadReads) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto db = makeRef<AGPDatabase>(*session);
  // The dynamic flag is set on a DatabaseLoad of the database's own session before the load
  // starts, so loadAccessDatabase only registers names.
  DatabaseLoad dynamic(db->session());
  dynamic.dynamicLoad = true;
  const std::u16string path = filePath("queryTestV1997.mdb");
  ASSERT_TRUE(loadAccessDatabase(dynamic, *db, {path, path}));
  Ref<AGPTable> table = db->tables().item(Variant(std::u16string(u"Table1")));
  ASSERT_TRUE(table);
  // After registration the table has no fields and is not generated; the single load below must
  // fill it.
  EXPECT_EQ(table->fields().count(), 0);
  EXPECT_FALSE(table->tblGen());
  // The sixth argument names the one item to load; the database already holds the registered
  // entries.
  ASSERT_EQ(LoadDAODB(*db, {path, path, false, u"", u"", u"Table1"}), 0);
  // The Ref taken before the call now sees fields, so the single load fills the registered object
  // rather than adding a new one.
  EXPECT_GT(table->fields().count(), 0);
  EXPECT_TRUE(toBool(table->properties().setting(kTblLoaded)));
  Ref<AGPTable> view = db->tables().item(Variant(std::u16string(u"SelectQuery")));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->fields().count(), 0);
  ASSERT_EQ(LoadDAODB(*db, {path, path, false, u"", u"", u"SelectQuery"}), 0);
  EXPECT_EQ(view->fields().count(), 6);
  EXPECT_EQ(tableSetting(*view, kTblSQL).rfind(u"SELECT DISTINCT", 0), 0u);
}

TEST(DaoLoader, FailuresReturnOneWithTheirText) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    std::u16string phyPath;
    std::u16string textStart;
  } cases[] = {
      {u"", u"Open MS Access database failed. Error: No database file was named."},
      {filePath("missing.mdb"), u"\r\nError # 3024\r\nGenerated by libmdb\r\nDescription  "},
  };
  for (const Case& c : cases) {
    // The text is cleared first, so the prefix check sees only this load's text.
    session->lastErrorText.clear();
    auto db = makeRef<AGPDatabase>(*session);
    // Both an empty path and a missing file return 1, and neither leaves any table in the
    // database.
    EXPECT_EQ(LoadDAODB(*db, {c.phyPath, c.phyPath}), 1);
    EXPECT_EQ(session->lastErrorText.rfind(c.textStart, 0), 0u) << toUtf8(session->lastErrorText);
    EXPECT_EQ(db->tables().count(), 0);
  }
}

// Index and column properties as a table definition gives them; the sample files set no
// Required flag, Caption or two-column primary key on a user table, so the definition is
// written out here.
TEST(DaoLoader, ADefinitionsKeysIndexesAndColumnPropertiesReachTheFields) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  access::AccessTable definition;
  definition.name = u"Orders";
  // Text columns get size 50 and the others 4, with the variable and updatable attributes. Row's
  // attributes are replaced below.
  auto column = [](const char16_t* name, std::int16_t type) {
    access::AccessColumn c;
    c.name = name;
    c.daoType = type;
    c.size = type == access::kDaoText ? 50 : 4;
    c.attributes = access::kDaoVariableField | access::kDaoUpdatableField;
    return c;
  };
  definition.columns = {column(u"Shop", access::kDaoLong), column(u"Number", access::kDaoLong),
                        column(u"Code", access::kDaoText), column(u"Note", access::kDaoText),
                        column(u"Row", access::kDaoLong)};
  definition.columns[2].required = true;
  definition.columns[3].allowZeroLength = true;
  definition.columns[3].caption = u"Remark";
  definition.columns[4].autoIncrement = true;
  definition.columns[4].attributes = access::kDaoFixedField | access::kDaoAutoIncrField;
  // Each index gives a name, a kind, a flag that is true for every index but Plain, a flag that is
  // false for all of them, and its columns. The two-column PrimaryKey cannot be found in the
  // sample files.
  definition.indexes = {
      {u"PrimaryKey", access::IndexKind::Primary, true, false, {u"Shop", u"Number"}},
      {u"CodeIndex", access::IndexKind::Other, true, false, {u"Code"}},
      {u"Pair", access::IndexKind::Other, true, false, {u"Note", u"Row"}},
      {u"Plain", access::IndexKind::Other, false, false, {u"Row"}},
  };
  auto table = makeRef<AGPTable>(*session);
  table->setTblName(u"Orders");
  DatabaseLoad load(*session);
  LoadTbl_DAO(load, *table, definition, true).value();
  // The primary key is listed as Shop then Number, but the key is stored sorted and joined with
  // CRLF.
  EXPECT_EQ(tableSetting(*table, kTblKey), u"Number\r\nShop");
  // No index note is given, so the table's error stays empty.
  EXPECT_EQ(tableSetting(*table, kTblError), u"");
  struct Expect {
    const char16_t* field;
    bool primary, unique, required, zeroLength, autoNumber;
    const char16_t* caption;
  } expects[] = {
      {u"Shop", true, false, false, false, false, nullptr},
      {u"Number", true, false, false, false, false, nullptr},
      {u"Code", false, true, true, false, false, nullptr},
      {u"Note", false, false, false, true, false, u"Remark"},
      {u"Row", false, false, false, false, true, nullptr},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(toUtf8(e.field));
    EXPECT_EQ(fieldFlag(*table, e.field, kFldIsPrimaryKey), e.primary);
    EXPECT_EQ(fieldFlag(*table, e.field, kFldUniqueIdx), e.unique);
    EXPECT_EQ(fieldFlag(*table, e.field, kFldReq), e.required);
    EXPECT_EQ(fieldFlag(*table, e.field, kFldZeroLen), e.zeroLength);
    EXPECT_EQ(fieldFlag(*table, e.field, kFldAutoIncrement), e.autoNumber);
    if (e.caption) {
      Ref<AGPField> f = table->fields().item(Variant(std::u16string(e.field)));
      EXPECT_EQ(toString(f->properties().setting(kFldCaption)), e.caption);
    }
  }
}

// Columns DAO has no type for (attachments, multi-value and version-history columns, the
// extended date) load as fields of an unsupported type; the others keep theirs.
TEST(DaoLoader, ComplexColumnsAndTheExtendedDateLoadAsUnsupportedFields) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    const char* file;
    const char16_t* field;
    bool supported;
    bool zeroLength;
  } cases[] = {
      {"complexDataTestV2007.accdb", u"attach-data", false, false},
      {"complexDataTestV2007.accdb", u"multi-value-data", false, false},
      {"complexDataTestV2007.accdb", u"memo-data", true, true},
      {"extDateTestV2019.accdb", u"DateExt", false, false},
      {"extDateTestV2019.accdb", u"DateNormal", true, false},
      {"calcFieldTestV2010.accdb", u"FirstName", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + toUtf8(c.field));
    auto db = makeRef<AGPDatabase>(*session);
    // Each case loads the whole file anew and checks one field of its Table1.
    ASSERT_EQ(LoadDAODB(*db, {u"x", filePath(c.file)}), 0);
    Ref<AGPTable> table = db->tables().item(Variant(std::u16string(u"Table1")));
    ASSERT_TRUE(table);
    Ref<AGPField> field = table->fields().item(Variant(std::u16string(c.field)));
    ASSERT_TRUE(field);
    EXPECT_EQ(toBool(field->properties().setting(kFldSupport)), c.supported);
    if (!c.supported) {
      // An unsupported field stores its type as -1; the zero-length flag is still checked for
      // every case.
      EXPECT_EQ(toString(field->properties().setting(kFldType)), u"-1");
    }
    EXPECT_EQ(toBool(field->properties().setting(kFldZeroLen)), c.zeroLength);
  }
}

// Scripts reach the loader by name with their own variants; the file's format decides
// DBDBMSVer, which picks the provider of a custom view's connection.
TEST(DaoLoader, ScriptsLoadByNameAndTheFormatGivesTheVersion) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    const char* file;
    std::u16string version;
  } cases[] = {
      {"queryTestV1997.mdb", u"3.0"},
      {"queryTestV2000.mdb", u"4.0"},
      {"complexDataTestV2007.accdb", u"12.0"},
      {"extDateTestV2019.accdb", u"12.0"},
  };
  for (const Case& c : cases) {
    auto db = makeRef<AGPDatabase>(*session);
    // The six variants are the recorded path, the physical path, a true flag, a user name and two
    // empty strings. The true flag shows up as DBUseServerMapPath, and the user name shows up as
    // DBUID.
    const Variant result =
        db->call(u"LoadDAODB", {Variant(std::u16string(u"data/x.mdb")), Variant(filePath(c.file)),
                                Variant(true), Variant(std::u16string(u"admin")),
                                Variant(std::u16string()), Variant(std::u16string())});
    // The call returns a Variant, so the result is compared as text: "0" for success.
    EXPECT_EQ(toString(result), u"0") << c.file;
    EXPECT_EQ(toString(db->get(u"DBDBMSVer")), c.version) << c.file;
    EXPECT_TRUE(toBool(db->get(u"DBUseServerMapPath")));
    EXPECT_EQ(toString(db->get(u"DBUID")), u"admin");
    // An Access load opens its quotes with a square bracket in every format tested here.
    EXPECT_EQ(toString(db->get(u"DBQuoteS")), u"[");
    EXPECT_GT(db->tables().count(), 0) << c.file;
  }
  // Six empty variants name no file, so the call returns "1" and sets the no-file text.
  auto db = makeRef<AGPDatabase>(*session);
  EXPECT_EQ(toString(db->call(u"LoadDAODB",
                              {Variant(), Variant(), Variant(), Variant(), Variant(), Variant()})),
            u"1");
  EXPECT_EQ(session->lastErrorText,
            u"Open MS Access database failed. Error: No database file was named.");
}

// Four cases, traced with Customers keyed by CustID and Orders keyed by OrderID. An inner join on
// CustID whose view exposes OrderID takes Orders' key. The same join without OrderID in the view
// gets no key. A left join gets none either. An inner join of CustID to Orders' own key OrderID
// makes Customers' CustID the key.
TEST(DaoLoader, AnInnerJoinViewTakesTheManySideKeyItExposes) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    access::JoinType type;
    std::u16string leftColumn, rightColumn;
    std::vector<std::u16string> viewFields;
    std::u16string key;
  } cases[] = {
      {access::JoinType::Inner, u"CustID", u"CustID", {u"OrderID", u"Name"}, u"OrderID"},
      {access::JoinType::Inner, u"CustID", u"CustID", {u"Name"}, u""},
      {access::JoinType::Left, u"CustID", u"CustID", {u"OrderID", u"Name"}, u""},
      {access::JoinType::Inner, u"CustID", u"OrderID", {u"CustID", u"OrderID"}, u"CustID"},
  };
  for (const Case& c : cases) {
    auto db = makeRef<AGPDatabase>(*session);
    AGPTables& tables = db->tables();
    // The tables only get a key setting; nothing is loaded, so SetupViewKey works from these
    // settings and the query alone.
    for (auto [name, key] : {std::pair{u"Customers", u"CustID"}, {u"Orders", u"OrderID"}}) {
      tables.add(name);
      tables.item(Variant(std::u16string(name)))->properties().setting(kTblKey) =
          Variant(std::u16string(key));
    }
    tables.add(u"V");
    Ref<AGPTable> view = tables.item(Variant(std::u16string(u"V")));
    for (const std::u16string& f : c.viewFields) view->fields().add(u"V", f);
    access::AccessQuery query;
    // The SQL text stays the same in every case while the outcome changes with `query.joins`, so
    // the key comes from the join list, not from the SQL.
    query.sql = u"SELECT * FROM Customers INNER JOIN Orders ON Customers.CustID = Orders.CustID;";
    query.tables = {{u"Customers", u""}, {u"Orders", u""}};
    query.joins = {{u"Customers", u"Orders", c.leftColumn, c.rightColumn, c.type, u""}};
    ASSERT_TRUE(SetupViewKey(*db, *view, query));
    // Every case marks the view updatable, even the two that get no key.
    EXPECT_TRUE(toBool(view->properties().setting(kTblUpdatable)));
    EXPECT_EQ(tableSetting(*view, kTblKey), c.key) << toUtf8(c.key);
    // kTblView is checked only where a key was found.
    if (!c.key.empty()) {
      EXPECT_TRUE(toBool(view->properties().setting(kTblView)));
    }
  }
}

}  // namespace
}  // namespace vantorel
