#pragma once
// Failures of the data layer: a Failure whose text holds the provider's lines, one a diagnostic
// record ("SQLSTATE 28000, native error 1045: <message>"), joined by CR LF, and whose number is
// the one ADO gives the failure. The lines are the records: callers that decide on SQLSTATEs read
// them back from the text, and the number tells the kinds apart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/expected.hpp"
#include "platform/data/odbc_api.hpp"

namespace vantorel::data {

// The numbers ADO gives provider failures: any failure, and a refused login.
inline constexpr std::int32_t kProviderFailed = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kLoginRefused = static_cast<std::int32_t>(0x80040E4Du);
// ADO's number for a connection that can no longer be used: the connection is gone (SQLSTATE
// class 08 after it was open, or the driver says it is dead), so nothing more can be read
// through it and no later step may be taken as an answer.
inline constexpr std::int32_t kConnectionLost = static_cast<std::int32_t>(0x800A0E7Du);

struct DiagRecord {
  std::u16string sqlState;
  std::int32_t nativeError = 0;
  std::u16string message;

  // "SQLSTATE 28000, native error 1045: <message>"
  std::u16string line() const;
  friend bool operator==(const DiagRecord&, const DiagRecord&) = default;
};

enum class FailureKind {
  Other,
  // The server refused the user or password: the caller reports a login failure rather than
  // the provider's text.
  LoginRefused,
  ConnectionLost,
};

FailureKind classifyFailure(const std::vector<DiagRecord>& records);

// The failure of the records: their lines joined by CR LF, or the fallback text when there are
// none. connectionDead: the driver reported the connection dead after the failure.
Failure dataFailure(const std::vector<DiagRecord>& records, std::u16string_view fallback,
                    bool connectionDead = false);

// The failure of a connection that did not open: it was never lost, whatever the records say.
Failure connectFailure(const std::vector<DiagRecord>& records, std::u16string_view fallback);

// Every diagnostic record the handle holds, in the driver's order.
std::vector<DiagRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

Failure diagnosticsFailure(SQLSMALLINT handleType, SQLHANDLE handle, std::u16string_view fallback);

// The driver's word that the connection is gone; false when it cannot tell.
bool connectionDead(SQLHDBC dbc) noexcept;

// The records a data failure's text holds, read back; none for a failure of no records.
std::vector<DiagRecord> recordsOf(const Failure& failure);
bool hasSqlState(const Failure& failure, std::u16string_view state);

inline bool isLoginRefused(const Failure& failure) noexcept {
  return failure.number == kLoginRefused;
}
inline bool isConnectionLost(const Failure& failure) noexcept {
  return failure.number == kConnectionLost;
}
// True when the server refused the statement for want of a privilege (SQLSTATE 42501, MariaDB's
// native error 1142): the object may well exist.
bool isAccessDenied(const Failure& failure);

// The handle's diagnostics unless the call succeeded (SQL_NO_DATA counts as success).
inline Expected<> check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
                        std::u16string_view fallback) {
  if (!succeeded(rc) && rc != SQL_NO_DATA) return diagnosticsFailure(handleType, handle, fallback);
  return {};
}

}  // namespace vantorel::data
