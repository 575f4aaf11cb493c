#include "database/custom_view_qualifiers.hpp"

#include "database/database_load.hpp"
#include "foundation/setting_values.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/data_sources.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

Expected<bool> ModelQualifiers::namesModelTable(const std::u16string& qualifier,
                                                const std::u16string& table) const {
  AGPTable* model = db_.tables().find(table);
  if (!model) return false;
  // MariaDB's qualifier is a database, and the model holds the connection's database only.
  if (kind_ == kDbmsMySql) return qualifier == connectionDatabase_;
  Expected<std::u16string> schema = loadedSettingText(model->properties().setting(kTblSchema));
  if (!schema) return schema.failure();
  if (schema->empty() && kind_ == kDbmsPostgreSql) {
    // The schema the loader restricted the database to, else the one unqualified names find.
    schema = loadedSettingText(db_.properties().setting(kDBSchema));
    if (!schema) return schema.failure();
    if (schema->empty()) schema = std::u16string(u"public");
  }
  // A table loaded without a schema on other databases has nothing to compare with.
  return schema->empty() || equalsNoCase(qualifier, *schema);
}

std::u16string storedConnectionDatabase(AGPDatabase& db) {
  AGProperties& bag = db.properties();
  // As the loaders connect: through the connection string when there is one, else through the
  // data source the database is named after.
  const std::u16string connectionString = settingAsText(bag.setting(kDBConnstr));
  std::u16string dsn = connectionString.empty() ? settingAsText(bag.setting(kDBName)) : u"";
  for (const data::ConnectionPair& pair : data::connectionStringPairs(connectionString)) {
    if (pair.key == u"database" || pair.key == u"db") return pair.value;
    if (pair.key == u"dsn") dsn = pair.value;
  }
  return data::dataSourceValue(dsn, u"Database");
}

}  // namespace vantorel
