/*
 * Tests AccessFile against fixture databases in the test-data access folder. It covers opening
 * each file format read-only, refusing unusable paths with a numbered failure and a silent stderr,
 * and reading tables, columns, indexes and stored queries by name. Every test except the refusal
 * test opens its file through openFixture, which calls value() on the Expected result without
 * checking it. A fixture that cannot be opened therefore surfaces there and not in a later
 * assertion. The catalogue accessors tableNames, queries and viewNames are used straight after
 * open, while readTable and readQuery fetch one object each.
 */
#include "platform/data/access_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/automation/automation_error.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data::access {
namespace {

// Every fixture path is formed under this folder, including the refusal cases' missing.mdb, the
// folder itself and LICENSE.txt.
const std::filesystem::path kFiles = std::filesystem::path(VANTOREL_TEST_DATA) / "access";

// value() is taken unchecked, so a test using this helper presumes the fixture opens; only the
// refusal test calls AccessFile::open itself to look at failures.
AccessFile openFixture(const char* name) {
  return AccessFile::open(kFiles / name).value();
}

// A linear search on exact name where the first match wins. A missing column throws
// std::runtime_error naming the column in UTF-8, which gtest reports as an uncaught exception in
// the running test.
const AccessColumn& columnNamed(const AccessTable& t, std::u16string_view name) {
  for (const AccessColumn& c : t.columns) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no column " + toUtf8(name));
}

// The access mode of this process's descriptor on the file, from /proc.
std::optional<int> openMode(const std::filesystem::path& file) {
  // canonical resolves relative parts and symlinks so the path can equal the absolute link targets
  // found under /proc/self/fd; it throws if the file does not exist.
  const auto target = std::filesystem::canonical(file);
  // Each entry is a symlink named by descriptor number; the iterator's own directory descriptor is
  // listed too but never points at the fixture.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // A descriptor that vanishes mid-scan makes read_symlink fail and return an empty path, which
    // never equals target, so the entry is skipped.
    if (std::filesystem::read_symlink(fd.path(), ec) != target) continue;
    std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
    // fdinfo is a list of "key: value" lines; reading whitespace-separated words finds the
    // "flags:" token, and the next word is the octal flag value.
    for (std::string key; info >> key;) {
      if (key == "flags:") {
        std::string octal;
        info >> octal;
        // Example: flags "0100000" is 32768 in base 8, and masking with O_ACCMODE keeps only the
        // access bits, giving 0, which equals O_RDONLY.
        return std::stoi(octal, nullptr, 8) & O_ACCMODE;
      }
    }
  }
  // No descriptor of this process points at the file, so the caller's comparison with O_RDONLY
  // fails rather than passing vacuously.
  return std::nullopt;
}

// One fixture per format generation. The list from tableNames must match exactly and in order;
// system tables such as MSysIMEXColumns are readable by readTable but absent from it.
TEST(AccessFile, OpensEachFormatReadOnlyWithDaoVersionAndUserTables) {
  struct Case {
    const char* file;
    std::u16string version;
    std::vector<std::u16string> tables;
  } cases[] = {
      {"queryTestV1997.mdb", u"3.0", {u"Table1", u"Table2", u"Table3"}},
      {"queryTestV2000.mdb", u"4.0", {u"Table1", u"Table2", u"Table3"}},
      {"complexDataTestV2007.accdb", u"12.0", {u"Table1"}},
      {"calcFieldTestV2010.accdb", u"12.0", {u"Table1"}},
      {"extDateTestV2019.accdb", u"12.0", {u"Table1"}},
  };
  for (const Case& c : cases) {
    // The file object stays in scope for the openMode check below, which can only see descriptors
    // this process still holds.
    AccessFile file = openFixture(c.file);
    EXPECT_EQ(file.version(), c.version) << c.file;
    EXPECT_EQ(file.tableNames(), c.tables) << c.file;
    EXPECT_EQ(openMode(kFiles / c.file), O_RDONLY) << c.file;
  }
}

// Each path is one AccessFile cannot use: empty, absent, a directory, or a file in another format.
// Each must fail with a fixed number and a message fragment, and write nothing to stderr.
TEST(AccessFile, RefusesWhatItCannotReadWithAClearMessageAndASilentStderr) {
  struct Case {
    std::filesystem::path path;
    std::int32_t number;
    std::u16string text;
  } cases[] = {
      {"", 3024, u"No database file was named."},
      {kFiles / "missing.mdb", 3024, u"Could not find file"},
      {kFiles, 3051, u"is a folder"},
      {kFiles / "LICENSE.txt", 3343, u"Unrecognized database format"},
  };
  for (const Case& c : cases) {
    // Capture starts before open and is always ended by GetCapturedStderr below, even on an
    // unexpected success, so no capture is still running when the next case starts one.
    testing::internal::CaptureStderr();
    const Expected<AccessFile> file = AccessFile::open(c.path);
    EXPECT_FALSE(file) << c.path << " opened";
    // failure() is only read when the Expected holds an error; an unexpected success is already
    // recorded by the EXPECT_FALSE above.
    if (!file) {
      EXPECT_EQ(file.failure().number, c.number) << c.path;
      // Only a fragment of the message is fixed, so the rest of the text may vary without failing
      // the case.
      EXPECT_NE(file.failure().text.find(c.text), std::u16string::npos)
          << toUtf8(file.failure().text);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.path;
  }
}

// Each case checks the stored jetType, the daoType derived from it, and the column's properties.
// For example, Popularity is stored as 16 and maps to kDaoDecimal with size 16, while DateExt,
// stored as 20, has no DAO code and gives kDaoUnknown with size 42.
TEST(AccessFile, ColumnsCarryDaoTypesSizesAndProperties) {
  struct Case {
    const char* file;
    std::u16string table;
    std::u16string column;
    std::int32_t jetType;
    std::int16_t daoType;
    std::int32_t size;
    bool autoIncrement;
    bool allowZeroLength;
    std::u16string defaultValue;
  } cases[] = {
      {"calcFieldTestV2010.accdb", u"Table1", u"ID", 4, kDaoLong, 4, true, false, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"FirstName", 10, kDaoText, 255, false, true, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"Popularity", 16, kDaoDecimal, 16, false, false,
       u"0"},
      {"queryTestV2000.mdb", u"Table1", u"col1", 10, kDaoText, 50, false, false, u""},
      {"queryTestV1997.mdb", u"Table1", u"col1", 10, kDaoText, 50, false, false, u""},
      {"complexDataTestV2007.accdb", u"Table1", u"memo-data", 12, kDaoMemo, 0, false, true, u""},
      {"complexDataTestV2007.accdb", u"Table1", u"multi-value-data", 18, kDaoUnknown, 4, false,
       false, u""},
      {"complexDataTestV2007.accdb", u"Table1", u"attach-data", 18, kDaoUnknown, 4, false, false,
       u""},
      {"extDateTestV2019.accdb", u"Table1", u"DateExt", 20, kDaoUnknown, 42, false, false, u""},
      {"extDateTestV2019.accdb", u"Table1", u"DateNormal", 8, 8, 8, false, false, u""},
      // Calculated columns take the type of their result, whatever the file stores them as.
      {"calcFieldTestV2010.accdb", u"Table1", u"IsRich", 3, 1, 1, false, false, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"AllNames", 10, kDaoMemo, 0, false, false, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"MonthlySalary", 7, 5, 8, false, false, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"WeeklySalary", 7, kDaoDecimal, 16, false, false,
       u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"FloatTest", 16, 6, 4, false, false, u""},
      {"calcFieldTestV2010.accdb", u"Table1", u"LastFirstLen", 4, kDaoLong, 4, false, false, u""},
  };
  for (const Case& c : cases) {
    AccessFile file = openFixture(c.file);
    // table is a named local because columnNamed returns a reference into table.columns; col must
    // not outlive it.
    const AccessTable table = file.readTable(c.table).value();
    const AccessColumn& col = columnNamed(table, c.column);
    const std::string where = std::string(c.file) + " " + toUtf8(c.column);
    EXPECT_EQ(col.jetType, c.jetType) << where;
    EXPECT_EQ(col.daoType, c.daoType) << where;
    EXPECT_EQ(col.size, c.size) << where;
    EXPECT_EQ(col.autoIncrement, c.autoIncrement) << where;
    // The autoIncrement flag and the kDaoAutoIncrField bit in attributes must agree, so both are
    // held to the same expected value.
    EXPECT_EQ((col.attributes & kDaoAutoIncrField) != 0, c.autoIncrement) << where;
    EXPECT_EQ(col.allowZeroLength, c.allowZeroLength) << where;
    EXPECT_EQ(col.defaultValue, c.defaultValue) << where;
    // None of these files sets Required or a Caption on any column.
    EXPECT_FALSE(col.required) << where;
    EXPECT_EQ(col.caption, std::nullopt) << where;
  }
  // popularity is copied, not bound by reference, because the AccessTable returned by readTable is
  // a temporary that dies at the end of this statement.
  const AccessColumn popularity = columnNamed(
      openFixture("calcFieldTestV2010.accdb").readTable(u"Table1").value(), u"Popularity");
  EXPECT_EQ(popularity.precision, 18);
  EXPECT_EQ(popularity.scale, 6);
}

// Each index is found by name and checked for its kind, uniqueness and key columns in key order. A
// table whose index list reads cleanly also has an empty indexNote.
TEST(AccessFile, IndexesGiveTheirKindAndKeyColumnsInOrder) {
  struct Case {
    const char* file;
    std::u16string table;
    std::u16string index;
    IndexKind kind;
    bool unique;
    std::vector<std::u16string> fields;
  } cases[] = {
      {"calcFieldTestV2010.accdb",
       u"MSysIMEXColumns",
       u"PrimaryKey",
       IndexKind::Primary,
       true,
       {u"SpecID", u"FieldName"}},
      {"calcFieldTestV2010.accdb",
       u"MSysIMEXColumns",
       u"Index1",
       IndexKind::Other,
       false,
       {u"SpecID", u"Start"}},
      {"complexDataTestV2007.accdb",
       u"Table1",
       u"multi-value-data_F4C67B0F60124C1989D5583C00CF76E2",
       IndexKind::Other,
       true,
       {u"multi-value-data"}},
      {"complexDataTestV2007.accdb", u"Table1", u"PrimaryKey", IndexKind::Primary, true, {u"id"}},
      {"testIndexPropertiesV2000.mdb",
       u"TableIgnoreNulls2_temp",
       u"DataIndex",
       IndexKind::Other,
       false,
       {u"data1", u"data2"}},
  };
  for (const Case& c : cases) {
    AccessFile file = openFixture(c.file);
    const AccessTable table = file.readTable(c.table).value();
    const AccessIndex* found = nullptr;
    // The scan does not stop at a match, so if two indexes shared a name the last one would be
    // checked.
    for (const AccessIndex& x : table.indexes) {
      if (x.name == c.index) found = &x;
    }
    // ASSERT ends this test on a missing index, because the checks below dereference found.
    ASSERT_NE(found, nullptr) << toUtf8(c.index);
    EXPECT_EQ(found->kind, c.kind) << toUtf8(c.index);
    EXPECT_EQ(found->unique, c.unique) << toUtf8(c.index);
    EXPECT_EQ(found->fields, c.fields) << toUtf8(c.index);
    EXPECT_EQ(table.indexNote, u"");
  }
}

// These three tables have index lists that cannot be read, yet readTable still succeeds and
// returns their columns. Indexes stay empty, indexNote names the table in quotes, and stderr stays
// silent.
TEST(AccessFile, AnIndexListLibmdbMisreadsLeavesTheTableKeylessWithANote) {
  AccessFile file = openFixture("testIndexPropertiesV2000.mdb");
  for (const char16_t* name : {u"TableIgnoreNulls2", u"TableUnique1_temp", u"TableUnique2_temp"}) {
    testing::internal::CaptureStderr();
    // All three tables are read through one AccessFile in turn, so the file-level messages checked
    // after the loop come from these reads.
    const AccessTable table = file.readTable(name).value();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(table.indexes.empty()) << toUtf8(name);
    EXPECT_NE(table.indexNote.find(u"'" + std::u16string(name) + u"' could not be read"),
              std::u16string::npos)
        << toUtf8(table.indexNote);
    EXPECT_FALSE(table.columns.empty());
  }
  // The file's messages() text names the last table read, TableUnique2_temp, after the loop.
  EXPECT_NE(file.messages().find(u"TableUnique2_temp"), std::u16string::npos);
}

// Both fixtures hold the same nine queries in the same order, so one table of expectations is
// indexed in step with queries(). Only UpdateQuery has parameters.
TEST(AccessFile, QueryKindsComeFromTheCatalogueAndOnlyPlainSelectsAreViews) {
  struct Case {
    std::u16string name;
    QueryKind kind;
    bool hasParameters;
  } cases[] = {
      {u"AppendQuery", QueryKind::Append, false},
      {u"CrosstabQuery", QueryKind::Crosstab, false},
      {u"DataDefinitionQuery", QueryKind::DataDefinition, false},
      {u"DeleteQuery", QueryKind::Delete, false},
      {u"MakeTableQuery", QueryKind::MakeTable, false},
      {u"PassthroughQuery", QueryKind::PassThrough, false},
      {u"SelectQuery", QueryKind::Select, false},
      {u"UnionQuery", QueryKind::Union, false},
      {u"UpdateQuery", QueryKind::Update, true},
  };
  for (const char* fixture : {"queryTestV1997.mdb", "queryTestV2000.mdb"}) {
    AccessFile file = openFixture(fixture);
    // ASSERT guards the indexed reads of queries() below against a shorter list.
    ASSERT_EQ(file.queries().size(), std::size(cases)) << fixture;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const QueryInfo& q = file.queries()[i];
      EXPECT_EQ(q.name, cases[i].name) << fixture;
      EXPECT_EQ(q.kind, cases[i].kind) << toUtf8(q.name);
      EXPECT_EQ(q.hasParameters, cases[i].hasParameters) << toUtf8(q.name);
    }
    // Of the nine queries, viewNames lists only the plain select without parameters.
    EXPECT_EQ(file.viewNames(), std::vector<std::u16string>{u"SelectQuery"}) << fixture;
  }
}

// readQuery rebuilds the SQL with CRLF between clauses and gives one join entry per equality in an
// ON clause. The second join's ON holds two equalities joined by AND, so Table3 to Table2 yields
// two Inner entries, on col1 and on col2.
TEST(AccessFile, QueriesAreRebuiltWithTheirJoinsColumnsAndSql) {
  AccessFile file = openFixture("queryTestV2000.mdb");
  const AccessQuery select = file.readQuery(u"SelectQuery").value();
  EXPECT_EQ(select.sql,
            u"SELECT DISTINCT Table1.*, Table2.col1, Table2.col2, Table3.col3\r\n"
            u"FROM (Table1 LEFT JOIN Table3 ON Table1.col1 = Table3.col1) INNER JOIN Table2 ON "
            u"(Table3.col1 = Table2.col1) AND (Table3.col1 = Table2.col2)\r\n"
            u"WHERE (((Table2.col2)=\"foo\" Or (Table2.col2) In (\"buzz\",\"bazz\")))\r\n"
            u"ORDER BY Table2.col1;");
  struct Join {
    std::u16string left, leftColumn, right, rightColumn;
    JoinType type;
  } joins[] = {
      {u"Table1", u"col1", u"Table3", u"col1", JoinType::Left},
      {u"Table3", u"col1", u"Table2", u"col1", JoinType::Inner},
      {u"Table3", u"col1", u"Table2", u"col2", JoinType::Inner},
  };
  // ASSERT guards the indexed reads of joins below.
  ASSERT_EQ(select.joins.size(), std::size(joins));
  for (std::size_t i = 0; i < std::size(joins); ++i) {
    EXPECT_EQ(select.joins[i].leftTable, joins[i].left);
    EXPECT_EQ(select.joins[i].leftColumn, joins[i].leftColumn);
    EXPECT_EQ(select.joins[i].rightTable, joins[i].right);
    EXPECT_EQ(select.joins[i].rightColumn, joins[i].rightColumn);
    EXPECT_EQ(select.joins[i].type, joins[i].type);
  }
  // Table1.* is spread out; names that repeat are qualified as DAO qualifies them.
  const std::vector<std::u16string> names = {u"Table1.col1", u"Table1.col2", u"Table1.col3",
                                             u"Table2.col1", u"Table2.col2", u"Table3.col3"};
  // Table1.* counts as three outputs, so six columns come from four select items; in this fixture
  // each is 50-character text.
  ASSERT_EQ(select.columns.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(select.columns[i].name, names[i]);
    EXPECT_EQ(select.columns[i].daoType, kDaoText);
    EXPECT_EQ(select.columns[i].size, 50);
  }
  // The last output, col3, names Table3 as its source table.
  EXPECT_EQ(select.columns[5].sourceTable, u"Table3");

  const AccessQuery inner = file.readQuery(u"AppendQuery").value();
  ASSERT_EQ(inner.joins.size(), 1u);
  EXPECT_EQ(inner.joins[0].type, JoinType::Inner);
  EXPECT_EQ(inner.joins[0].leftColumn, u"col1");
  EXPECT_EQ(inner.joins[0].rightTable, u"Table2");

  // Union and data-definition queries come back as their stored text, mixed-case keywords and line
  // breaks intact.
  EXPECT_EQ(file.readQuery(u"UnionQuery").value().sql,
            u"Select Table1.col1, Table1.col2\r\nwhere Table1.col1 = \"foo\"\r\nUNION\r\n"
            u"Select Table2.col1, Table2.col2\r\nUNION Select Table3.col1, Table3.col2\r\n"
            u"where Table3.col3 > \"blah\";");
  EXPECT_EQ(file.readQuery(u"DataDefinitionQuery").value().sql,
            u"CREATE TABLE Table5 (col1 CHAR, col2 CHAR);");
}

// An unknown name fails with the same number for a table and for a query. The message quotes the
// name and differs only in the word table or query.
TEST(AccessFile, UnknownNamesFailWithObjectNotFound) {
  AccessFile file = openFixture("queryTestV2000.mdb");
  const Expected<AccessTable> table = file.readTable(u"NoSuchTable");
  ASSERT_FALSE(table) << "read a table that is not there";
  EXPECT_EQ(table.failure().number, 3011);
  EXPECT_EQ(table.failure().text, u"Could not find table 'NoSuchTable'.");
  const Expected<AccessQuery> query = file.readQuery(u"NoSuchQuery");
  ASSERT_FALSE(query) << "read a query that is not there";
  EXPECT_EQ(query.failure().number, 3011);
  EXPECT_EQ(query.failure().text, u"Could not find query 'NoSuchQuery'.");
}

}  // namespace
}  // namespace vantorel::data::access
