#include "platform/data/data_error.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data {

std::u16string DiagRecord::line() const {
  return u"SQLSTATE " + sqlState + u", native error " + toU16(nativeError) + u": " + message;
}

namespace {

constexpr std::int32_t kMySqlAccessDenied = 1045;
constexpr std::int32_t kMySqlTableAccessDenied = 1142;
// MariaDB's client errors for a link that broke: the server has gone away, the connection was
// lost during a query, and lost while reading its answer. Its driver reports them as HY000.
constexpr std::int32_t kMySqlLinkErrors[] = {2006, 2013, 2055};

bool refusesLogin(const DiagRecord& r) {
  // 28xxx: invalid authorisation; MariaDB's refusal is native error 1045; psqlODBC reports the
  // server's refusal, or a password it was not given, as a failed connection.
  if (startsWith(r.sqlState, u"28") || r.nativeError == kMySqlAccessDenied) return true;
  return r.sqlState == u"08001" && (containsNoCase(r.message, u"authentication") ||
                                    containsNoCase(r.message, u"fe_sendauth"));
}

}  // namespace

FailureKind classifyFailure(const std::vector<DiagRecord>& records) {
  if (std::any_of(records.begin(), records.end(), refusesLogin)) return FailureKind::LoginRefused;
  const bool lost = std::any_of(records.begin(), records.end(), [](const DiagRecord& r) {
    return startsWith(r.sqlState, u"08") ||
           (r.sqlState == u"HY000" &&
            std::find(std::begin(kMySqlLinkErrors), std::end(kMySqlLinkErrors), r.nativeError) !=
                std::end(kMySqlLinkErrors));
  });
  return lost ? FailureKind::ConnectionLost : FailureKind::Other;
}

namespace {

std::u16string describe(const std::vector<DiagRecord>& records, std::u16string_view fallback) {
  if (records.empty()) return std::u16string(fallback);
  std::u16string text;
  for (const DiagRecord& r : records) {
    if (!text.empty()) text += u"\r\n";
    text += r.line();
  }
  return text;
}

constexpr std::u16string_view kLineStart = u"SQLSTATE ";
constexpr std::u16string_view kNative = u", native error ";

// The record of one line as DiagRecord::line() wrote it; nullopt for other text.
std::optional<DiagRecord> parseLine(std::u16string_view line) {
  if (!startsWith(line, kLineStart) || line.size() < kLineStart.size() + 5) return std::nullopt;
  DiagRecord r;
  r.sqlState = std::u16string(line.substr(kLineStart.size(), 5));
  std::u16string_view rest = line.substr(kLineStart.size() + 5);
  if (!startsWith(rest, kNative)) return std::nullopt;
  rest.remove_prefix(kNative.size());
  const std::size_t colon = rest.find(u": ");
  if (colon == std::u16string_view::npos) return std::nullopt;
  const std::string digits = toUtf8(rest.substr(0, colon));
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), r.nativeError);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  r.message = std::u16string(rest.substr(colon + 2));
  return r;
}

}  // namespace

Failure dataFailure(const std::vector<DiagRecord>& records, std::u16string_view fallback,
                    bool connectionDead) {
  FailureKind kind = classifyFailure(records);
  if (connectionDead && kind == FailureKind::Other) kind = FailureKind::ConnectionLost;
  const std::int32_t number = kind == FailureKind::LoginRefused     ? kLoginRefused
                              : kind == FailureKind::ConnectionLost ? kConnectionLost
                                                                    : kProviderFailed;
  return Failure{describe(records, fallback), number};
}

Failure connectFailure(const std::vector<DiagRecord>& records, std::u16string_view fallback) {
  const bool refused = classifyFailure(records) == FailureKind::LoginRefused;
  return Failure{describe(records, fallback), refused ? kLoginRefused : kProviderFailed};
}

std::vector<DiagRecord> recordsOf(const Failure& failure) {
  std::vector<DiagRecord> records;
  // A message may hold line breaks itself: a record begins only where a line begins with one.
  std::u16string_view text = failure.text;
  while (!text.empty()) {
    std::size_t end = text.find(u"\r\n");
    while (end != std::u16string_view::npos && !startsWith(text.substr(end + 2), kLineStart)) {
      end = text.find(u"\r\n", end + 2);
    }
    std::optional<DiagRecord> record = parseLine(text.substr(0, end));
    if (!record) return {};
    records.push_back(std::move(*record));
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 2);
  }
  return records;
}

bool hasSqlState(const Failure& failure, std::u16string_view state) {
  const std::vector<DiagRecord> records = recordsOf(failure);
  return std::any_of(records.begin(), records.end(),
                     [state](const DiagRecord& r) { return r.sqlState == state; });
}

bool isAccessDenied(const Failure& failure) {
  const std::vector<DiagRecord> records = recordsOf(failure);
  return std::any_of(records.begin(), records.end(), [](const DiagRecord& r) {
    return r.sqlState == u"42501" || r.nativeError == kMySqlTableAccessDenied;
  });
}

std::vector<DiagRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  // Room for any message a server sends; the largest buffer the call's length can name.
  constexpr std::size_t kLargest = 32766;
  std::vector<DiagRecord> records;
  if (handle == SQL_NULL_HANDLE) return records;
  for (SQLSMALLINT i = 1;; ++i) {
    std::array<SQLWCHAR, 6> state{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::u16string message(1024, u'\0');
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state.data(), &native, sqlText(message),
                                  static_cast<SQLSMALLINT>(message.size()), &length);
    // Cut short to fit (01004): read again into the largest buffer, since the length a driver
    // gives cannot be trusted (below).
    if (rc == SQL_SUCCESS_WITH_INFO) {
      message.assign(kLargest + 1, u'\0');
      rc = SQLGetDiagRecW(handleType, handle, i, state.data(), &native, sqlText(message),
                          static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!succeeded(rc)) break;
    // A message holds no NUL, so its terminator ends it. The length is no guide: the driver
    // manager gives the bytes of a message it converted from UTF-8, and MariaDB's driver counts
    // a message holding "Ø" and its like short, as it does values (see wideTextLength).
    message.resize(std::min(message.find(u'\0'), message.size() - 1));
    records.push_back({fromSqlText(state.data(), 5), native, std::move(message)});
  }
  return records;
}

Failure diagnosticsFailure(SQLSMALLINT handleType, SQLHANDLE handle, std::u16string_view fallback) {
  return dataFailure(readDiagnostics(handleType, handle), fallback);
}

bool connectionDead(SQLHDBC dbc) noexcept {
  SQLUINTEGER dead = SQL_CD_FALSE;
  const SQLRETURN rc = SQLGetConnectAttrW(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  return succeeded(rc) && dead == SQL_CD_TRUE;
}

}  // namespace vantorel::data
