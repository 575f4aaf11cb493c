// The database object's members.
#include "database/load_arguments.hpp"
#include "foundation/setting_members.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "surface/held_object.hpp"
#include "surface/load_entries.hpp"
#include "surface/setting_text.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// Scripts pass every argument by reference; the loaders only read them.
std::int16_t loadADODB(AGPDatabase& db, Variant& DBType, Variant& DBName, Variant& uid,
                       Variant& pwd, Variant& sConnStr, Variant& sTableName, Variant& sSchema) {
  // Each Variant is turned to text with toString, and the loader gets the seven texts in the order
  // listed: DBType, DBName, uid, pwd, sConnStr, sTableName, sSchema.
  return LoadADODB(db, {toString(DBType), toString(DBName), toString(uid), toString(pwd),
                        toString(sConnStr), toString(sTableName), toString(sSchema)});
}

std::int16_t loadDAODB(AGPDatabase& db, Variant& DBPath, Variant& DBPhyPath,
                       Variant& DBUseServerMapPath, Variant& uid, Variant& pwd,
                       Variant& sTableName) {
  // DBUseServerMapPath goes through loadFlagArgument rather than toString, so its third place in
  // the list holds that helper's result, not the argument's text.
  return LoadDAODB(
      db, {toString(DBPath), toString(DBPhyPath), loadFlagArgument(DBUseServerMapPath),
           toString(uid), toString(pwd), toString(sTableName)});
}

std::int16_t loadADOCustomView(AGPDatabase& db, Variant& sConnStr, Variant& sTableName,
                               Variant& sSQL) {
  return LoadADOCustomView(db, toString(sConnStr), toString(sTableName), toString(sSQL));
}

}  // namespace

void installDatabaseTables() noexcept {
  using T = AGPDatabase;
  // The description is built only on the first call, because the reference is a function-local
  // static; later calls install that same description again.
  static const ClassInfo& database = describeClass(u"AGPDatabase", [](ClassInfo& c) {
    // Key is bound to dbName and setDbName, so a script's Key reads and renames the database; the
    // catalog's settings are added between Key and SecDefault.
    ClassBuilder<T>(c)
        .get<&heldObject<&T::properties>>(u"Properties")
        .method<&settingText<T>, &settingTextAtSite<T>>(u"GetV")
        .method<&T::SetV>(u"SetV")
        .get<&heldObject<&T::tables>>(u"Tables")
        .prop<&T::dbName, &T::setDbName>(u"Key")
        .settings<&T::properties>(databaseCatalog())
        .prop<&T::secDefault, &T::setSecDefault>(u"SecDefault")
        .method<&loadADODB>(u"LoadADODB")
        .method<&loadDAODB>(u"LoadDAODB")
        .method<&loadADOCustomView>(u"LoadADOCustomView");
    // What the provider reports is recorded by database loading alone.
    for (SettingSlot row = kDBADOVer; row <= kDBProviderVer; ++row) {
      // Each row from kDBADOVer through kDBProviderVer, both ends included, loses its slotLet
      // entry, so scripts can still read these settings but have nothing to assign through.
      c.define(databaseCatalog()[row].name).slotLet = nullptr;
    }
  });
  // Install runs after the builder and the loop, so the table it takes already has the provider
  // rows without their let entries.
  MemberTable<T>::install(database);
}

}  // namespace vantorel::surface
