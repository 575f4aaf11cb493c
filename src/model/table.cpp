/*
 * Holds one table's settings in a bag declared from tableCatalog, along with its charts, fields
 * and output list, each made on first use in the table's session. A constructor fills the bag from
 * the user's defaults, either read from the store at once or handed in after a load has read them
 * once. Named accessors read and write fixed slots of the bag, and setTblGen and the batch
 * setTblGen also show or hide the table's menu entries. terminate deletes charts, then fields,
 * under the name the table carries, going on past a failure.
 */
#include "model/table.hpp"

#include <unordered_set>
#include <utility>

#include "foundation/installation.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_access.hpp"
#include "foundation/setting_members.hpp"
#include "model/model_items.hpp"
#include "model/name_links.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

const SettingCatalog& tableCatalog() {
  // Built on the first call and shared by every table's bag. Its rows follow the order of the
  // TableSetting enumerators, one row for each.
  static const SettingCatalog catalog{
      {u"TblSync", u"Boolean", false, 0, false, false},
      {u"TblSyncMessage", u"String", false, 0, false, false},
      {u"TblSeq", u"Integer", false, 0, false, false},
      {u"TblSchema", u"String", false, 0, true, false},
      {u"TblName", u"String", false, 0, true, false},
      {u"TblType", u"String", false, 0, true, false},
      {u"TblKey", u"String", false, 0, false, false},
      {u"TblGen", u"Boolean", false, 0, true, true},
      {u"TblGenList", u"String", false, 0, true, true},
      {u"TblList", u"Boolean", false, 0, true, true},
      {u"TblView", u"Boolean", false, 0, true, true},
      {u"TblInlineEdit", u"Boolean", true, 1, true, true},
      {u"TblEdit", u"Boolean", false, 0, true, true},
      {u"TblAdd", u"Boolean", false, 0, true, true},
      {u"TblAnonymous", u"Integer", true, 4, true, true},
      {u"TblDelete", u"Boolean", false, 0, true, true},
      {u"TblCaption", u"String", false, 0, true, true},
      {u"TblVar", u"String", false, 0, true, false},
      {u"TblUpdatable", u"Boolean", false, 0, true, false},
      {u"TblSQL", u"String", false, 0, true, false},
      {u"TblError", u"String", false, 0, true, false},
      {u"TblSrchType", u"String", false, 0, true, true},
      {u"TblDefault", u"Boolean", false, 0, true, true},
      {u"TblCopy", u"Boolean", false, 0, true, true},
      {u"TblFilter", u"String", false, 0, true, false},
      {u"TblUserIDFld", u"String", false, 0, true, true},
      {u"TblSecurity", u"String", false, 0, true, true},
      {u"TblMasterTbl", u"String", false, 0, true, true},
      {u"TblMasterFld", u"String", false, 0, true, true},
      {u"TblDetailFld", u"String", false, 0, true, true},
      {u"TblSysGenUnits", u"String", false, 0, false, false},
      {u"TblSysGenOption", u"String", false, 0, false, false},
      {u"TblUserGenOption", u"String", false, 0, false, false},
      {u"TblOverwrite", u"Boolean", true, 1, true, true},
      {u"TblLoaded", u"Boolean", false, 0, true, true},
      {u"TblRptShowDetails", u"Boolean", true, 1, true, true},
      {u"TblRptShowGrandTotal", u"Boolean", true, 1, true, true},
      {u"TblReportType", u"String", false, 0, true, true},
      {u"TblShowReport", u"Boolean", true, 1, true, true},
      {u"TblRptShowPageTotal", u"Boolean", true, 1, true, true},
      {u"TblRowSum", u"Boolean", true, 1, true, true},
      {u"TblShowEmptyRows", u"Boolean", true, 1, true, true},
      {u"TblCustomSQL", u"String", false, 0, true, false},
      {u"TblCustomError", u"String", false, 0, true, false},
      {u"TblRptSrc", u"String", false, 0, true, true},
      {u"TblUseGlobal", u"Boolean", true, 1, true, true},
      {u"TblRecPerPage", u"Integer", true, 4, true, true},
      {u"TblRecPerPageList", u"String", true, 1, true, true},
      {u"TblPrinterFriendly", u"Boolean", true, 1, true, true},
      {u"TblExportHtml", u"Boolean", true, 1, true, true},
      {u"TblExportWord", u"Boolean", true, 1, true, true},
      {u"TblExportExcel", u"Boolean", true, 1, true, true},
      {u"TblExportXml", u"Boolean", true, 1, true, true},
      {u"TblExportCsv", u"Boolean", true, 1, true, true},
      {u"TblExportEmail", u"Boolean", true, 1, true, true},
      {u"TblExportType", u"String", true, 1, true, true},
      {u"TblRecPerRow", u"Integer", true, 4, true, true},
      {u"TblMultiDelete", u"Boolean", true, 1, true, true},
      {u"TblSortType", u"Integer", true, 4, true, true},
      {u"TblPagerStyle", u"Integer", true, 4, true, true},
      {u"TblTopPageLink", u"Boolean", true, 1, true, true},
      {u"TblBottomPageLink", u"Boolean", true, 1, true, true},
      {u"TblLinkOnLeft", u"Boolean", true, 1, true, true},
      {u"TblShowBlankListPage", u"Boolean", false, 0, true, true},
  };
  return catalog;
}
// Stops the build if the enumeration no longer ends at its 64th setting, the number of rows listed
// above.
static_assert(kTblShowBlankListPage + 1 == 64);

AGPTable::AGPTable() : AGPTable(*makeRef<EngineSession>()) {}

AGPTable::AGPTable(EngineSession& session) : session_(&session) {
  loadRegistryDefaults(session, properties(), installation().tableKey, MissingDefault::TypedZero);
}

AGPTable::AGPTable(EngineSession& session, const RegistryDefaults& defaults) : session_(&session) {
  defaults.applyTo(properties());
}

// Reads the same store as the one-argument constructor but hands back its failure instead of
// raising. A load can read it once and pass the result to the two-argument constructor.
Expected<RegistryDefaults> AGPTable::userDefaults(EngineSession& session) {
  return RegistryDefaults::read(session, tableCatalog(), installation().tableKey,
                                MissingDefault::TypedZero);
}

const ClassInfo& AGPTable::classInfo() const noexcept {
  return MemberTable<AGPTable>::get(u"AGPTable");
}

AGProperties& AGPTable::properties() {
  // Every accessor reaches the bag through here, so the bag exists, declared from the catalog,
  // before any setting is read or written.
  if (!properties_) properties_ = makeRef<AGProperties>(tableCatalog());
  return *properties_;
}

std::u16string AGPTable::GetV(const std::u16string& name) {
  return toString(getSettingText(properties(), name));
}

Variant AGPTable::SetV(const std::u16string& name, const std::u16string& value) {
  // Gives an empty Variant whatever was set.
  setSettingConverted(properties(), name, Variant(value));
  return Variant();
}

AGPCharts& AGPTable::charts() {
  // Charts are made in the table's session, so their menu and phrase cascades reach that session's
  // lists.
  if (!charts_) charts_ = makeRef<AGPCharts>(*session_);
  return *charts_;
}

AGPTable* tableOf(const AGPField& field) noexcept {
  // Only a table's own field list sets it.
  return static_cast<AGPTable*>(field.owningTable());
}

AGPFields& AGPTable::fields() {
  if (!fields_) {
    fields_ = makeRef<AGPFields>(*session_);
    // Lets tableOf find this table from any of its fields; terminate clears it again.
    fields_->setTable(this);
  }
  return *fields_;
}

std::u16string AGPTable::tblName() {
  return storedText(properties().setting(kTblName));
}

void AGPTable::setTblName(const std::u16string& name) {
  // Writes the bag only: menu entries and phrases keep the old name, which AGPTables::change
  // moves.
  properties().setting(kTblName) = Variant(name);
}

std::int16_t AGPTable::tblSeq() {
  // A read, which the table list must not count as a change of its numbering; a deleted row
  // is declared again, as every other read of one does.
  const AGProperties& bag = properties();
  // A held row is read through the const bag, so the read is not counted as a change. Only a
  // missing row goes on to the writing access, which declares it again. A value that does not
  // convert reads as 0.
  if (bag.holdsRow(kTblSeq)) return storedSeq(bag.setting(kTblSeq));
  return storedSeq(properties().setting(kTblSeq));
}

void AGPTable::setTblSeq(std::int16_t seq) {
  properties().setting(kTblSeq) = Variant(seq);
}

std::u16string AGPTable::tblType() {
  return storedText(properties().setting(kTblType));
}

void AGPTable::setTblVar(const std::u16string& name) {
  properties().setting(kTblVar) = Variant(name);
}

bool AGPTable::tblGen() {
  return toBool(properties().setting(kTblGen));
}

void AGPTable::setTblGen(bool generate) {
  properties().setting(kTblGen) = Variant(generate);
  // The name is read after the write, and menus are matched by the name the table carries now.
  showTableMenus(*session_, tblName(), generate);
}

void setTblGen(EngineSession& session, const std::vector<AGPTable*>& tables, bool generate) {
  std::vector<std::u16string> names;
  names.reserve(tables.size());
  for (AGPTable* table : tables) {
    // The bag is written directly rather than through setTblGen, so the menu list is walked once
    // for all the tables instead of once for each.
    table->properties().setting(kTblGen) = Variant(generate);
    names.push_back(table->tblName());
  }
  // The views point into names, which outlives the call; two tables of the same name make one
  // entry.
  showTableMenus(session, std::unordered_set<std::u16string_view>(names.begin(), names.end()),
                 generate);
}

void AGPTable::terminate() noexcept {
  // Charts before fields, each from the highest sequence number down; the name is the one the
  // table carries now.
  const std::u16string name = tblName();
  if (charts_) {
    try {
      // A failure here is swallowed so that the fields are still removed.
      charts_->deleteAll(name);
    } catch (...) {
    }
  }
  if (fields_) {
    try {
      fields_->removeAll(name);
    } catch (...) {
    }
    // Fields a failed deletion left, and the list itself, may outlive the table in a script.
    fields_->setTable(nullptr);
  }
}

AGControlItems& AGPTable::controlList() {
  if (!controlList_) controlList_ = makeRef<AGControlItems>();
  return *controlList_;
}

}  // namespace vantorel
