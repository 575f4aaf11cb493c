// AGP.LoadDB and AGP.LoadTable end to end, from the project object to the menus, against a
// SQLite file, private PostgreSQL and MariaDB servers and an Access file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "database/project_database_load.hpp"
#include "database_entries/shop_schema.hpp"
#include "extensions/extensions.hpp"
#include "extensions/setting_access.hpp"
#include "foundation/c_registry.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/status.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"
#include "support/db_servers.hpp"
#include "support/failure_text.hpp"
#include "support/shared_menus.hpp"
#include "support/temp_home.hpp"
#include "surface/load_entries.hpp"

namespace vantorel::test {
namespace {

// The folder of Access test files under the test data tree.
const std::filesystem::path kAccessFiles = std::filesystem::path(VANTOREL_TEST_DATA) / "access";

// The full path of an Access file as UTF-16, as load arguments take it; nothing checks that the
// file exists.
std::u16string accessFile(const char* name) {
  return fromUtf8((kAccessFiles / name).string());
}

// Each test gets a fresh project named Shop with no shared menus; TearDown unloads and clears
// again, so a test that stopped early leaves nothing for the next one.
class LoadEntries : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    agp_ = makeRef<AGP>();
    agp_->AddProj(u"Shop");
    // Menus live on the session, not on the project, so entries another test left are cleared
    // first.
    clearMenus(agp_->session());
  }
  void TearDown() override {
    agp_->UnLoadDB();
    clearMenus(agp_->session());
  }
  std::u16string err() const { return agp_->session().lastErrorText; }
  // AGP.LoadDB as a script calls it; LastErrorText after it.
  std::u16string loadDB(const DatabaseLoadArguments& a) {
    // LoadDB is called by name with its arguments in the script's order: name, type, path,
    // physical path, server-map flag, user, password, connection string, schema.
    agp_->call(u"LoadDB", {Variant(a.sDbName), Variant(a.sDbType), Variant(a.sPath),
                           Variant(a.sPhyPath), Variant(a.bDBUseServerMapPath), Variant(a.sUID),
                           Variant(a.sPwd), Variant(a.sConnStr), Variant(a.sSchema)});
    return err();
  }
  // Null for a name not in the collection; tableExist is asked first, so item is never called with
  // a missing name.
  AGPTable* table(const std::u16string& name) {
    AGPTables& tables = agp_->DB()->tables();
    return tables.tableExist(Variant(name)) ? tables.item(Variant(name)).get() : nullptr;
  }
  bool loaded(const std::u16string& name) {
    AGPTable* t = table(name);
    // True only for a table present and marked loaded; a dynamic load lists tables without marking
    // them.
    return t && toBool(t->properties().setting(kTblLoaded));
  }
  // The URLs of the "Table" links, in list order.
  std::vector<std::u16string> tableLinks() const {
    std::vector<std::u16string> out;
    for (const Ref<AGPMenu>& m : SharedMenus(agp_->session()).items()) {
      if (m->MenuType() == u"Table") out.push_back(m->MenuUrl());
    }
    return out;
  }

  Ref<AGP> agp_;
};

// The shop schema's table links in sorted order, compared with sorted(tableLinks()).
const std::vector<std::u16string> kShopLinks = {u"customers", u"order_totals", u"orders"};

std::vector<std::u16string> sorted(std::vector<std::u16string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(LoadEntries, EachKindLoadsOnceWithItsKeyAndMenus) {
  // key is the CurrentDbKey the load must give: the data source name for ODBC, "DB" for a direct
  // connection; storedType is the DBType kept, where ODBC in any letter case becomes "ODBC" and
  // other types stay as given.
  struct Case {
    Dbms kind;
    bool dsn;
    std::u16string type;
    std::u16string key;
    std::u16string storedType;
  } cases[] = {
      // The type in any letter case takes the path of its upper-case form all the way.
      {Dbms::Sqlite, true, u"Odbc", kSqliteDsn, u"ODBC"},
      {Dbms::Sqlite, false, u"ado", u"DB", u"ado"},
      {Dbms::Postgres, true, u"odbc", kPostgresDsn, u"ODBC"},
      {Dbms::Postgres, false, u"DB", u"DB", u"DB"},
      {Dbms::MariaDb, true, u"ODBC", kMariaDbDsn, u"ODBC"},
      {Dbms::MariaDb, false, u"Ado", u"DB", u"Ado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(dbmsName(c.kind)) + " " + toUtf8(c.type));
    // Seeded so a load that succeeds is shown to clear what an earlier call left.
    agp_->session().lastErrorText = u"earlier";
    ASSERT_EQ(loadDB(loadArgumentsFor(databases(), c.kind, c.dsn, c.type)), u"");
    ASSERT_TRUE(agp_->DB());
    EXPECT_EQ(agp_->CurrentDbKey(), c.key);
    EXPECT_EQ(agp_->DBCnt(), 1);
    EXPECT_EQ(toString(agp_->DB()->properties().setting(kDBType)), c.storedType);
    EXPECT_EQ(agp_->session().statusText, u"Vantorel - Loading Database...");
    // The load's status text stays, but no status dialog is left open.
    EXPECT_EQ(Status(agp_->session()).dialogHandle(), 0);
    for (const std::u16string& name : kShopLinks) EXPECT_TRUE(loaded(name)) << toUtf8(name);
    EXPECT_EQ(table(u"orders")->fields().count(), 4);
    EXPECT_EQ(sorted(tableLinks()), kShopLinks);

    // A second database is refused and the first stays.
    const Ref<AGPDatabase> first = agp_->DB();
    // The second load is refused before anything changes, whichever kind the first one was.
    EXPECT_EQ(loadDB(loadArgumentsFor(databases(), Dbms::Sqlite, true, u"ODBC")),
              u"database already loaded!");
    EXPECT_EQ(agp_->DB(), first);

    agp_->UnLoadDB();
    EXPECT_FALSE(agp_->DB());
    // Unloading takes every menu entry the load made.
    EXPECT_EQ(SharedMenus(agp_->session()).Count(), 0);
  }
}

TEST_F(LoadEntries, AccessFilesAreKeyedByTheirFileName) {
  const std::u16string path = accessFile("queryTestV2000.mdb");
  // The same path with its last slash turned into a backslash; both must give the key
  // "queryTestV2000.mdb", the name after the last separator of either kind.
  std::u16string backslashed = path;
  backslashed[backslashed.rfind(u'/')] = u'\\';
  // Set before the load so the field defaults below can be traced: three repeat columns, and date
  // format 7, which the check below expects to give EURODATE.
  agp_->properties().setting(kProjRepeatColumns) = Variant(std::int16_t{3});
  agp_->properties().setting(kProjDefaultDateFormat) = Variant(std::int16_t{7});
  for (const std::u16string& phyPath : {path, backslashed}) {
    DatabaseLoadArguments a;
    a.sDbType = u"access";
    // A relative path; the key and the file read come from sPhyPath.
    a.sPath = u"db/queryTestV2000.mdb";
    a.sPhyPath = phyPath;
    ASSERT_EQ(failureText(LoadDB(*agp_, a)), u"") << toUtf8(phyPath);
    EXPECT_EQ(agp_->CurrentDbKey(), u"queryTestV2000.mdb");
    // Stored in upper case, though passed as "access".
    EXPECT_EQ(toString(agp_->DB()->properties().setting(kDBType)), u"ACCESS");
    // The physical path is kept exactly as given, backslash included.
    EXPECT_EQ(toString(agp_->DB()->properties().setting(kDBPhyPath)), phyPath);
    // A field a script sets up after the load takes the defaults the load's fields took: an
    // Access yes/no field's words, the project's repeat-column count and date format.
    AGPFields& fields = table(u"Table1")->fields();
    ASSERT_TRUE(fields.add(u"Table1", u"Flag"));
    const Ref<AGPField> flag = fields.item(Variant(u"Flag"));
    // With type 11 and FldSupport set, LoadFldDefault gives the True/False tag values; with type
    // 135 below it gives the date validation from the project's format.
    flag->let(u"FldType", Variant(std::int16_t{11}));
    flag->let(u"FldSupport", Variant(true));
    flag->call(u"LoadFldDefault", {});
    EXPECT_EQ(toString(flag->get(u"FldTagValues")), u"\"True\",\"True\"\r\n\"False\",\"False\"");
    EXPECT_EQ(toString(flag->get(u"FldRepeatColumns")), u"3");
    // The first field read by the load has the same repeat-column count as the one added by hand.
    EXPECT_EQ(toString(fields.at(0).get(u"FldRepeatColumns")), u"3");
    flag->let(u"FldType", Variant(std::int16_t{135}));
    flag->call(u"LoadFldDefault", {});
    EXPECT_EQ(toString(flag->get(u"FldValidate")), u"EURODATE");
    EXPECT_TRUE(loaded(u"Table1"));
    EXPECT_TRUE(loaded(u"SelectQuery"));
    // Every table and query of the file gets exactly one Table link.
    EXPECT_EQ(tableLinks().size(), static_cast<std::size_t>(agp_->DB()->tables().count()));
    agp_->UnLoadDB();
  }
}

TEST_F(LoadEntries, FailedLoadsLeaveNoDatabaseAndALaterLoadWorks) {
  DatabaseLoadArguments wrongPassword =
      loadArgumentsFor(databases(), Dbms::Postgres, true, u"ODBC");
  wrongPassword.sPwd = u"wrong";
  // The server's port in the connection string becomes a free local port, so nothing answers;
  // replace changes only the first match of the port's digits.
  DatabaseLoadArguments unreachable;
  unreachable.sDbType = u"DB";
  unreachable.sConnStr = databases().postgres().connectionString(kTestDatabase);
  const std::u16string port = toU16(databases().postgres().port());
  unreachable.sConnStr.replace(unreachable.sConnStr.find(port), port.size(),
                               toU16(freeLocalPort()));
  DatabaseLoadArguments missingFile;
  missingFile.sDbType = u"ACCESS";
  missingFile.sPhyPath = accessFile("missing.mdb");
  DatabaseLoadArguments noFileName = missingFile;
  // A folder path ending in a slash: a path with no file name at all.
  noFileName.sPhyPath = fromUtf8(kAccessFiles.string()) + u"/";
  DatabaseLoadArguments emptyConnection;
  // Type DB with every other argument left empty.
  emptyConnection.sDbType = u"DB";
  DatabaseLoadArguments unknownSource =
      loadArgumentsFor(databases(), Dbms::Postgres, true, u"ODBC");
  // The data source name the driver manager knows no entry for; the copy below leaves it empty.
  unknownSource.sDbName = u"no_such_dsn";
  DatabaseLoadArguments noSourceName = unknownSource;
  noSourceName.sDbName = u"";

  struct Case {
    const char* label;
    DatabaseLoadArguments arguments;
    std::u16string errorStart;
  } cases[] = {
      {"wrong password", wrongPassword,
       u"Vantorel: Unable to connect to Data Source! User ID / Password not valid!"},
      {"unreachable server", unreachable, u"Vantorel: "},
      {"missing file", missingFile, u"\r\nError # "},
      {"no file name", noFileName, u"invalid database path!"},
      // Nothing named opens nothing, not the driver manager's default data source.
      {"empty connection string", emptyConnection, u"invalid connection string specified!"},
      {"empty data source name", noSourceName, u"invalid DBName specified!"},
      // The driver manager's own lines, not a login refused.
      {"unknown data source", unknownSource,
       u"Vantorel: \r\nError #1:\r\n   ADO Error   #-2147467259\r\n   Description  SQLSTATE "
       u"IM002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every failure replaces what an earlier call left.
    agp_->session().lastErrorText = u"earlier";
    loadDB(c.arguments);
    // rfind(start, 0) returns 0 only when the error text begins with errorStart.
    EXPECT_EQ(err().rfind(c.errorStart, 0), 0U) << toUtf8(err());
    EXPECT_FALSE(err().empty());
    EXPECT_FALSE(agp_->DB());
    EXPECT_EQ(agp_->DBCnt(), 0);
    EXPECT_EQ(agp_->CurrentDbKey(), u"");
    EXPECT_EQ(Status(agp_->session()).dialogHandle(), 0);
    // No failure leaves a database, a key, an open status dialog or a menu entry.
    EXPECT_EQ(SharedMenus(agp_->session()).Count(), 0);
  }
  // A good load after all the failures works, so none of them left anything that blocks it.
  EXPECT_EQ(
      failureText(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Postgres, true, u"ODBC"))),
      u"");
  EXPECT_TRUE(agp_->DB());
}

// A table read after its database became unreachable says why, whatever an earlier call left,
// and the table it would have added goes again.
TEST_F(LoadEntries, LoadTableThatCannotConnectSaysWhy) {
  // With dynamic loading the load only lists tables, so each LoadTable below has to connect again.
  agp_->properties().setting(kProjDynamicLoadDB) = Variant(true);
  ASSERT_EQ(
      failureText(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Postgres, true, u"ODBC"))),
      u"");
  // The loaded database's password is made wrong, so every later connection is refused.
  agp_->DB()->properties().setting(kDBPwd) = Variant(u"wrong");
  const std::int32_t count = agp_->DB()->tables().count();
  for (const char16_t* name : {u"orders", u"nothing"}) {
    SCOPED_TRACE(toUtf8(name));
    agp_->session().lastErrorText = u"earlier";
    LoadTable(*agp_, name);
    EXPECT_EQ(err(), u"Vantorel: Unable to connect to Data Source! User ID / Password not valid!");
    EXPECT_FALSE(loaded(name));
    // Also for "nothing": the table LoadTable adds for an unknown name is removed again.
    EXPECT_EQ(agp_->DB()->tables().count(), count);
  }
  agp_->properties().setting(kProjDynamicLoadDB) = Variant(false);
}

TEST_F(LoadEntries, ADatabaseLeftInTheCollectionIsRefusedWithTheDisplayClosed) {
  // A database put straight into the collection, not through LoadDB, is enough to make the load
  // refuse.
  agp_->databases().add(u"left over");
  EXPECT_EQ(failureText(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Sqlite, true, u"ODBC"))),
            u"support 1 db only!");
  EXPECT_FALSE(agp_->DB());
  EXPECT_EQ(agp_->CurrentDbKey(), u"");
  EXPECT_EQ(Status(agp_->session()).dialogHandle(), 0);
  // Removed again so TearDown's unload finds only what LoadDB made.
  agp_->databases().remove(Variant(u"left over"));
}

// The project's SQLQuote setting at the load chooses the database's quote characters with its
// kind.
TEST_F(LoadEntries, TheProjectsQuoteSettingChoosesTheDatabasesQuotes) {
  // An empty setting takes the kind's own quotes: none for SQLite, double quotes for PostgreSQL,
  // backticks for MariaDB; a named setting overrides the kind, as in square brackets on MariaDB or
  // none on PostgreSQL.
  struct Case {
    Dbms kind;
    const char16_t* setting;
    const char16_t* open;
    const char16_t* close;
  } cases[] = {
      {Dbms::Sqlite, u"", u"", u""},       {Dbms::Postgres, u"", u"\"", u"\""},
      {Dbms::MariaDb, u"", u"`", u"`"},    {Dbms::MariaDb, u"Square Bracket", u"[", u"]"},
      {Dbms::Postgres, u"None", u"", u""}, {Dbms::Sqlite, u"Single Quote", u"'", u"'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(dbmsName(c.kind)) + " " + toUtf8(c.setting));
    agp_->properties().setting(kProjSQLQuote) = Variant(std::u16string(c.setting));
    ASSERT_EQ(failureText(LoadDB(*agp_, loadArgumentsFor(databases(), c.kind, false, u"DB"))), u"");
    AGProperties& bag = agp_->DB()->properties();
    EXPECT_EQ(toString(bag.setting(kDBQuoteS)), c.open);
    EXPECT_EQ(toString(bag.setting(kDBQuoteE)), c.close);
    agp_->UnLoadDB();
  }
}

TEST_F(LoadEntries, DynamicLoadThenLoadTableAndUnload) {
  for (const Dbms kind : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(dbmsName(kind));
    agp_->properties().setting(kProjDynamicLoadDB) = Variant(true);
    // A dynamic load: every shop table is listed, but none is read, has fields or gets a link.
    ASSERT_EQ(failureText(LoadDB(*agp_, loadArgumentsFor(databases(), kind, false, u"DB"))), u"");
    for (const std::u16string& name : kShopLinks) {
      ASSERT_TRUE(table(name)) << toUtf8(name);
      EXPECT_FALSE(loaded(name));
      EXPECT_EQ(table(name)->fields().count(), 0);
    }
    EXPECT_TRUE(tableLinks().empty());

    // A report needs a loaded source.
    const ReportLoad refused = agp_->LoadReport(u"Order report", u"orders");
    // LoadReport refuses with a failure text rather than adding the report to an unloaded table.
    ASSERT_FALSE(refused.outcome);
    EXPECT_EQ(refused.outcome.failure().text, u"Vantorel: Table/View orders not exist or loaded!");

    LoadTable(*agp_, u"orders");
    ASSERT_EQ(err(), u"");
    EXPECT_TRUE(loaded(u"orders"));
    EXPECT_EQ(table(u"orders")->fields().count(), 4);
    EXPECT_EQ(tableLinks(), std::vector<std::u16string>{u"orders"});
    EXPECT_TRUE(agp_->LoadReport(u"Order report", u"orders").outcome);

    struct Refusal {
      const char16_t* name;
      std::u16string error;
    } refusals[] = {
        {u"orders", u"Vantorel: Table orders already loaded!"},
        {u"ORDERS",
         u"Vantorel: Table ORDERS cannot be added: the project has TABLE orders, and its names "
         u"ignore letter case!"},
        // Not in the database: the table it added goes again.
        {u"nothing", u"Vantorel: Table nothing not found!"},
    };
    // Taken after orders is loaded; each refusal must leave the count unchanged.
    const std::int32_t count = agp_->DB()->tables().count();
    for (const Refusal& r : refusals) {
      LoadTable(*agp_, r.name);
      EXPECT_EQ(err(), r.error);
      EXPECT_EQ(agp_->DB()->tables().count(), count);
    }

    // Unloaded and loaded again, the table keeps its own settings and reads its fields anew.
    AGPTable& orders = *table(u"orders");
    orders.properties().setting(kTblCaption) = Variant(u"All orders");
    // A chart is added first, so the unload can be seen to drop both the chart and its menu entry.
    ASSERT_TRUE(agp_->LoadChart(u"Totals", u"orders"));
    EXPECT_TRUE(agp_->UnLoadTable(u"orders"));
    EXPECT_EQ(orders.fields().count(), 0);
    EXPECT_EQ(orders.charts().count(), 0);
    EXPECT_FALSE(SharedMenus(agp_->session()).MenuHasTable(u"Chart", u"orders|Totals"));
    LoadTable(*agp_, u"orders");
    EXPECT_EQ(err(), u"");
    EXPECT_EQ(orders.fields().count(), 4);
    EXPECT_EQ(toString(orders.properties().setting(kTblCaption)), u"All orders");
    // What the database says is read anew.
    EXPECT_EQ(toString(orders.properties().setting(kTblType)), u"TABLE");
    EXPECT_TRUE(loaded(u"orders"));

    agp_->UnLoadDB();
    agp_->properties().setting(kProjDynamicLoadDB) = Variant(false);
  }
}

TEST_F(LoadEntries, AccessTablesLoadOneByOne) {
  agp_->properties().setting(kProjDynamicLoadDB) = Variant(true);
  DatabaseLoadArguments a;
  a.sDbType = u"ACCESS";
  a.sPhyPath = accessFile("queryTestV2000.mdb");
  ASSERT_EQ(failureText(LoadDB(*agp_, a)), u"");
  // Access follows the same dynamic path: listed, not loaded, until LoadTable reads it.
  EXPECT_FALSE(loaded(u"Table1"));
  LoadTable(*agp_, u"Table1");
  EXPECT_EQ(err(), u"");
  EXPECT_TRUE(loaded(u"Table1"));
  EXPECT_GT(table(u"Table1")->fields().count(), 0);
  LoadTable(*agp_, u"NoSuchTable");
  EXPECT_EQ(err(), u"Vantorel: Table NoSuchTable not found!");
  // The name LoadTable could not find is not kept in the collection.
  EXPECT_FALSE(table(u"NoSuchTable"));
}

TEST_F(LoadEntries, ChartsCopiedAfterALoadKeepTheirTrendlinesAndMenus) {
  ASSERT_EQ(failureText(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Sqlite, false, u"DB"))),
            u"");
  ASSERT_TRUE(agp_->LoadChart(u"Sales", u"orders"));
  AGPChart& sales = *table(u"orders")->charts().item(Variant(u"Sales"));
  // Two trendlines, so the copy must carry both.
  sales.trendlines().add(u"Target");
  sales.trendlines().add(u"Floor");
  ASSERT_TRUE(agp_->CopyChart(u"Sales", u"Sales 2", u"orders"));
  AGPChart& copy = *table(u"orders")->charts().item(Variant(u"Sales 2"));
  EXPECT_EQ(copy.trendlines().count(), 2);
  EXPECT_TRUE(SharedMenus(agp_->session()).MenuHasTable(u"Chart", u"orders|Sales 2"));
  // Unloading the database takes every menu entry with it; a new load makes them again.
  agp_->UnLoadDB();
  EXPECT_EQ(SharedMenus(agp_->session()).Count(), 0);
  // LoadDB's result is tested directly as true; on failure failureText would hold the reason.
  ASSERT_TRUE(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Sqlite, false, u"DB")));
  // The new load makes the table links again; charts are not looked for here.
  EXPECT_EQ(sorted(tableLinks()), kShopLinks);
}

// An extension installed for the user is registered by a load and gives every loaded table and
// each new chart its entry; a copied chart takes the old one's values; unloading drops it.
TEST_F(LoadEntries, InstalledExtensionsFollowLoadsChartsAndUnload) {
  TempDir folder;
  // The extension's XML gives each table a Note attribute with the default "none" and each chart a
  // Colour attribute with the default "red".
  std::ofstream(folder.path() / "notes.xml")
      << "<Project><Database><Table><attribute name=\"Note\" default=\"none\"/>"
         "<Chart><attribute name=\"Colour\" default=\"red\"/></Chart></Table></Database>"
         "</Project>";
  EngineSession& context = agp_->session();
  // The folder where the load looks for the XmlFile named under the registry key below.
  context.extensionsFolder = fromUtf8(folder.path().string());
  const std::u16string key = installation().extensionsKey + u"\\Notes";
  // The user's settings are the whole test program's: the projects that the host program makes
  // in later tests must not register an extension whose archive is not there.
  const struct Uninstall {
    std::u16string key;
    // Runs on every way out of the test, an early return from a failed ASSERT included, and
    // deletes the key only when it exists.
    ~Uninstall() {
      cRegistry registry;
      registry.ClassKey(kHkeyCurrentUser);
      registry.SectionKey(key);
      if (registry.KeyExists()) registry.DeleteKey();
    }
  } uninstall{key};
  const std::int32_t text = 1;  // a string value
  // Name, Template and XmlFile under the user's key; the load reads them to register the
  // extension.
  SetRegValue(agp_->session(), Variant(u"HKCU"), Variant(key), Variant(u"Name"), text,
              Variant(u"Notes"));
  SetRegValue(agp_->session(), Variant(u"HKCU"), Variant(key), Variant(u"Template"), text,
              Variant(u"notes.zip"));
  SetRegValue(agp_->session(), Variant(u"HKCU"), Variant(key), Variant(u"XmlFile"), text,
              Variant(u"notes.xml"));

  ASSERT_EQ(failureText(LoadDB(*agp_, loadArgumentsFor(databases(), Dbms::Sqlite, false, u"DB"))),
            u"");
  // Registered by the load itself, with nothing else called in between.
  ASSERT_NE(SharedExtensions(agp_->session()).find(u"Notes"), nullptr);
  EXPECT_EQ(toString(GetExtTblAtt(*agp_, u"Notes", u"orders", u"Note")), u"none");
  ASSERT_TRUE(agp_->LoadChart(u"Sales", u"orders"));
  // A new chart takes the XML default "red".
  EXPECT_EQ(toString(GetExtChartAtt(*agp_, u"Notes", u"orders", u"Sales", u"Colour")), u"red");
  ASSERT_TRUE(SetExtChartAtt(*agp_, u"Notes", u"orders", u"Sales", u"Colour", Variant(u"blue")));
  ASSERT_TRUE(agp_->CopyChart(u"Sales", u"Sales 2", u"orders"));
  // The copy takes the value set on Sales, "blue", not the default.
  EXPECT_EQ(toString(GetExtChartAtt(*agp_, u"Notes", u"orders", u"Sales 2", u"Colour")), u"blue");
  agp_->UnLoadDB();
  // Unloading the database drops the extension's registration again.
  EXPECT_EQ(SharedExtensions(agp_->session()).find(u"Notes"), nullptr);
}

}  // namespace
}  // namespace vantorel::test
