/*
 * Keeps a project's one database in a collection keyed by the name it was added under, and records
 * which database was last reached. add refuses while one is held. item and named find their
 * database through resolve or keyed and pass it to madeCurrent, which sets curName. remove shares
 * resolve, so a missing key or a bad position raises before anything is removed.
 */
#include "model/databases.hpp"

#include "model/model_items.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"

namespace vantorel {

AGPDatabases::AGPDatabases() : AGPDatabases(*makeRef<EngineSession>()) {}

AGPDatabases::AGPDatabases(EngineSession& session) : session_(&session) {}

const ClassInfo& AGPDatabases::classInfo() const noexcept {
  return MemberTable<AGPDatabases>::get(u"AGPDatabases");
}

std::u16string AGPDatabases::curSeq() const {
  return seqText(curSeq_);
}

bool AGPDatabases::add(const std::u16string& name) {
  if (count() >= 1) return false;
  auto db = makeRef<AGPDatabase>(*session_);
  db->setDbName(name);
  // The empty name cannot be a key; the database is then held without one.
  append(db, name);
  curName_ = name;
  // The count after the append is the new database's 1-based position, which under the
  // one-database limit is 1.
  curSeq_ = static_cast<std::int16_t>(count());
  return true;
}

std::size_t AGPDatabases::resolve(const Variant& index) const {
  if (index.isString()) return *positionOf(keyed(index.stringValue()));
  AGPDatabase* found = lookup(index);
  if (!found) {
    // Other kinds of index raise the collection's own error.
    (void)items().item(index);
    raiseVbError(vberr::kSubscriptOutOfRange);
  }
  return *positionOf(*found);
}

void AGPDatabases::remove(const Variant& index) {
  removeAt(resolve(index));
}

AGPDatabase& AGPDatabases::keyed(std::u16string_view name) const {
  AGPDatabase* db = find(name);
  if (!db) throw AutomationError(collection_error::kKeyNotFound, u"Key not found.");
  return *db;
}

Ref<AGPDatabase> AGPDatabases::item(const Variant& index) {
  return madeCurrent(at(resolve(index)));
}

Ref<AGPDatabase> AGPDatabases::named(std::u16string_view name) {
  return madeCurrent(keyed(name));
}

Ref<AGPDatabase> AGPDatabases::madeCurrent(AGPDatabase& db) {
  // The name is the database's DBName now, not the key it was found under, so a renamed database
  // reports its new name.
  curName_ = db.dbName();
  return Ref<AGPDatabase>(&db);
}

}  // namespace vantorel
