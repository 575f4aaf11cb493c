/*
 * Scans the connection string's pairs for the driver, data source and database, falls back to the
 * data source's settings when no driver is named, and yields a file only for SQLite;
 * requireSqliteDatabaseFile then turns a named but absent file into a connect failure.
 */
#include "platform/data/sqlite_file.hpp"

#include <vector>

#include "platform/data/connection_string.hpp"
#include "platform/data/data_error.hpp"
#include "platform/data/data_sources.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/strings.hpp"

namespace vantorel::data {

std::u16string sqliteDatabaseFile(std::u16string_view connectionString) {
  std::u16string driver;
  std::u16string dsn;
  std::u16string database;
  bool databaseGiven = false;
  // A key given twice keeps its last value, since each match overwrites.
  for (ConnectionPair& pair : connectionStringPairs(connectionString)) {
    if (pair.key == u"driver") {
      driver = std::move(pair.value);
    } else if (pair.key == u"dsn") {
      dsn = std::move(pair.value);
    } else if (pair.key == u"database") {
      database = std::move(pair.value);
      databaseGiven = true;
    }
  }
  // A driver named in the string is the one used; else the data source's.
  if (driver.empty() && !dsn.empty()) {
    driver = dataSourceValue(dsn, u"Driver");
    // A Database key in the string, even an empty one, wins over the data source's; databaseGiven
    // tells empty from absent.
    if (!databaseGiven) database = dataSourceValue(dsn, u"Database");
  }
  // Any driver name containing "sqlite" in any case counts, such as "SQLite3 ODBC Driver".
  if (!containsNoCase(driver, u"sqlite")) return {};
  if (database == u":memory:" || startsWithNoCase(database, u"file:")) return {};
  return database;
}

Expected<> requireSqliteDatabaseFile(std::u16string_view connectionString) {
  const std::u16string file = sqliteDatabaseFile(connectionString);
  // An empty name passes unchecked.
  if (file.empty() || fs::fileExists(file)) return {};
  return connectFailure({}, u"The SQLite database file \"" + file + u"\" does not exist");
}

}  // namespace vantorel::data
