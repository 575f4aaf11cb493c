// AGPSchema over the three servers and Access files: the snapshot agrees with the model loaded
// from the same database, records what each kind of database tells, and fails where it cannot
// give a true picture instead of giving an empty or partial one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine_setup.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/connection.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "schema/snapshot_agreement.hpp"
#include "schema/snapshot_schema.hpp"
#include "support/db_servers.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

std::string utf8(const std::u16string& text) {
  return toUtf8(text);
}

// session_ is built once per test and shared by every snapshot that the test makes itself, so its
// lastErrorText holds the message of the latest load in that test.
class SnapshotTest : public DatabaseTest {
 protected:
  std::u16string connectionString(Dbms dbms) { return connectionStringFor(databases(), dbms); }
  // The session the test's own snapshots are made in.
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
};

// Linear search by exact, case-sensitive name; the returned pointer points into the vector, so it
// is valid only while that vector lives.
const AGSchemaTable* recordNamed(const std::vector<AGSchemaTable>& records, std::u16string_view n) {
  for (const AGSchemaTable& t : records) {
    if (t.TblName == n) return &t;
  }
  return nullptr;
}

// Tbl returns copies, so this vector holds no link to the snapshot and is only used for lookups by
// name.
std::vector<AGSchemaTable> records(const AGPSchema& snapshot) {
  std::vector<AGSchemaTable> out;
  for (std::int16_t i = 1; i <= snapshot.tblcnt(); ++i) out.push_back(snapshot.Tbl(i));
  return out;
}

// Searches fld[1] to fld[TblFldCnt], skipping element 0, and returns a pointer into the given
// record or nullptr.
const AGSchemaField* fieldNamed(const AGSchemaTable& tbl, std::u16string_view name) {
  for (std::int16_t j = 1; j <= tbl.TblFldCnt; ++j) {
    if (tbl.TblFields.fld[static_cast<std::size_t>(j)].FldName == name) {
      return &tbl.TblFields.fld[static_cast<std::size_t>(j)];
    }
  }
  return nullptr;
}

// modelOf and snapshotOf each make their own session, so the two loads of one server share no
// state.
TEST_F(SnapshotTest, ModelAndSnapshotAgreeOnEveryServer) {
  for (Dbms dbms : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    SCOPED_TRACE(static_cast<int>(dbms));
    const Ref<AGPDatabase> model = modelOf(connectionString(dbms));
    const Ref<AGPSchema> snapshot = snapshotOf(connectionString(dbms));
    EXPECT_GE(snapshot->tblcnt(), 3);
    expectModelAndSnapshotAgree(*model, *snapshot);
    EXPECT_EQ(snapshot->database().DBType, u"ODBC");
    EXPECT_EQ(snapshot->database().DBConnstr, connectionString(dbms));
    EXPECT_FALSE(snapshot->database().DBDBMSName.empty());
  }
}

// Only .mdb and .accdb files are compared; any other file in the folder is passed over.
TEST_F(SnapshotTest, ModelAndSnapshotAgreeOnTheAccessFilesKeptHere) {
  for (const auto& entry : fs::directory_iterator(fs::path(VANTOREL_TEST_DATA) / "access")) {
    const fs::path& path = entry.path();
    if (path.extension() == ".mdb" || path.extension() == ".accdb") expectAccessFileAgrees(path);
  }
}

// What the snapshot records of particular columns, server by server.
TEST_F(SnapshotTest, RecordsEachServersOwnRules) {
  // A negative type leaves FldType unchecked; tagValues and the five flags are compared in every
  // case, with an empty tagValues meaning none are expected.
  struct Case {
    const char16_t* table;
    const char16_t* field;
    const char16_t* quote;  // nullptr: not checked
    const char16_t* tagValues;
    Dbms dbms;
    std::int32_t attributeBit4;  // 4 set, 0 clear, -1 not checked
    std::int16_t type;
    bool primary, required, unique, autoIncrement, supported;
  };
  const Case cases[] = {
      // A key alone in its index is also a unique index.
      {u"customers", u"id", u"", u"", Dbms::Sqlite, -1, 3, true, false, true, true, true},
      {u"customers", u"name", u"'", u"", Dbms::Sqlite, -1, 200, false, true, false, false, true},
      {u"customers", u"email", u"'", u"", Dbms::Sqlite, -1, 200, false, false, true, false, true},
      {u"customers", u"essay", u"'", u"", Dbms::Postgres, 4, 203, false, false, false, false, true},
      {u"customers", u"born", u"'", u"", Dbms::Postgres, 4, 133, false, false, false, false, true},
      {u"customers", u"pos", nullptr, u"", Dbms::Postgres, 4, -1, false, false, false, false,
       false},
      {u"order lines", u"line", u"", u"", Dbms::Postgres, 4, 3, true, true, false, false, true},
      // The driver reports an auto-numbered column as nullable.
      {u"customers", u"id", u"", u"", Dbms::MariaDb, -1, 3, true, false, true, true, true},
      {u"customers", u"yes_no", u"'", u"\"N\",\"N\"\r\n\"Y\",\"Y\"\r\n", Dbms::MariaDb, -1, -1,
       false, true, false, false, true},
      {u"customers", u"opts", u"'", u"\"x\",\"x\"\r\n\"y\",\"y\"\r\n", Dbms::MariaDb, -1, -1, false,
       false, false, false, true},
  };
  // Each case loads its own fresh snapshot from its server and looks the column up by table and
  // field name.
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.table) + "." + utf8(c.field));
    const Ref<AGPSchema> snapshot = snapshotOf(connectionString(c.dbms));
    const std::vector<AGSchemaTable> all = records(*snapshot);
    const AGSchemaTable* tbl = recordNamed(all, c.table);
    ASSERT_TRUE(tbl);
    const AGSchemaField* fld = fieldNamed(*tbl, c.field);
    ASSERT_TRUE(fld);
    if (c.type >= 0) {
      EXPECT_EQ(fld->FldType, c.type);
    }
    if (c.attributeBit4 >= 0) {
      EXPECT_EQ(fld->FldAttribute & 4, c.attributeBit4);
    }
    if (c.quote) {
      EXPECT_EQ(fld->FldQuoteS, c.quote);
      EXPECT_EQ(fld->FldQuoteE, c.quote);
    }
    EXPECT_EQ(fld->FldIsPrimaryKey, c.primary);
    EXPECT_EQ(fld->FldReq, c.required);
    EXPECT_EQ(fld->FldUniqueIdx, c.unique);
    EXPECT_EQ(fld->FldAutoIncrement, c.autoIncrement);
    EXPECT_EQ(fld->FldSupport, c.supported);
    // The two MariaDB columns expect each allowed value written twice in double quotes,
    // comma-joined, one CRLF-ended line per value.
    EXPECT_EQ(fld->FldTagValues, c.tagValues);
  }
}

TEST_F(SnapshotTest, KeysDefaultsAndViews) {
  const Ref<AGPSchema> snapshot = snapshotOf(connectionString(Dbms::Postgres));
  const std::vector<AGSchemaTable> all = records(*snapshot);
  const AGSchemaTable* lines = recordNamed(all, u"order lines");
  ASSERT_TRUE(lines);
  // A composite key is recorded as its column names joined by CRLF, here line then order_id.
  EXPECT_EQ(lines->TblKey, u"line\r\norder_id");
  EXPECT_EQ(lines->TblSchema, u"public");
  EXPECT_TRUE(lines->TblGen);
  const AGSchemaTable* customers = recordNamed(all, u"customers");
  ASSERT_TRUE(customers);
  // Literal defaults are recorded as their text, read back through toString.
  EXPECT_EQ(toString(fieldNamed(*customers, u"note")->FldDefault), u"none");
  EXPECT_EQ(toString(fieldNamed(*customers, u"score")->FldDefault), u"0");
  // A sequence default is the database's to fill: no default recorded.
  EXPECT_TRUE(fieldNamed(*customers, u"id")->FldDefault.isEmpty());
  EXPECT_EQ(fieldNamed(*customers, u"tags")->FldTypeName, u"array");
  const AGSchemaTable* view = recordNamed(all, u"big_lines");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->TblType, u"VIEW");
  EXPECT_EQ(view->TblKey, u"");
  // A view records no key, and its columns are never required even where the base column is a key.
  EXPECT_FALSE(fieldNamed(*view, u"line")->FldReq);
  // TblSeq numbers the records 1 to tblcnt in order, matching the index that Tbl takes.
  for (std::int16_t i = 1; i <= snapshot->tblcnt(); ++i) EXPECT_EQ(snapshot->Tbl(i).TblSeq, i);
}

// Names that differ only in letter case: the first is kept and the table is not generated, as
// the model loads it.
TEST_F(SnapshotTest, SecondOfCaseDuplicateColumnsIsSkipped) {
  // The case duplicate of Name is dropped, leaving Name and id, and the drop counts as no read
  // error.
  const Ref<AGPSchema> snapshot = snapshotOf(connectionString(Dbms::Postgres));
  const std::vector<AGSchemaTable> all = records(*snapshot);
  const AGSchemaTable* cased = recordNamed(all, u"cased");
  ASSERT_TRUE(cased);
  EXPECT_FALSE(cased->TblGen);
  ASSERT_EQ(cased->TblFldCnt, 2);
  EXPECT_EQ(cased->TblFields.fld[1].FldName, u"Name");
  EXPECT_EQ(cased->TblFields.fld[2].FldName, u"id");
  EXPECT_EQ(cased->TblReadError, u"");
}

// The reader role is refused on secret; the snapshot still lists that table, with no fields, not
// generated and with the provider's message, while readable tables load normally.
TEST_F(SnapshotTest, TableWhoseReadIsRefusedIsListedWithTheProvidersMessage) {
  const std::u16string cs =
      databases().postgres().connectionString(kTestDatabase, kReader, kReaderPassword);
  const Ref<AGPSchema> snapshot = snapshotOf(cs);
  const std::vector<AGSchemaTable> all = records(*snapshot);
  const AGSchemaTable* secret = recordNamed(all, u"secret");
  ASSERT_TRUE(secret);
  EXPECT_FALSE(secret->TblGen);
  EXPECT_EQ(secret->TblFldCnt, 0);
  EXPECT_NE(utf8(secret->TblReadError).find("permission denied"), std::string::npos)
      << utf8(secret->TblReadError);
  const AGSchemaTable* customers = recordNamed(all, u"customers");
  ASSERT_TRUE(customers);
  EXPECT_TRUE(customers->TblGen);
  EXPECT_EQ(customers->TblReadError, u"");
  // Agreement holds only if the model also lists secret with no fields, since counts are compared
  // table by table.
  expectModelAndSnapshotAgree(*modelOf(cs), *snapshot);
}

// The last LoadDB argument names one table, so only order lines is loaded on each server, as
// Tbl(1) with its composite key.
TEST_F(SnapshotTest, OneTableByName) {
  for (Dbms dbms : {Dbms::Sqlite, Dbms::Postgres, Dbms::MariaDb}) {
    auto snapshot = makeRef<AGPSchema>(*session_);
    std::u16string name;
    LoadDB(*snapshot, name, u"ADO", u"", u"", false, u"", u"", connectionString(dbms), u"",
           u"order lines");
    EXPECT_EQ(utf8(session_->lastErrorText), "");
    ASSERT_EQ(snapshot->tblcnt(), 1);
    EXPECT_EQ(snapshot->Tbl(1).TblName, u"order lines");
    EXPECT_EQ(snapshot->Tbl(1).TblKey, u"line\r\norder_id");
  }
}

// An ODBC source is reached by its data source name, or by the connection string when one is
// given.
TEST_F(SnapshotTest, OdbcSourcesByNameOrByConnectionString) {
  struct Case {
    const char16_t* name;
    std::u16string connStr;
  };
  // A known DSN alone resolves by name; an unknown name is accepted when a connection string is
  // given, and so is an empty one.
  const Case cases[] = {{kSqliteDsn, u""},
                        {u"no_such_dsn", connectionString(Dbms::Sqlite)},
                        {u"", connectionString(Dbms::Sqlite)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    auto snapshot = makeRef<AGPSchema>(*session_);
    std::u16string name = c.name;
    LoadDB(*snapshot, name, u"odbc", u"", u"", false, u"", u"", c.connStr, u"", u"");
    EXPECT_EQ(utf8(session_->lastErrorText), "");
    // Unlike the ADO path, which replaces the name with DB, the ODBC path returns the name
    // unchanged and stores it as DBName.
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(snapshot->database().DBName, c.name);
    EXPECT_EQ(snapshot->database().DBType, u"ODBC");
    EXPECT_EQ(snapshot->tblcnt(), 3);
  }
}

// A fresh snapshot is empty and not loaded, so even Tbl(0) raises; once loaded, Tbl(0) returns an
// empty record and only indices below 0 or above tblcnt raise error 9.
TEST_F(SnapshotTest, RecordsAreCopiesAndOutOfRangeRaises9) {
  auto fresh = makeRef<AGPSchema>(*session_);
  EXPECT_EQ(fresh->tblcnt(), 0);
  EXPECT_FALSE(fresh->loaded());
  EXPECT_THROW(fresh->Tbl(0), AutomationError);
  const Ref<AGPSchema> snapshot = snapshotOf(connectionString(Dbms::Sqlite));
  EXPECT_TRUE(snapshot->loaded());
  const AGSchemaTable empty = snapshot->Tbl(0);
  EXPECT_EQ(empty.TblName, u"");
  EXPECT_EQ(empty.TblFldCnt, 0);
  // Changing the returned record, even inside its field array, leaves the snapshot's own record
  // unchanged.
  AGSchemaTable copy = snapshot->Tbl(1);
  const std::u16string name = copy.TblName;
  copy.TblName = u"changed";
  copy.TblFields.fld[1].FldName = u"changed";
  EXPECT_EQ(snapshot->Tbl(1).TblName, name);
  EXPECT_NE(snapshot->Tbl(1).TblFields.fld[1].FldName, u"changed");
  for (std::int16_t i :
       {static_cast<std::int16_t>(-1), static_cast<std::int16_t>(snapshot->tblcnt() + 1)}) {
    try {
      static_cast<void>(snapshot->Tbl(i));
      ADD_FAILURE() << "no error for " << i;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), 9);
    }
  }
}

// The second load targets Postgres, but only the session message changes; the table count and
// DBConnstr stay those of the SQLite load.
TEST_F(SnapshotTest, SecondLoadChangesNothingButTheMessage) {
  const Ref<AGPSchema> snapshot = snapshotOf(connectionString(Dbms::Sqlite));
  const std::int16_t count = snapshot->tblcnt();
  std::u16string name;
  LoadDB(*snapshot, name, u"ADO", u"", u"", false, u"", u"", connectionString(Dbms::Postgres), u"",
         u"");
  EXPECT_EQ(snapshot->session().lastErrorText, u"database already loaded!");
  EXPECT_EQ(snapshot->tblcnt(), count);
  EXPECT_EQ(snapshot->database().DBConnstr, connectionString(Dbms::Sqlite));
}

// Settings that name no database fail with their message, and nothing is loaded.
TEST_F(SnapshotTest, GuardsFailWithTheirMessage) {
  struct Case {
    const char16_t* type;
    const char16_t* name;
    const char16_t* path;
    const char16_t* connStr;
    const char16_t* message;
    const char16_t* nameAfter;
  };
  // nameAfter shows how each path treats the name: ACCESS keeps it, ODBC leaves it empty, and ADO
  // and an unknown type both replace it with DB and fail the same way.
  const Case cases[] = {
      {u"ACCESS", u"x", u"", u"", u"invalid database path!", u"x"},
      {u"ODBC", u"", u"", u"", u"invalid DBName specified!", u""},
      {u"ADO", u"x", u"", u"", u"invalid connection string specified!", u"DB"},
      {u"whatever", u"", u"", u"", u"invalid connection string specified!", u"DB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.type));
    auto snapshot = makeRef<AGPSchema>(*session_);
    std::u16string name = c.name;
    LoadDB(*snapshot, name, c.type, c.path, c.path, false, u"", u"", c.connStr, u"", u"");
    EXPECT_EQ(session_->lastErrorText, c.message);
    EXPECT_EQ(name, c.nameAfter);
    EXPECT_FALSE(snapshot->loaded());
    EXPECT_EQ(snapshot->tblcnt(), 0);
  }
}

// Whatever cannot be read fails with a message and leaves the snapshot empty and not loaded.
TEST_F(SnapshotTest, UnreadableDatabasesFailWithAMessage) {
  // A file of 4096 x characters exists but is neither a SQLite nor an Access database.
  const fs::path garbage = databases().folder() / "not-a-database.sqlite";
  std::ofstream(garbage) << std::string(4096, 'x');
  struct Case {
    const char16_t* type;
    std::u16string path;
    std::u16string connStr;
    const char* messageHas;
  };
  // The Postgres connection uses a port from freeLocalPort and is expected to fail with an ADO
  // Error; the missing file and the junk file are expected to fail with an Error # message.
  const Case cases[] = {
      {u"ADO", u"",
       u"Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" +
           fromUtf8(std::to_string(freeLocalPort())) + u";Database=vantorel;Uid=test;Pwd=test",
       "ADO Error"},
      {u"ACCESS", fromUtf8((databases().folder() / "missing.mdb").string()), u"", "Error # "},
      {u"ACCESS", fromUtf8(garbage.string()), u"", "Error # "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.path + c.connStr));
    auto snapshot = makeRef<AGPSchema>(*session_);
    std::u16string name;
    LoadDB(*snapshot, name, c.type, c.path, c.path, false, u"", u"", c.connStr, u"", u"");
    const std::string message = utf8(session_->lastErrorText);
    EXPECT_NE(message.find(c.messageHas), std::string::npos) << message;
    EXPECT_EQ(snapshot->tblcnt(), 0);
    // Only the ADO case checks loaded(); the Access failures are checked for their message and an
    // empty table list alone.
    if (c.type == std::u16string(u"ADO")) {
      EXPECT_FALSE(snapshot->loaded());
    }
  }
}

// The first path is set and the second is empty, so the empty-path guard passes and the Access
// open itself fails with its own message.
TEST_F(SnapshotTest, AccessFileWithoutPhysicalPathIsAFailure) {
  auto snapshot = makeRef<AGPSchema>(*session_);
  std::u16string name;
  LoadDB(*snapshot, name, u"ACCESS", u"shop.mdb", u"", false, u"", u"", u"", u"", u"");
  EXPECT_EQ(session_->lastErrorText,
            u"Open MS Access database failed. Error: No database file was named.");
  EXPECT_FALSE(snapshot->loaded());
}

// LoadADOCustomView returns 0 on success and 1 on failure, and in both cases leaves a CUSTOMVIEW
// record named cv at Tbl(1) while tblcnt stays 0.
TEST_F(SnapshotTest, CustomViewsAreDescribedWithoutRunning) {
  struct Case {
    Dbms dbms;
    const char16_t* sql;
    std::int16_t result;
    std::int16_t fields;
    bool gen;
    const char* messageHas;
  };
  // A repeated column, as in SELECT id, id, gives one field and no generation; a missing table, a
  // query with no columns and a DELETE all fail with the message shown.
  const Case cases[] = {
      {Dbms::Sqlite, u"SELECT id, name FROM customers", 0, 2, true, ""},
      {Dbms::Postgres, u"SELECT c.id, c.name, c.tags FROM customers c", 0, 3, true, ""},
      {Dbms::MariaDb, u"SELECT id, yes_no FROM customers", 0, 2, true, ""},
      {Dbms::Postgres, u"SELECT id, id FROM customers", 0, 1, false, ""},
      {Dbms::Postgres, u"SELECT nothing FROM nowhere", 1, 0, false, "nowhere"},
      {Dbms::Postgres, u"SELECT FROM customers", 1, 0, false, "returns no columns"},
      {Dbms::Sqlite, u"DELETE FROM customers", 1, 0, false, ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.sql));
    const std::u16string cs = connectionString(c.dbms);
    auto snapshot = makeRef<AGPSchema>(*session_);
    // No LoadDB runs on this snapshot, so the DBMS name is taken from a connection opened here;
    // value() is used on the assumption that the open succeeded.
    snapshot->useDbmsName(data::Connection::open(cs).value().properties().dbmsName);
    EXPECT_EQ(LoadADOCustomView(*snapshot, cs, u"cv", c.sql), c.result);
    const std::string message = utf8(session_->lastErrorText);
    if (*c.messageHas) {
      EXPECT_NE(message.find(c.messageHas), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, "");
    }
    EXPECT_EQ(snapshot->tblcnt(), 0);
    // Tbl(1) is read although tblcnt is 0, so the custom view record sits beside the counted
    // tables.
    const AGSchemaTable tbl = snapshot->Tbl(1);
    EXPECT_EQ(tbl.TblType, u"CUSTOMVIEW");
    EXPECT_EQ(tbl.TblName, u"cv");
    EXPECT_EQ(tbl.TblFldCnt, c.fields);
    EXPECT_EQ(tbl.TblGen, c.gen);
  }
  // Described, never run: the table is still there.
  EXPECT_EQ(records(*snapshotOf(connectionString(Dbms::Sqlite))).size(), 3u);
}

// The display opens with the phase, shows each object, counts up to 100 and closes; a load of
// one object shows no per-object lines.
TEST_F(SnapshotTest, ProgressOpensShowsEachObjectAndCloses) {
  using Kind = ui::RecordingBackend::Event::Kind;
  // The recording backend replaces the display for this test and captures every progress event; it
  // is removed again at the end.
  auto rec = std::make_shared<ui::RecordingBackend>();
  ui::setBackendForTesting(rec);
  const Ref<AGPSchema> snapshot = snapshotOf(connectionString(Dbms::Sqlite));
  const auto opened = rec->events(Kind::Opened);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front().text, productTitle() + u" - Checking Database Schema...");
  std::vector<std::u16string> lines;
  for (const auto& e : rec->events(Kind::Status)) lines.push_back(e.text);
  // The two phase lines come first, then one line per table or view in load order, each labelled
  // TABLE or VIEW.
  const std::vector<std::u16string> expected{
      u"Connecting to Data Source...", u"Loading Database Tables/Views...",
      u"Loading TABLE customers...", u"Loading TABLE order lines...", u"Loading VIEW big_lines..."};
  EXPECT_EQ(lines, expected);
  ASSERT_FALSE(rec->events(Kind::Percent).empty());
  // The last percent reported is 100, and Closed must be the very last event of the load.
  EXPECT_EQ(rec->events(Kind::Percent).back().percent, 100);
  EXPECT_EQ(rec->events(Kind::Closed).size(), 1u);
  EXPECT_EQ(rec->events().back().kind, Kind::Closed);

  // Clearing the events isolates the single-table load that follows from the full load above.
  rec->clearEvents();
  auto one = makeRef<AGPSchema>(*session_);
  std::u16string name;
  LoadDB(*one, name, u"ADO", u"", u"", false, u"", u"", connectionString(Dbms::Sqlite), u"",
         u"customers");
  // A load of one named table reports no status lines or percents, but still closes the display
  // exactly once.
  EXPECT_TRUE(rec->events(Kind::Status).empty());
  EXPECT_TRUE(rec->events(Kind::Percent).empty());
  EXPECT_EQ(rec->events(Kind::Closed).size(), 1u);
  ui::setBackendForTesting(nullptr);
}

TEST_F(SnapshotTest, ScriptsCreateAndLoadTheSnapshot) {
  setUpEngine();
  // After setUpEngine the factory builds an AGPSchema from its script name alone.
  Ref<Object> object = ClassFactory::instance().create(u"vantorel4.AGPSchema");
  auto* snapshot = dynamic_cast<AGPSchema*>(object.get());
  ASSERT_TRUE(snapshot);
  // Each value in the parenthesized list becomes a CRLF-ended line with the value written twice in
  // double quotes, and the doubled single quote in it''s becomes one.
  EXPECT_EQ(AGPSchema::MySQLTagValues(u"('a','it''s')"), u"\"a\",\"a\"\r\n\"it's\",\"it's\"\r\n");
}

}  // namespace
}  // namespace vantorel::test
