#include "platform/data/connection.hpp"

#include <locale.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "platform/data/data_error.hpp"
#include "platform/data/sqlite_file.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::data {

namespace {

// unixODBC converts the wide calls of a driver without a wide API (SQLite's) into the character
// set of the calling thread's locale, fixed when the connection handle is made. Under the "C"
// locale every non-ASCII name would reach such a driver as Latin-1 and fail; SQLite and the
// other drivers here speak UTF-8, so the handle is made with this thread in a UTF-8 locale.
class Utf8ThreadLocale {
 public:
  Utf8ThreadLocale() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      utf8_ = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
      if (utf8_) break;
    }
    if (utf8_) previous_ = uselocale(utf8_);
  }
  ~Utf8ThreadLocale() {
    if (!utf8_) return;
    uselocale(previous_);
    freelocale(utf8_);
  }
  Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
  Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

 private:
  locale_t utf8_ = nullptr;
  locale_t previous_ = nullptr;
};

Expected<OdbcHandle> connectionHandle(SQLHENV env) {
  const Utf8ThreadLocale utf8;
  return OdbcHandle::allocate(SQL_HANDLE_DBC, env);
}

}  // namespace

Expected<Connection> Connection::open(std::u16string_view connectionString) {
  // Nothing named would have the driver manager open its default data source, if it has one.
  if (trimBlanks(connectionString).empty()) {
    return connectFailure({}, u"No data source or connection string was given!");
  }
  if (Expected<> file = requireSqliteDatabaseFile(connectionString); !file) {
    return std::move(file).failure();
  }
  Connection connection;
  connection.link_ = std::make_shared<ConnectionLink>(databaseTimeLimit());
  ConnectionLink& link = *connection.link_;
  Expected<OdbcHandle> env = OdbcHandle::allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  if (!env) return std::move(env).failure();
  connection.env_ = std::move(*env);
  const SQLHENV envHandle = connection.env_.get();
  const SQLRETURN versionRc =
      SQLSetEnvAttr(envHandle, SQL_ATTR_ODBC_VERSION,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_OV_ODBC3)), 0);
  if (!succeeded(versionRc)) {
    return connectFailure(readDiagnostics(SQL_HANDLE_ENV, envHandle),
                          u"cannot set the ODBC version");
  }
  Expected<OdbcHandle> dbc = connectionHandle(envHandle);
  if (!dbc) return std::move(dbc).failure();
  connection.dbc_ = std::move(*dbc);
  const SQLHDBC dbcHandle = connection.dbc_.get();
  // The drivers' own limit where they keep one (psqlODBC hands it to libpq's connect_timeout,
  // MariaDB's to its client's); the link's watch bounds the rest of the handshake.
  SQLSetConnectAttrW(dbcHandle, SQL_ATTR_LOGIN_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(link.limit().count())), 0);
  const std::u16string text = withDriverSlack(connectionString);
  std::array<SQLWCHAR, 1024> completed{};
  SQLSMALLINT completedLength = 0;
  link.noteSocketsBeforeConnect();
  const auto started = std::chrono::steady_clock::now();
  SQLRETURN rc;
  {
    const ConnectionLink::Call call(link);
    rc = SQLDriverConnectW(dbcHandle, nullptr, sqlText(text),
                           static_cast<SQLSMALLINT>(connectionString.size()),
                           completed.data(), static_cast<SQLSMALLINT>(completed.size()),
                           &completedLength, SQL_DRIVER_NOPROMPT);
  }
  link.noteSocketsAfterConnect();
  if (link.cut() != ConnectionLink::Cut::None) {
    // Connected or not, a link the watch shut is of no use; the handles still go.
    if (succeeded(rc)) SQLDisconnect(dbcHandle);
    return connectFailure({}, link.cutFailure().text);
  }
  if (!succeeded(rc) && rc != SQL_NO_DATA) {
    Failure failure = connectFailure(readDiagnostics(SQL_HANDLE_DBC, dbcHandle),
                                     u"cannot connect to the data source");
    // A driver's own login time-out says so in its words ("timeout expired"): the user is told
    // which limit it was first.
    if (link.limit().count() > 0 && std::chrono::steady_clock::now() - started >= link.limit()) {
      failure.text = link.timeoutText() + u"\r\n" + failure.text;
    }
    return failure;
  }
  connection.connected_ = true;
  connection.readProperties();
  if (link.lost()) return link.lostFailure();
  return connection;
}

Connection::~Connection() {
  close();
}

Connection::Connection(Connection&& other) noexcept
    : env_(std::move(other.env_)),
      dbc_(std::move(other.dbc_)),
      connected_(std::exchange(other.connected_, false)),
      link_(std::move(other.link_)),
      properties_(std::move(other.properties_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    env_ = std::move(other.env_);
    dbc_ = std::move(other.dbc_);
    connected_ = std::exchange(other.connected_, false);
    link_ = std::move(other.link_);
    properties_ = std::move(other.properties_);
  }
  return *this;
}

void Connection::close() noexcept {
  if (connected_) {
    // Disconnecting frees the driver's side of the connection, lost or not; a server that
    // stopped answering cannot hold it up for longer than the limit.
    const ConnectionLink::Call call(*link_);
    SQLDisconnect(dbc_.get());
    connected_ = false;
  }
  dbc_.reset();
  env_.reset();
}

Failure Connection::lostFailure() const {
  return link_ ? link_->lostFailure() : Failure{u"The connection is not open.", kConnectionLost};
}

Failure Connection::callFailure(std::u16string_view fallback) const {
  return link_->failureOf(SQL_HANDLE_DBC, dbc_.get(), dbc_.get(), fallback);
}

std::u16string Connection::infoText(SQLUSMALLINT infoType) const {
  // MariaDB's driver asks the server for some of these (the current database).
  if (!link_ || link_->lost()) return {};
  const ConnectionLink::Call call(*link_);
  std::u16string value(256, u'\0');
  SQLSMALLINT bytes = 0;
  SQLRETURN rc = SQLGetInfoW(dbc_.get(), infoType, sqlText(value),
                             static_cast<SQLSMALLINT>(value.size() * sizeof(SQLWCHAR)), &bytes);
  if (rc == SQL_SUCCESS_WITH_INFO &&
      static_cast<std::size_t>(bytes) >= value.size() * sizeof(SQLWCHAR)) {
    value.assign(static_cast<std::size_t>(bytes) / sizeof(SQLWCHAR) + 1, u'\0');
    rc = SQLGetInfoW(dbc_.get(), infoType, sqlText(value),
                     static_cast<SQLSMALLINT>(value.size() * sizeof(SQLWCHAR)), &bytes);
  }
  if (!succeeded(rc)) {
    // An answer the driver could not give may be a link that broke: it is found out here,
    // before any other call goes over it.
    static_cast<void>(callFailure(u"cannot read the provider's properties"));
    return {};
  }
  // Ended by its terminator: MariaDB's driver counts a name like "Øst" short (see
  // wideTextLength), and the driver manager counts bytes of what it converted.
  value.resize(std::min(value.find(u'\0'), value.size() - 1));
  return value;
}

void Connection::readProperties() {
  properties_.dbmsName = infoText(SQL_DBMS_NAME);
  properties_.dbmsVersion = infoText(SQL_DBMS_VER);
  properties_.driverName = infoText(SQL_DRIVER_NAME);
  properties_.driverVersion = infoText(SQL_DRIVER_VER);
  properties_.odbcVersion = infoText(SQL_ODBC_VER);
  properties_.driverOdbcVersion = infoText(SQL_DRIVER_ODBC_VER);
  properties_.driverManagerVersion = infoText(SQL_DM_VER);
  properties_.dataSourceName = infoText(SQL_DATA_SOURCE_NAME);
  properties_.userName = infoText(SQL_USER_NAME);
  // A blank is ODBC's way of saying that identifiers are not quoted.
  const std::u16string quote = infoText(SQL_IDENTIFIER_QUOTE_CHAR);
  properties_.identifierQuote = trimBlanks(quote).empty() ? u"" : quote;
  properties_.currentCatalog = infoText(SQL_DATABASE_NAME);
}

bool Connection::isMySqlKind() const {
  return containsNoCase(properties_.dbmsName, u"MariaDB") ||
         containsNoCase(properties_.dbmsName, u"MySQL");
}

std::u16string Connection::quoteName(std::u16string_view name) const {
  const std::u16string& q = properties_.identifierQuote;
  if (q.empty()) return std::u16string(name);
  return q + replaceAll(name, q, q + q) + q;
}

std::u16string Connection::quoteName(std::u16string_view schema, std::u16string_view name) const {
  if (schema.empty()) return quoteName(name);
  return quoteName(schema) + u"." + quoteName(name);
}

Expected<> Connection::setAutoCommit(bool on) {
  if (isLost()) return lostFailure();
  const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
  SQLRETURN rc;
  {
    const ConnectionLink::Call call(*link_);
    rc = SQLSetConnectAttrW(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value),
                            SQL_IS_UINTEGER);
  }
  if (succeeded(rc) && link_->cut() == ConnectionLink::Cut::None) return {};
  return callFailure(u"cannot change the commit mode");
}

Expected<> Connection::rollback() {
  if (isLost()) return lostFailure();
  SQLRETURN rc;
  {
    const ConnectionLink::Call call(*link_);
    rc = SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK);
  }
  if ((succeeded(rc) || rc == SQL_NO_DATA) && link_->cut() == ConnectionLink::Cut::None) return {};
  return callFailure(u"cannot roll back");
}

}  // namespace vantorel::data
