#pragma once
// The working state of one database load, handed from the entry that starts it to every loader
// it runs: the project's settings the load reads, the quote characters chosen for the database,
// the PostgreSQL connection details, and what the user is to be told once the load is over. It
// lives for one load; nothing of it outlives the load or reaches the next one.
//
// A loader returns an Expected<>: success is the database objects' result 0; a failure's number
// is the loader's code (1, or 3 where a provider error ended it) and its text the reason the
// project's LastErrorText is to say, empty when the loader has none to give.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/connection_details.hpp"
#include "fields/new_field_defaults.hpp"
#include "foundation/notice.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/sql_quoting.hpp"
#include "model/new_table_defaults.hpp"
#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGPDatabase;
class AGPFields;
class AGPTables;
class EngineSession;

// The current user's defaults for the tables and fields one load makes.
struct LoadUserDefaults {
  RegistryDefaults table;
  RegistryDefaults field;
};

struct DatabaseLoad {
  explicit DatabaseLoad(EngineSession& session) : session(session) {}

  // The session the load runs in: its progress display is that session's.
  EngineSession& session;
  // The project's SQLQuote setting at the load; empty quotes by the database's kind.
  std::u16string sqlQuoteSetting;
  // The project's DynamicLoadDB: a whole-database load only registers the tables, each is read
  // when it is wanted.
  bool dynamicLoad = false;
  // Whole-database loads and snapshots read the catalogue of PostgreSQL and MariaDB in a few
  // queries for all tables; off, every table is read on its own (the tests compare the two).
  bool catalogueInBulk = true;
  // The quote characters of the database's SQL: chosen by a whole-database load, those the
  // database was loaded with for anything read later.
  SqlQuote quote;
  PgConnectionDetails pg;
  // The database's DBMS name as the load finds it (what the driver reports, "ACCESS" for a
  // file) and its kind: the loaders and the new fields tell the database by them.
  std::u16string dbmsName;
  std::int16_t dbmsKind = kDbmsOther;
  void setDbmsName(std::u16string name) {
    dbmsKind = GetDbmsType(name);
    dbmsName = std::move(name);
  }
  // What the load's new fields and tables take besides: the project's RepeatColumns and
  // defaultDateFormat, and the database's SecDefault.
  std::int16_t repeatColumns = 0;
  std::int16_t dateFormat = 0;
  std::u16string secDefault;
  NewFieldDefaults fieldDefaults() const { return {dbmsKind, repeatColumns, dateFormat}; }
  NewTableDefaults tableDefaults() const { return {secDefault}; }
  // The user's defaults for the load's new tables and fields: read from the store when the load
  // makes its first table or field, then kept for the rest. A store that cannot be read is the
  // failure of that step.
  Expected<const LoadUserDefaults*> userDefaults();
  bool userDefaultsRead() const noexcept { return userDefaults_.has_value(); }
  // The source the loaders that name one give a failure of the model's below them: the
  // registry's when the user's defaults could not be read, else none (a value that does not
  // convert raises without one).
  std::u16string_view modelFailureSource() const noexcept {
    return storeUnreadable_ ? std::u16string_view(kRegistryDefaultsSource) : std::u16string_view();
  }
  // Messages the load went on past, in the order they came: the loaders show nothing, the
  // entry that started the load shows them once it is over.
  NoticeList notices;

 private:
  std::optional<LoadUserDefaults> userDefaults_;
  bool storeUnreadable_ = false;
};

// Add of a table or field for a load: the new object takes the user's defaults the load read,
// read only once the load makes its first one. False for a name Add refuses; the failure of what
// would have raised (a store that cannot be read, no number left for one more).
Expected<bool> addLoadedTable(DatabaseLoad& load, AGPTables& tables, const std::u16string& name);
Expected<bool> addLoadedField(DatabaseLoad& load, AGPFields& fields,
                              const std::u16string& tableName, const std::u16string& name);

// The quote characters the database's last whole load chose (its QuoteS and QuoteE).
SqlQuote recordedSqlQuote(AGPDatabase& db);
// The SQLQuote setting that chose them, so that a load started without the project quotes as
// the last one did; empty (quote by kind) before any load.
std::u16string recordedSqlQuoteSetting(AGPDatabase& db);
// recordedSqlQuote for a load, which goes on without raising: a quote a script left that is no
// text is the failure, with the conversion's number and text.
Expected<SqlQuote> readRecordedSqlQuote(AGPDatabase& db);
// A setting of the model a load reads as text: "" for Empty and Null, else the text; a value a
// script left that has none is the failure, with the conversion's number and text.
Expected<std::u16string> loadedSettingText(const Variant& value);
// The database's own part of a load: its DBMS name and SecDefault as it holds them, and the
// project's settings as the database recorded them (AGPDatabase::projectFieldSettings).
void takeDatabaseDefaults(DatabaseLoad& load, AGPDatabase& db);
// A load started without the project (the database object's own loaders), in the database's
// session: it quotes as the database's last whole load did, and makes fields as
// takeDatabaseDefaults says.
DatabaseLoad recordedLoad(AGPDatabase& db);

// What one of the project's loads gives its entry: the outcome, and the notices the load went on
// past, in the order they came. The keyword list is read again as the load begins; a file that
// could not be read is told of before the other notices.
struct LoadResult {
  Expected<> outcome;
  NoticeList notices;
};

}  // namespace vantorel
