/*
 * Allocates and frees ODBC handles for OdbcHandle. allocate turns a driver manager's refusal into
 * a failure. reset closes a statement's cursor before freeing it, and freeOnly frees without that
 * close.
 */
#include "platform/data/odbc_handle.hpp"

#include "platform/data/data_error.hpp"

namespace vantorel::data {

Expected<OdbcHandle> OdbcHandle::allocate(SQLSMALLINT type, SQLHANDLE parent) {
  OdbcHandle handle;
  handle.type_ = type;
  if (succeeded(SQLAllocHandle(type, parent, &handle.handle_))) return handle;
  handle.handle_ = SQL_NULL_HANDLE;
  if (parent != SQL_NULL_HANDLE) {
    // The refusal is explained only by the parent's diagnostics; the parent of a connection handle
    // is read as an environment, and the parent of anything else as a connection.
    const SQLSMALLINT parentType = type == SQL_HANDLE_DBC ? SQL_HANDLE_ENV : SQL_HANDLE_DBC;
    return diagnosticsFailure(parentType, parent, u"cannot allocate an ODBC handle");
  }
  return dataFailure({}, u"cannot allocate an ODBC environment");
}

void OdbcHandle::reset() noexcept {
  if (handle_ == SQL_NULL_HANDLE) return;
  if (type_ == SQL_HANDLE_STMT) SQLFreeStmt(handle_, SQL_CLOSE);
  SQLFreeHandle(type_, handle_);
  handle_ = SQL_NULL_HANDLE;
}

void OdbcHandle::freeOnly() noexcept {
  if (handle_ == SQL_NULL_HANDLE) return;
  SQLFreeHandle(type_, handle_);
  handle_ = SQL_NULL_HANDLE;
}

}  // namespace vantorel::data
