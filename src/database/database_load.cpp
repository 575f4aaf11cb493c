/*
 * Sets up and serves one database load from what the database object recorded: its quote
 * characters, DBMS name, SecDefault and project field settings. It also supplies the user's
 * defaults for the tables and fields the load makes. recordedLoad builds a load through
 * takeDatabaseDefaults and the recorded quotes. addLoadedTable and addLoadedField go through
 * DatabaseLoad::userDefaults, which keeps the defaults once read and reuses them for the rest of
 * the load.
 */
#include "database/database_load.hpp"

#include "fields/fields.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

SqlQuote recordedSqlQuote(AGPDatabase& db) {
  AGProperties& bag = db.properties();
  return {settingAsText(bag.setting(kDBQuoteS)), settingAsText(bag.setting(kDBQuoteE))};
}

Expected<std::u16string> loadedSettingText(const Variant& value) {
  // Empty and Null read as "" rather than failing; any other value goes through tryToString, whose
  // failure is passed up unchanged.
  if (value.isEmpty() || value.isNull()) return std::u16string();
  return tryToString(value);
}

Expected<SqlQuote> readRecordedSqlQuote(AGPDatabase& db) {
  AGProperties& bag = db.properties();
  Expected<std::u16string> open = loadedSettingText(bag.setting(kDBQuoteS));
  if (!open) return std::move(open).failure();
  Expected<std::u16string> close = loadedSettingText(bag.setting(kDBQuoteE));
  if (!close) return std::move(close).failure();
  return SqlQuote{std::move(*open), std::move(*close)};
}

Expected<const LoadUserDefaults*> DatabaseLoad::userDefaults() {
  // Only a fully successful read fills userDefaults_; a failure leaves it empty and sets
  // storeUnreadable_, so a later call tries the store again.
  if (!userDefaults_) {
    // Both are read from the store as it is now; the first that cannot be read is the failure.
    Expected<RegistryDefaults> table = AGPTable::userDefaults(session);
    if (!table) {
      storeUnreadable_ = true;
      return std::move(table).failure();
    }
    Expected<RegistryDefaults> field = AGPField::userDefaults(session);
    if (!field) {
      storeUnreadable_ = true;
      return std::move(field).failure();
    }
    userDefaults_ = LoadUserDefaults{std::move(*table), std::move(*field)};
  }
  return &*userDefaults_;
}

Expected<bool> addLoadedTable(DatabaseLoad& load, AGPTables& tables, const std::u16string& name) {
  // Until the load has made an object, one it does not make now reads nothing.
  if (!load.userDefaultsRead() && !tables.addMakesNew(name)) return tables.add(name);
  Expected<const LoadUserDefaults*> defaults = load.userDefaults();
  if (!defaults) return std::move(defaults).failure();
  // From here on every add takes the same defaults, read at most once per successful load.
  return tables.addWithDefaults(name, (*defaults)->table);
}

Expected<bool> addLoadedField(DatabaseLoad& load, AGPFields& fields,
                              const std::u16string& tableName, const std::u16string& name) {
  // The same rule as addLoadedTable: the store is read only when a field is made or the defaults
  // were already read.
  if (!load.userDefaultsRead() && !fields.addMakesNew(name)) return fields.add(tableName, name);
  Expected<const LoadUserDefaults*> defaults = load.userDefaults();
  if (!defaults) return std::move(defaults).failure();
  return fields.addWithDefaults(tableName, name, (*defaults)->field);
}

std::u16string recordedSqlQuoteSetting(AGPDatabase& db) {
  const SqlQuote quote = recordedSqlQuote(db);
  // Only the opening quote decides; QuoteS "[" gives "Square Bracket" whatever QuoteE holds.
  if (quote.open == u"[") return u"Square Bracket";
  if (quote.open == u"\"") return u"Double Quote";
  if (quote.open == u"'") return u"Single Quote";
  if (quote.open == u"`") return u"Backquote";
  // An unrecognised opening quote is "None" once a DBMS name is recorded, and "" before any load
  // has recorded one.
  if (settingAsText(db.properties().setting(kDBDBMSName)).empty()) return u"";
  return u"None";
}

void takeDatabaseDefaults(DatabaseLoad& load, AGPDatabase& db) {
  AGProperties& bag = db.properties();
  load.setDbmsName(settingText(bag.setting(kDBDBMSName)));
  load.secDefault = settingText(bag.setting(kSecDefault));
  load.repeatColumns = db.projectFieldSettings().repeatColumns;
  load.dateFormat = db.projectFieldSettings().dateFormat;
}

DatabaseLoad recordedLoad(AGPDatabase& db) {
  DatabaseLoad load(db.session());
  takeDatabaseDefaults(load, db);
  load.quote = recordedSqlQuote(db);
  load.sqlQuoteSetting = recordedSqlQuoteSetting(db);
  return load;
}

}  // namespace vantorel
