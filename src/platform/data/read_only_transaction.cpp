#include "platform/data/read_only_transaction.hpp"

#include <utility>

#include "platform/data/query.hpp"
#include "platform/data/statement.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::data {

namespace {

void setAccessMode(const Connection& connection, SQLULEN mode) noexcept {
  if (connection.isLost()) return;
  const ConnectionLink::Call call(*connection.link());
  // Drivers that do not enforce the mode accept or refuse it; the statements below enforce it.
  SQLSetConnectAttrW(connection.handle(), SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(mode),
                     SQL_IS_UINTEGER);
}

Expected<bool> sqliteQueryOnly(Connection& connection) {
  const Expected<QueryResult> r = runQuery(connection, u"PRAGMA query_only");
  if (!r) return r.failure();
  return !r->rows.empty() && !r->rows.front().empty() && textOf(r->rows.front().front()) == u"1";
}

}  // namespace

Expected<ReadOnlyTransaction> ReadOnlyTransaction::begin(Connection& connection) {
  ReadOnlyTransaction transaction(connection);
  // A failed start is ended by the transaction's end, as every other path is.
  if (Expected<> started = transaction.start(); !started) return std::move(started).failure();
  return transaction;
}

ReadOnlyTransaction::ReadOnlyTransaction(ReadOnlyTransaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      sqlite_(other.sqlite_),
      sqliteWasQueryOnly_(other.sqliteWasQueryOnly_) {}

Expected<> ReadOnlyTransaction::start() {
  Connection& connection = *connection_;
  const std::u16string& dbms = connection.properties().dbmsName;
  sqlite_ = containsNoCase(dbms, u"SQLite");
  setAccessMode(connection, SQL_MODE_READ_ONLY);
  // SQLite has no read-only transaction; the connection itself refuses writes instead.
  if (sqlite_) {
    const Expected<bool> wasQueryOnly = sqliteQueryOnly(connection);
    if (!wasQueryOnly) return wasQueryOnly.failure();
    sqliteWasQueryOnly_ = *wasQueryOnly;
    if (Expected<> set = execute(connection, u"PRAGMA query_only = 1"); !set) return set;
  }
  if (Expected<> manual = connection.setAutoCommit(false); !manual) return manual;
  if (containsNoCase(dbms, u"PostgreSQL")) return execute(connection, u"SET TRANSACTION READ ONLY");
  if (connection.isMySqlKind()) return execute(connection, u"START TRANSACTION READ ONLY");
  return {};
}

ReadOnlyTransaction::~ReadOnlyTransaction() {
  if (connection_) end();
}

void ReadOnlyTransaction::end() noexcept {
  // Over a lost link nothing can be ended: the server ends the transaction with the session.
  if (connection_->isLost()) return;
  // Cleanup must not fail; a failed rollback leaves nothing worth reporting here.
  static_cast<void>(connection_->rollback());
  static_cast<void>(connection_->setAutoCommit(true));
  // A failure leaves the connection read-only: safe, and nothing to tell the caller of a cleanup.
  if (sqlite_ && !sqliteWasQueryOnly_) {
    static_cast<void>(execute(*connection_, u"PRAGMA query_only = 0"));
  }
  setAccessMode(*connection_, SQL_MODE_READ_WRITE);
}

}  // namespace vantorel::data
