/*
 * Tests the translation from ODBC column descriptions and diagnostics into ADO-style types,
 * attribute bits and classified failures. dataFailure folds DiagRecord lists of state, native
 * number and message into a Failure. The other helpers judge a failure either from such records
 * directly or from the Failure it produced, reading its records back out of its text. Each test is
 * table-driven and prints the input next to any mismatch.
 */
#include <gtest/gtest.h>

#include "platform/data/ado_types.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/query_metadata.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data {
namespace {

// The unsigned flag changes only integer types; SQL_WVARCHAR and SQL_DOUBLE ignore it. Both
// decimal codes become Numeric with fixed size 19, and a type without its own entry, such as
// SQL_INTERVAL_DAY, falls back to VarWChar with no fixed size.
TEST(AdoTypes, SqlTypesTranslateToTheAdoCodes) {
  struct Case {
    SQLSMALLINT sqlType;
    bool isUnsigned;
    AdoType type;
    std::int32_t fixedSize;
  } cases[] = {
      {SQL_CHAR, false, AdoType::Char, 0},
      {SQL_VARCHAR, false, AdoType::VarChar, 0},
      {SQL_LONGVARCHAR, false, AdoType::LongVarChar, 0},
      {SQL_WCHAR, false, AdoType::WChar, 0},
      {SQL_WVARCHAR, true, AdoType::VarWChar, 0},
      {SQL_WLONGVARCHAR, false, AdoType::LongVarWChar, 0},
      {SQL_DECIMAL, false, AdoType::Numeric, 19},
      {SQL_NUMERIC, false, AdoType::Numeric, 19},
      {SQL_BIT, false, AdoType::Boolean, 2},
      {SQL_TINYINT, false, AdoType::TinyInt, 1},
      {SQL_TINYINT, true, AdoType::UnsignedTinyInt, 1},
      {SQL_SMALLINT, false, AdoType::SmallInt, 2},
      {SQL_SMALLINT, true, AdoType::UnsignedSmallInt, 2},
      {SQL_INTEGER, false, AdoType::Integer, 4},
      {SQL_INTEGER, true, AdoType::UnsignedInt, 4},
      {SQL_BIGINT, false, AdoType::BigInt, 8},
      {SQL_BIGINT, true, AdoType::UnsignedBigInt, 8},
      {SQL_REAL, false, AdoType::Single, 4},
      {SQL_FLOAT, false, AdoType::Double, 8},
      {SQL_DOUBLE, true, AdoType::Double, 8},
      {SQL_BINARY, false, AdoType::Binary, 0},
      {SQL_VARBINARY, false, AdoType::VarBinary, 0},
      {SQL_LONGVARBINARY, false, AdoType::LongVarBinary, 0},
      {SQL_TYPE_DATE, false, AdoType::DBDate, 6},
      {SQL_TYPE_TIME, false, AdoType::DBTime, 6},
      {SQL_TYPE_TIMESTAMP, false, AdoType::DBTimeStamp, 16},
      {SQL_GUID, false, AdoType::Guid, 16},
      {SQL_INTERVAL_DAY, false, AdoType::VarWChar, 0},
  };
  for (const Case& c : cases) {
    const AdoTypeInfo info = adoTypeOf(c.sqlType, c.isUnsigned);
    EXPECT_EQ(info.type, c.type) << c.sqlType;
    EXPECT_EQ(info.fixedSize, c.fixedSize) << c.sqlType;
  }
}

// The bits combine independently. Fixed-length types set kAdFldFixed, long types kAdFldLong and
// kAdFldMayDefer. Nullable sets IsNullable and MayBeNull, unknown nullability only MayBeNull.
// Write access sets Updatable, unknown access UnknownUpdatable, and read-only sets neither.
TEST(AdoTypes, AttributesFollowNullabilityUpdatabilityAndLength) {
  struct Case {
    SQLLEN nullable;
    SQLLEN updatable;
    SQLSMALLINT sqlType;
    std::int32_t bits;
  } cases[] = {
      {SQL_NO_NULLS, SQL_ATTR_WRITE, SQL_INTEGER, kAdFldFixed | kAdFldUpdatable},
      {SQL_NULLABLE, SQL_ATTR_READONLY, SQL_WVARCHAR, kAdFldIsNullable | kAdFldMayBeNull},
      {SQL_NULLABLE_UNKNOWN, SQL_ATTR_READWRITE_UNKNOWN, SQL_WCHAR,
       kAdFldFixed | kAdFldMayBeNull | kAdFldUnknownUpdatable},
      {SQL_NO_NULLS, SQL_ATTR_WRITE, SQL_WLONGVARCHAR,
       kAdFldLong | kAdFldMayDefer | kAdFldUpdatable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adoAttributes(adoTypeOf(c.sqlType, false), c.nullable, c.updatable), c.bits)
        << c.sqlType;
  }
}

// Leading spaces, comments and opening parentheses are skipped, and then SELECT or WITH must stand
// as a whole word in any case. SELECTED fails on the word boundary, and a SELECT inside a comment
// does not count.
TEST(AdoTypes, OnlySelectAndWithTextsAreQueries) {
  struct Case {
    std::u16string sql;
    bool query;
  } cases[] = {
      {u"SELECT 1", true},
      {u"  select * from t", true},
      {u"(SELECT a FROM t) UNION (SELECT b FROM u)", true},
      {u"-- note\n/* more */ WITH x AS (SELECT 1) SELECT * FROM x", true},
      {u"SELECTED", false},
      {u"DELETE FROM t", false},
      {u"/* SELECT */ DROP TABLE t", false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isQueryText(c.sql), c.query) << toUtf8(c.sql);
}

// State 28000 alone marks a refused login. HY000 and 08001 depend on the message or native number,
// and those same native numbers under another state, such as 42000, count as Other.
TEST(AdoTypes, RefusedLoginsAreClassifiedBySqlState) {
  struct Case {
    std::u16string state;
    std::u16string message;
    FailureKind kind;
    // Cases that leave native unset carry 1.
    std::int32_t native = 1;
  } cases[] = {
      {u"28000", u"Access denied for user", FailureKind::LoginRefused},
      {u"HY000", u"Access denied for user", FailureKind::LoginRefused, 1045},
      {u"08001", u"FATAL: password authentication failed for user", FailureKind::LoginRefused},
      {u"08001", u"fe_sendauth: no password supplied", FailureKind::LoginRefused},
      {u"08001", u"could not connect to server", FailureKind::ConnectionLost},
      {u"08S01", u"Lost connection to server during query", FailureKind::ConnectionLost},
      // MariaDB's client errors for a broken link, which its driver reports as HY000.
      {u"HY000", u"MySQL server has gone away", FailureKind::ConnectionLost, 2006},
      {u"HY000", u"Lost connection to server during query", FailureKind::ConnectionLost, 2013},
      {u"HY000", u"Lost connection to server at 'reading initial communication packet'",
       FailureKind::ConnectionLost, 2055},
      // The same numbers under another state are another driver's own.
      {u"42000", u"syntax error", FailureKind::Other, 2013},
      // An unknown data source is no refused login: the provider's lines say what is wrong.
      {u"IM002", u"Data source name not found", FailureKind::Other},
      {u"42S02", u"Table doesn't exist", FailureKind::Other},
      {u"42000", u"SELECT command denied to user", FailureKind::Other, 1142},
  };
  for (const Case& c : cases) {
    // The inner braces build one DiagRecord from state, native number and message, and the outer
    // braces a one-record list.
    EXPECT_EQ(classifyFailure({{c.state, c.native, c.message}}), c.kind) << toUtf8(c.message);
  }
  // A server that ended the session in its own words: the driver's view decides.
  EXPECT_TRUE(
      isConnectionLost(dataFailure({{u"57P01", 35, u"terminating connection"}}, u"", true)));
  EXPECT_FALSE(isConnectionLost(dataFailure({{u"57P01", 35, u"terminating connection"}}, u"")));
  EXPECT_TRUE(isLoginRefused(dataFailure({{u"28000", 1045, u"denied"}}, u"", true)));
  // The lost connection's own number; any other failure keeps the provider's.
  EXPECT_EQ(dataFailure({{u"08S01", 2013, u"Lost connection"}}, u"").number, kConnectionLost);
  EXPECT_EQ(dataFailure({{u"42S02", 1146, u"Table doesn't exist"}}, u"").number, kProviderFailed);
  // The 28000 record makes this a refused login. The text joins every record as "SQLSTATE s,
  // native error n: message" lines separated by CRLF, and the second argument is used only when
  // the list is empty.
  const Failure error =
      dataFailure({{u"28000", 1045, u"Access denied"}, {u"01000", 0, u"note"}}, u"unused");
  EXPECT_EQ(error.number, kLoginRefused);
  EXPECT_EQ(error.text,
            u"SQLSTATE 28000, native error 1045: Access denied\r\nSQLSTATE 01000, native error "
            u"0: note");
  EXPECT_EQ(dataFailure({}, u"fallback").text, u"fallback");
  EXPECT_EQ(dataFailure({}, u"fallback").number, kProviderFailed);
}

// recordsOf must recover the exact records from the failure's text: a message spanning lines with
// its own colon, a negative native number and an empty message all survive the round trip.
TEST(AdoTypes, TheRecordsAreReadBackFromTheFailuresText) {
  const std::vector<DiagRecord> records = {
      {u"42000", 1142, u"SELECT command denied to user 'u'@'h' for table 't'"},
      // A message of several lines stays one record.
      {u"01000", 0, u"first line\r\nsecond line: with a colon"},
      {u"42501", -7, u""},
  };
  const Failure failure = dataFailure(records, u"unused");
  EXPECT_EQ(recordsOf(failure), records);
  EXPECT_TRUE(hasSqlState(failure, u"01000"));
  EXPECT_FALSE(hasSqlState(failure, u"08S01"));
  EXPECT_TRUE(isAccessDenied(failure));
  EXPECT_TRUE(isAccessDenied(dataFailure({{u"42501", 7, u"permission denied"}}, u"")));
  EXPECT_FALSE(isAccessDenied(dataFailure({{u"42S02", 1146, u"no table"}}, u"")));
  // A text that holds no record's line: no records, however it begins.
  EXPECT_TRUE(recordsOf(Failure{u"fallback"}).empty());
  EXPECT_TRUE(recordsOf(Failure{u"SQLSTATE of mind"}).empty());
  EXPECT_FALSE(isAccessDenied(Failure{u"SQLSTATE 42501 lost its form", kProviderFailed}));
}

}  // namespace
}  // namespace vantorel::data
