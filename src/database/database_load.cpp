#include "database/database_load.hpp"

#include "foundation/setting_values.hpp"
#include "model/database.hpp"

namespace vantorel {

SqlQuote recordedSqlQuote(AGPDatabase& db) {
  AGProperties& bag = db.properties();
  return {settingAsText(bag.setting(kDBQuoteS)), settingAsText(bag.setting(kDBQuoteE))};
}

std::u16string recordedSqlQuoteSetting(AGPDatabase& db) {
  const SqlQuote quote = recordedSqlQuote(db);
  if (quote.open == u"[") return u"Square Bracket";
  if (quote.open == u"\"") return u"Double Quote";
  if (quote.open == u"'") return u"Single Quote";
  if (quote.open == u"`") return u"Backquote";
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
