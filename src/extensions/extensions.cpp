/*
 * Keeps the session's extension tree. The session holds one shared list of named,
 * sequence-numbered extensions. Each extension keeps Seq, Name, Template, XmlFile and Enabled in a
 * property set built from a fixed catalog. Each extension makes its project level on first use,
 * the project level makes its single database entry on first use, and that entry makes its table
 * list on first use. Looking an extension up by name makes it the list's current name and
 * sequence.
 */
#include "extensions/extensions.hpp"

#include "foundation/engine_session.hpp"
#include "model/model_items.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

// These slots index the catalog rows in their order, Seq at 0 through Enabled at 4, so reordering
// the catalog would send every accessor to the wrong setting.
enum : SettingSlot { kExtSeq, kExtName, kExtTemplate, kExtXmlFile, kExtEnabled };

const SettingCatalog& extensionCatalog() {
  static const SettingCatalog catalog{
      {u"Seq", u"Integer", false, 0, false, false},
      {u"Name", u"String", false, 0, true, false},
      {u"Template", u"String", false, 0, true, false},
      {u"XmlFile", u"String", false, 0, true, false},
      {u"Enabled", u"Boolean", false, 0, true, false},
  };
  return catalog;
}

// A single row, which dbName and setDbName address as slot 0.
const SettingCatalog& extDbCatalog() {
  static const SettingCatalog catalog{
      {u"DBName", u"String", false, 0, false, false},
  };
  return catalog;
}

}  // namespace

// ---- AGPExtDb ----

AGPExtDb::AGPExtDb() : properties_(makeRef<AGProperties>(extDbCatalog())) {}

const ClassInfo& AGPExtDb::classInfo() const noexcept {
  return MemberTable<AGPExtDb>::get(u"AGPExtDb");
}

// The table list is made on first request, so a database always yields a list, possibly empty.
AGPExtTables& AGPExtDb::tables() {
  if (!tables_) tables_ = makeRef<AGPExtTables>();
  return *tables_;
}

std::u16string AGPExtDb::dbName() const {
  return storedText(properties_->setting(0));
}

void AGPExtDb::setDbName(const std::u16string& name) {
  properties_->setting(0) = Variant(name);
}

// ---- AGPExtDbs ----

const ClassInfo& AGPExtDbs::classInfo() const noexcept {
  return MemberTable<AGPExtDbs>::get(u"AGPExtDbs");
}

// A second database entry is refused, so the project level holds at most one.
bool AGPExtDbs::add(const std::u16string& name) {
  if (count() >= 1) return false;
  auto db = makeRef<AGPExtDb>();
  db->setDbName(name);
  append(db, name);
  curName_ = name;
  return true;
}

void AGPExtDbs::remove(const Variant& index) {
  items().remove(Variant(indexText(index)));
}

// Unlike AGPExtensions::item, a missing key throws key-not-found instead of returning null; a hit
// becomes the current name.
Ref<AGPExtDb> AGPExtDbs::item(const Variant& index) {
  AGPExtDb* db = find(indexText(index));
  if (!db) throw AutomationError(collection_error::kKeyNotFound, u"Key not found.");
  curName_ = db->dbName();
  return Ref<AGPExtDb>(db);
}

// ---- AGPExtProj ----

AGPExtProj::AGPExtProj(Ref<EngineSession> session)
    : session_(std::move(session)),
      properties_(makeRef<AGProperties>()),
      dbs_(makeRef<AGPExtDbs>(session_.get())) {}

AGPExtProj::AGPExtProj(EngineSession& session)
    : session_(session), properties_(makeRef<AGProperties>()), dbs_(makeRef<AGPExtDbs>(session)) {}

const ClassInfo& AGPExtProj::classInfo() const noexcept {
  return MemberTable<AGPExtProj>::get(u"AGPExtProj");
}

AGPExtDb& AGPExtProj::db() {
  // With no entry, one named "DB" is made and becomes current, so callers always get a database
  // level.
  if (dbs_->count() == 0) {
    curDbName_ = u"DB";
    dbs_->add(curDbName_);
  }
  // Whatever name a host gave the one entry, it is the database level.
  if (AGPExtDb* db = dbs_->find(curDbName_)) return *db;
  return dbs_->at(0);
}

// ---- AGPExtension ----

AGPExtension::AGPExtension(Ref<EngineSession> session)
    : session_(std::move(session)), properties_(makeRef<AGProperties>(extensionCatalog())) {}

AGPExtension::AGPExtension(EngineSession& session)
    : session_(session), properties_(makeRef<AGProperties>(extensionCatalog())) {}

const ClassInfo& AGPExtension::classInfo() const noexcept {
  return MemberTable<AGPExtension>::get(u"AGPExtension");
}

// The project level is made on first use with the extension's session.
AGPExtProj& AGPExtension::proj() {
  if (!proj_) proj_ = makeRef<AGPExtProj>(session_.get());
  return *proj_;
}

std::int16_t AGPExtension::seq() const {
  return storedSeq(properties_->setting(kExtSeq));
}
void AGPExtension::setSeq(std::int16_t seq) {
  properties_->setting(kExtSeq) = Variant(seq);
}
std::u16string AGPExtension::name() const {
  return storedText(properties_->setting(kExtName));
}
void AGPExtension::setName(const std::u16string& name) {
  properties_->setting(kExtName) = Variant(name);
}
std::u16string AGPExtension::templateFile() const {
  return storedText(properties_->setting(kExtTemplate));
}
void AGPExtension::setTemplateFile(const std::u16string& file) {
  properties_->setting(kExtTemplate) = Variant(file);
}
std::u16string AGPExtension::xmlFile() const {
  return storedText(properties_->setting(kExtXmlFile));
}
void AGPExtension::setXmlFile(const std::u16string& file) {
  properties_->setting(kExtXmlFile) = Variant(file);
}
bool AGPExtension::enabled() const {
  const Variant& v = properties_->setting(kExtEnabled);
  // An unset row, or one a project file filled with something that is no truth value, is off.
  if (v.isEmpty()) return false;
  const Expected<bool> on = tryToBool(v);
  return on && *on;
}
void AGPExtension::setEnabled(bool enabled) {
  properties_->setting(kExtEnabled) = Variant(enabled);
}

// ---- AGPExtensions ----

const ClassInfo& AGPExtensions::classInfo() const noexcept {
  return MemberTable<AGPExtensions>::get(u"AGPExtensions");
}

std::u16string AGPExtensions::curSeq() const {
  return seqText(curSeq_);
}

// An existing name is not an error. It becomes current, and the call returns true without adding a
// row; AddExtension relies on this to refresh an extension.
bool AGPExtensions::add(const std::u16string& name) {
  if (name.empty()) return false;
  if (AGPExtension* existing = find(name)) {
    curName_ = name;
    curSeq_ = existing->seq();
    return true;
  }
  // The new number is taken from the count before the append. The name is set before append
  // because the row is keyed by it.
  const std::int16_t seq = nextSeq(count());
  auto extension = makeRef<AGPExtension>(session_.get());
  extension->setName(name);
  append(extension, name);
  extension->setSeq(seq);
  curName_ = name;
  curSeq_ = seq;
  noneWanted_ = false;
  return true;
}

bool AGPExtensions::remove(const Variant& index) {
  AGPExtension* extension = find(indexText(index));
  if (!extension) return false;
  // Holding the reference keeps the extension alive until return, even after removeItem drops the
  // list's own reference.
  Ref<AGPExtension> hold(extension);
  closeSeqGap(extension->seq(), &AGPExtension::seq, [](AGPExtension& e, std::int16_t s) {
    // An error from setSeq on one of the other extensions is ignored, so it cannot stop the
    // renumbering partway.
    ignoringErrors([&] { e.setSeq(lowerSeq(s)); });
  });
  removeItem(*extension);
  // Emptying the list sets the flag, and add clears it again.
  if (count() == 0) noneWanted_ = true;
  return true;
}

Ref<AGPExtension> AGPExtensions::item(const Variant& index) {
  return named(indexText(index));
}

// A miss returns null rather than throwing; a hit becomes the current name and sequence.
Ref<AGPExtension> AGPExtensions::named(std::u16string_view name) {
  AGPExtension* extension = find(name);
  if (!extension) return nullptr;
  curName_ = extension->name();
  curSeq_ = extension->seq();
  return Ref<AGPExtension>(extension);
}

Ref<AGPExtension> AGPExtensions::seq(std::int16_t index) const {
  // This returns the first extension carrying that number and leaves the current name unchanged.
  return Ref<AGPExtension>(firstWithSeq(index, &AGPExtension::seq));
}

AGPExtensions& SharedExtensions(EngineSession& session) {
  // The list is made on first request and stored on the session. The cast is needed because the
  // session's member holds a more general type.
  if (!session.extensions) session.extensions = makeRef<AGPExtensions>(session);
  return static_cast<AGPExtensions&>(*session.extensions);
}

}  // namespace vantorel
