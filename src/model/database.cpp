/*
 * Declares the database's 30 settings and gives AGPDatabase its setting bag, its tables and its
 * release. The constructor builds the bag from databaseCatalog, then loads registry defaults read
 * under installation().databaseKey. tables() makes the table list on first use and links it back
 * to the database. That back-link is how newTableDefaultsOf and newFieldDefaultsOf find the
 * defaults for items made outside a load. terminate unloads every table under a progress display,
 * and always unlinks the list at the end.
 */
#include "model/database.hpp"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_access.hpp"
#include "foundation/setting_members.hpp"
#include "foundation/setting_values.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "foundation/value_format.hpp"
#include "model/model_items.hpp"
#include "model/name_links.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel {

const SettingCatalog& databaseCatalog() {
  // Rows are in DatabaseSetting order; a slot's enum value is the position of its row.
  static const SettingCatalog catalog{
      {u"DBName", u"String", false, 0, true, false},
      {u"DBType", u"String", false, 0, true, false},
      {u"DBPath", u"String", false, 0, true, false},
      {u"DBUseServerMapPath", u"Boolean", false, 0, true, false},
      {u"DBPhyPath", u"String", false, 0, true, false},
      {u"DBUID", u"String", false, 0, true, false},
      {u"DBPwd", u"String", false, 0, true, false},
      {u"DBQuoteS", u"String", false, 0, true, false},
      {u"DBQuoteE", u"String", false, 0, true, false},
      {u"DBConnstr", u"String", false, 0, true, false},
      {u"DBADOVer", u"String", false, 0, true, false},
      {u"DBDBMSName", u"String", false, 0, true, false},
      {u"DBDBMSVer", u"String", false, 0, true, false},
      {u"DBOLEDBVer", u"String", false, 0, true, false},
      {u"DBProviderName", u"String", false, 0, true, false},
      {u"DBProviderVer", u"String", false, 0, true, false},
      {u"DBSchema", u"String", false, 0, true, false},
      {u"MaxUploadSize", u"Long", true, 4, true, true},
      {u"SecUserLevelFld", u"String", false, 0, true, true},
      {u"SecDefault", u"String", false, 0, true, true},
      {u"SecuUserIDFld", u"String", false, 0, true, true},
      {u"UseDynamicUserLevel", u"Boolean", false, 0, true, true},
      {u"UserLevelTbl", u"String", false, 0, true, true},
      {u"UserLevelIdFld", u"String", false, 0, true, true},
      {u"UserLevelNameFld", u"String", false, 0, true, true},
      {u"UserLevelPrivTbl", u"String", false, 0, true, true},
      {u"UserLevelPrivTblNameFld", u"String", false, 0, true, true},
      {u"UserLevelPrivUserLevelFld", u"String", false, 0, true, true},
      {u"UserLevelPrivPrivFld", u"String", false, 0, true, true},
      {u"SecuParentUserIDFld", u"String", false, 0, true, true},
  };
  return catalog;
}
// Holds the enum at 30 slots, matching the 30 catalog rows, so adding a setting means changing
// both together.
static_assert(kSecuParentUserIDFld + 1 == 30);

AGPDatabase::AGPDatabase() : AGPDatabase(*makeRef<EngineSession>()) {}

AGPDatabase::AGPDatabase(EngineSession& session) : session_(&session) {
  loadRegistryDefaults(session, properties(), installation().databaseKey,
                       MissingDefault::TypedZero);
}

const ClassInfo& AGPDatabase::classInfo() const noexcept {
  return MemberTable<AGPDatabase>::get(u"AGPDatabase");
}

AGProperties& AGPDatabase::properties() {
  if (!properties_) properties_ = makeRef<AGProperties>(databaseCatalog());
  return *properties_;
}

std::u16string AGPDatabase::GetV(const std::u16string& name) {
  return toString(getSettingText(properties(), name));
}

Variant AGPDatabase::SetV(const std::u16string& name, const std::u16string& value) {
  setSettingConverted(properties(), name, Variant(value));
  return Variant();
}

AGPTables& AGPDatabase::tables() {
  if (!tables_) {
    tables_ = makeRef<AGPTables>(*session_);
    // The back-link lets a table, and through it a field, reach this database's defaults.
    tables_->setDatabase(this);
  }
  return *tables_;
}

std::u16string AGPDatabase::dbName() {
  return storedText(properties().setting(kDBName));
}

void AGPDatabase::setDbName(const std::u16string& name) {
  properties().setting(kDBName) = Variant(name);
}

std::u16string AGPDatabase::secDefault() {
  return toString(properties().setting(kSecDefault));
}

void AGPDatabase::setSecDefault(const std::u16string& value) {
  properties().setting(kSecDefault) = Variant(value);
}

NewFieldDefaults AGPDatabase::newFieldDefaults() {
  // The DBMS type comes from the DBDBMSName text. The repeat-column count and date format come
  // from the last synchronisation recorded in projectFieldSettings_.
  return {GetDbmsType(settingText(properties().setting(kDBDBMSName))),
          projectFieldSettings_.repeatColumns, projectFieldSettings_.dateFormat};
}

NewTableDefaults AGPDatabase::newTableDefaults() {
  return {settingText(properties().setting(kSecDefault))};
}

NewTableDefaults newTableDefaultsOf(const AGPTable& table) {
  AGPDatabase* db = table.database();
  // A table outside any database gets default-constructed defaults; the same holds for a field
  // below.
  return db ? db->newTableDefaults() : NewTableDefaults{};
}

NewFieldDefaults newFieldDefaultsOf(const AGPField& field) {
  const AGPTable* table = tableOf(field);
  AGPDatabase* db = table ? table->database() : nullptr;
  return db ? db->newFieldDefaults() : NewFieldDefaults{};
}

void AGPDatabase::terminate() noexcept {
  try {
    // With no tables the total is 0, and loaded counts down from the total as each table goes.
    // With 4 tables, the first removal reports GetPercent(3, 4).
    const std::int32_t total = tables_ ? tables_->count() : 0;
    std::int32_t loaded = total;
    AGPStatus& status = Status(*session_);
    status.ShowStatus(Variant(std::int32_t{0}),
                      Variant(productTitle() + u" - Unloading Database..."));
    // Gives the host a chance to show the status before the work begins.
    ui::yieldToHost();
    if (tables_) {
      // The tables' menu links go in one walk of the list, not in one walk a table.
      std::vector<std::u16string> names;
      // All names are collected first so the menus go in one deleteTableMenus call. The set holds
      // views into names, which stays alive for the whole call.
      for (std::size_t i = 0, n = static_cast<std::size_t>(tables_->count()); i < n; ++i) {
        names.push_back(tables_->at(i).tblName());
      }
      ignoringErrors([&] {
        deleteTableMenus(*session_,
                         std::unordered_set<std::u16string_view>(names.begin(), names.end()));
      });
      // The first callback announces each table by its type and name; the second counts loaded
      // down and updates the percentage.
      tables_->removeAll(
          [&](AGPTable& table) {
            status.DispStatus(
                Variant(u"Unloading " + table.tblType() + u" " + table.tblName() + u"..."));
          },
          [&] {
            --loaded;
            status.SetStatus(Variant(GetPercent(loaded, total)));
          });
    }
    status.CloseStatus();
  } catch (...) {
    // A display that fails must not keep the tables from going; a second failure here must not
    // escape the release.
    ignoringErrors([&] {
      // The retry uses no-op callbacks so that no display call can fail again, and each cleanup
      // step runs under ignoringErrors.
      if (tables_) tables_->removeAll([](AGPTable&) {}, [] {});
    });
    ignoringErrors([&] { Status(*session_).CloseStatus(); });
  }
  // Tables a failed deletion left, and the list itself, may outlive the database in a script.
  if (tables_) tables_->setDatabase(nullptr);
}

}  // namespace vantorel
