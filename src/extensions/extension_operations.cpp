/*
 * Keeps each registered extension's settings tree in step with the project model. Registration
 * reads the extension's declaration file afresh, declares its project and database settings when
 * their conditions hold, and gives every loaded table, with its charts and fields, an entry in the
 * extension's own tree; the Apply and Copy functions do the same for one object that appears
 * later. An entry is added only when the model object exists, the file has a node for that level,
 * no entry holds the name yet and the node's condition holds; its rows then come from that node's
 * attribute elements. The rename and delete functions carry the model's changes to every
 * extension's entries, walking a list of extensions taken before the walk.
 */
#include "extensions/extension_operations.hpp"

#include <set>
#include <vector>

#include "agp/agp.hpp"
#include "extensions/declarations.hpp"
#include "extensions/extensions.hpp"
#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "generator/control_conditions.hpp"
#include "generator/generation_run.hpp"
#include "model/chart.hpp"
#include "model/charts.hpp"
#include "model/database.hpp"
#include "model/model_items.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

// Empty and null count as false, and a value that cannot be converted counts as false instead of
// throwing, so callers can test any stored setting.
bool truthOf(const Variant& v) noexcept {
  try {
    return !v.isEmpty() && !v.isNull() && toBool(v);
  } catch (...) {
    return false;
  }
}

AGPTable* modelTable(AGP& proj, const std::u16string& name) {
  const Ref<AGPDatabase> db = proj.DB();
  // No database or an empty name gives no table.
  return db && !name.empty() ? db->tables().find(name) : nullptr;
}

bool tableLoaded(AGPTable& table) {
  // The table's loaded flag; the walks below give entries only to tables that have it set.
  return truthOf(table.properties().setting(kTblLoaded));
}

// Whether a declaration node's condition holds for the given current table and field. The
// condition language is generation's; outside a generation it runs in a run of its own, which
// must leave the project's expression engine and ProjErr as they were. A condition that cannot
// be evaluated does not hold.
}  // namespace

bool DeclarationHolds(AGP& proj, const xml::Node& node, const Ref<AGPTable>& table,
                      const Ref<AGPField>& field) {
  const std::u16string cond = GetCondAttr(node);
  // No condition, as on an empty node, holds; callers test for an empty node themselves where it
  // matters.
  if (cond.empty()) return true;
  EngineSession& session = proj.session();
  // The expression engine and the last error text are saved before the run and put back
  // afterwards, whether the condition evaluates, fails or throws.
  const Ref<Object> exParse = proj.exParseEngine();
  const std::u16string lastError = session.lastErrorText;
  bool holds = false;
  try {
    GenerationRun run(proj);
    run.currentTable = table;
    run.currentField = field;
    std::set<std::u16string>& said = SharedExtensions(session).conditionWarnings();
    // The run starts with the condition warnings the session has gathered and its own are merged
    // back, so each warning text is kept once in the session's set; a run that throws merges
    // nothing.
    run.warnings = said;
    holds = EvalCtrlCond(run, cond);
    said.insert(run.warnings.begin(), run.warnings.end());
  } catch (...) {
    // Any exception from the run or the condition means the condition does not hold.
    holds = false;
  }
  proj.exParseEngine() = exParse;
  session.lastErrorText = lastError;
  return holds;
}

namespace {

// The registered extensions in sequence order, held while a walk may change the list.
std::vector<Ref<AGPExtension>> extensionsInOrder(EngineSession& session) {
  std::vector<Ref<AGPExtension>> list;
  AGPExtensions& all = SharedExtensions(session);
  // i is 32-bit so the loop stops at INT16_MAX instead of wrapping the 16-bit index; null entries
  // are passed over.
  for (std::int32_t i = 1; i <= all.count() && i <= INT16_MAX; ++i) {
    if (Ref<AGPExtension> e = all.seq(static_cast<std::int16_t>(i))) list.push_back(std::move(e));
  }
  return list;
}

// The extension's declarations for one of the per-object operations; nothing when it has
// none or they do not read.
bool loadDeclarations(EngineSession& session, const AGPExtension& extension,
                      ExtensionDeclarations& declarations) {
  // An extension without a file name is not read, and a file that fails to load counts as no
  // declarations.
  return !extension.xmlFile().empty() && declarations.load(session, extension.xmlFile()).ok();
}

AGPExtTables& extensionTables(AGPExtension& extension) {
  // The table entries live in the extension's own project tree, not in the model.
  return extension.proj().db().tables();
}

// The seven chart settings an extension's chart entry takes over when it declares them.
void moveChartSettings(AGPChart& chart, AGProperties& entry) {
  AGProperties& bag = chart.properties();
  const auto text = [&](const char16_t* from, const char16_t* to) {
    // A text setting moves only when the chart holds a non-empty value and the entry declares the
    // target row; the entry then takes the value and the chart's is emptied, so the setting is
    // held in one place.
    const Ref<AGProperty> p = bag.item(from);
    const std::u16string value = storedText(p->value());
    if (value.empty() || !entry.exists(to)) return;
    entry.item(to)->setValue(Variant(value));
    p->setValue(Variant(std::u16string()));
  };
  const auto number = [&](const char16_t* from, const char16_t* to, bool positiveOnly,
                          bool asLong) {
    const Ref<AGProperty> p = bag.item(from);
    // A value that does not read as a number stays on the chart.
    const Expected<std::int32_t> read = tryToLong(p->value());
    if (!read) return;
    const std::int32_t value = *read;
    // positiveOnly skips zero and negatives (grid lines); otherwise only zero is skipped, so a
    // y-axis limit of -10 moves while 0 stays on the chart.
    if ((positiveOnly ? value <= 0 : value == 0) || !entry.exists(to)) return;
    // asLong keeps the 32-bit value; otherwise entry and chart both take 16-bit ones, e.g. 5 grid
    // lines become numDivLines 5 and the chart's setting 0.
    if (asLong) {
      entry.item(to)->setValue(Variant(value));
      p->setValue(Variant(std::int32_t{0}));
    } else {
      entry.item(to)->setValue(Variant(static_cast<std::int16_t>(value)));
      p->setValue(Variant(std::int16_t{0}));
    }
  };
  text(u"ChartChartBgColor", u"canvasBgColor");
  text(u"ChartChartBorderColor", u"canvasBorderColor");
  number(u"ChartNumGridLines", u"numDivLines", true, false);
  text(u"ChartGridColor", u"divLineColor");
  number(u"ChartYAxisMinValue", u"yAxisMinValue", false, true);
  number(u"ChartYAxisMaxValue", u"yAxisMaxValue", false, true);
  const Ref<AGProperty> rotated = bag.item(u"ChartXAxisNameRotated");
  // The rotated flag moves only when set and declared: the entry becomes true and the chart false.
  if (truthOf(rotated->value()) && entry.exists(u"rotateNames")) {
    entry.item(u"rotateNames")->setValue(Variant(true));
    rotated->setValue(Variant(false));
  }
}

// One table with its charts and fields gets its entries in one extension.
void extendTable(AGP& proj, const std::u16string& extName, AGPTable& table,
                 const ExtensionDeclarations& declarations) {
  const std::u16string tblName = table.tblName();
  // The table entry comes first because AddExtendedChart and AddExtendedField look it up. Its
  // result is not checked, so charts and fields still go into an entry that existed before, and
  // get none when the table has no entry.
  AddExtendedTable(proj, extName, tblName, declarations.node(DeclarationLevel::Table));
  AGPCharts& charts = table.charts();
  // c is 32-bit and capped at INT16_MAX because seq takes a 16-bit index.
  for (std::int32_t c = 1; c <= charts.count() && c <= INT16_MAX; ++c) {
    if (const Ref<AGPChart> chart = charts.seq(static_cast<std::int16_t>(c))) {
      AddExtendedChart(proj, extName, tblName, chart->chartName(),
                       declarations.node(DeclarationLevel::Chart));
    }
  }
  AGPFields& fields = table.fields();
  for (std::int32_t f = 1; f <= fields.count() && f <= INT16_MAX; ++f) {
    if (const Ref<AGPField> field = fields.seq(static_cast<std::int16_t>(f))) {
      AddExtendedField(proj, extName, tblName, field->FldName(),
                       declarations.node(DeclarationLevel::Field));
    }
  }
}

// The table entry of an extension, when the extension is registered and has one.
AGPExtTable* extensionTable(EngineSession& session, const std::u16string& extName,
                            const std::u16string& tblName) {
  AGPExtension* extension = SharedExtensions(session).find(extName);
  // Null when the extension is not registered or has no entry for the table.
  return extension ? extensionTables(*extension).find(tblName) : nullptr;
}

}  // namespace

void ExtendLoadedTables(AGP& proj, const std::u16string& extName,
                        const ExtensionDeclarations& declarations) {
  const Ref<AGPDatabase> db = proj.DB();
  if (!db) return;
  AGPTables& tables = db->tables();
  for (std::int32_t i = 1; i <= tables.count() && i <= INT16_MAX; ++i) {
    const Ref<AGPTable> table = tables.seq(static_cast<std::int16_t>(i));
    // Tables without the loaded flag are passed over; ApplyExtensionsToTable tests the same flag.
    if (table && tableLoaded(*table)) extendTable(proj, extName, *table, declarations);
  }
}

Ref<AGPExtension> RegisterExtension(EngineSession& session, const std::u16string& name,
                                    const std::u16string& templateFile,
                                    const std::u16string& xmlFile) {
  AGPExtensions& list = SharedExtensions(session);
  // A failing add, or a name the list then does not find, registers nothing and gives null.
  if (!list.add(name)) return nullptr;
  Ref<AGPExtension> extension = list.named(name);
  if (!extension) return nullptr;
  extension->setTemplateFile(templateFile);
  extension->setXmlFile(xmlFile);
  // A registered extension starts enabled.
  extension->setEnabled(true);
  return extension;
}

void DeclareExtensionLevels(AGP& proj, AGPExtension& extension,
                            const ExtensionDeclarations& declarations) {
  const xml::Node projectNode = declarations.node(DeclarationLevel::Project);
  // Conditions at these two levels run with no current table or field, and an empty node holds but
  // declares nothing; the settings go into the extension's own project and database bags.
  if (DeclarationHolds(proj, projectNode, nullptr, nullptr)) {
    LoadAttributeDefs(extension.proj().properties(), projectNode);
  }
  // The database level is declared only when the model has a database.
  if (!proj.DB()) return;
  const xml::Node databaseNode = declarations.node(DeclarationLevel::Database);
  if (DeclarationHolds(proj, databaseNode, nullptr, nullptr)) {
    LoadAttributeDefs(extension.proj().db().properties(), databaseNode);
  }
}

bool AddExtension(AGP& proj, const std::u16string& name, const std::u16string& templateFile,
                  const std::u16string& xmlFile) {
  const Ref<AGPExtension> extension =
      RegisterExtension(proj.session(), name, templateFile, xmlFile);
  // Only a failed registration gives false; from here on the extension stays registered even when
  // its file is missing or does not read.
  if (!extension) return false;
  if (xmlFile.empty()) return true;
  ExtensionDeclarations declarations;
  if (!declarations.load(proj.session(), xmlFile)) return true;
  // Project and database settings are declared before the table entries are made.
  DeclareExtensionLevels(proj, *extension, declarations);
  ExtendLoadedTables(proj, extension->name(), declarations);
  return true;
}

Variant GetExtDefault(AGP& proj, const std::u16string& extName, const std::u16string& nodeType,
                      const std::u16string& attName) {
  AGPExtension* extension = SharedExtensions(proj.session()).find(extName);
  if (!extension) return Variant(std::u16string());
  ExtensionDeclarations declarations;
  // Each call reads the declaration file afresh; an unregistered extension or one without a file
  // gives "".
  if (extension->xmlFile().empty() || !declarations.load(proj.session(), extension->xmlFile())) {
    return Variant(std::u16string());
  }
  // An unknown node type reads the project node.
  return DeclaredDefault(declarations.node(declarationLevelNamed(nodeType)), attName);
}

void LoadExtensions(AGP& proj) {
  // The session's accessor, so that a load reads the snapshot it pinned.
  cRegistry& registry = proj.session().registry;
  // The current-user hive and the extensions section are set on the accessor before its section
  // names are listed; when listing fails, no extension is loaded.
  registry.ClassKey(kHkeyCurrentUser);
  registry.SectionKey(installation().extensionsKey);
  const Expected<std::vector<std::u16string>> subkeys = registry.trySectionNames();
  if (!subkeys) return;
  const auto value = [&proj](const std::u16string& key, const char16_t* name) {
    const Expected<Variant> stored = tryGetRegValue(proj.session(), u"HKCU", key, name);
    // A missing or unconvertible value becomes "", so the extension is added with that part empty.
    if (!stored) return std::u16string();
    Expected<std::u16string> text = tryToString(*stored);
    return text ? std::move(*text) : std::u16string();
  };
  for (const std::u16string& subkey : *subkeys) {
    const std::u16string key = installation().extensionsKey + u"\\" + subkey;
    // Each subkey is registered in the order listed, and a failure for one does not stop the
    // others.
    AddExtension(proj, value(key, u"Name"), value(key, u"Template"), value(key, u"XmlFile"));
  }
}

bool AddExtendedTable(AGP& proj, const std::u16string& extName, const std::u16string& tblName,
                      const xml::Node& tblNode) {
  AGPTable* table = modelTable(proj, tblName);
  if (!table) return false;
  AGPExtension* extension = SharedExtensions(proj.session()).find(extName);
  if (!extension) return false;
  AGPExtTables& tables = extensionTables(*extension);
  // An empty node, or an entry already held under the name, adds nothing and gives false.
  if (!tblNode || tables.find(tblName)) return false;
  // The condition runs with this table current.
  if (!DeclarationHolds(proj, tblNode, Ref<AGPTable>(table), nullptr)) return false;
  if (!tables.add(tblName)) return false;
  // Rows are declared only after add succeeded; a failed add gives false.
  if (AGPExtTable* entry = tables.find(tblName)) LoadAttributeDefs(entry->properties(), tblNode);
  return true;
}

bool AddExtendedChart(AGP& proj, const std::u16string& extName, const std::u16string& tblName,
                      const std::u16string& chartName, const xml::Node& chartNode) {
  AGPExtTable* entry = extensionTable(proj.session(), extName, tblName);
  if (!entry || !chartNode) return false;
  AGPExtCharts& charts = entry->charts();
  if (charts.find(chartName)) return false;
  // The chart condition runs with neither a current table nor a current field.
  if (!DeclarationHolds(proj, chartNode, nullptr, nullptr)) return false;
  if (!charts.add(chartName)) return false;
  AGPExtChart* chartEntry = charts.find(chartName);
  // When add succeeds but find misses, the result is true with no rows declared.
  if (!chartEntry) return true;
  // Rows are declared before the move because moveChartSettings only fills rows the entry
  // declares; in the other order nothing would move.
  LoadAttributeDefs(chartEntry->properties(), chartNode);
  // Without a matching model chart the entry keeps its declared defaults.
  if (AGPTable* table = modelTable(proj, tblName)) {
    if (AGPChart* chart = table->charts().find(chartName)) {
      moveChartSettings(*chart, chartEntry->properties());
    }
  }
  return true;
}

bool AddExtendedField(AGP& proj, const std::u16string& extName, const std::u16string& tblName,
                      const std::u16string& fldName, const xml::Node& fldNode) {
  AGPTable* table = modelTable(proj, tblName);
  AGPField* field = table ? table->fields().find(fldName) : nullptr;
  // Both the model table and the field must exist before any entry is made.
  if (!field) return false;
  AGPExtTable* entry = extensionTable(proj.session(), extName, tblName);
  if (!entry || !fldNode) return false;
  AGPExtFields& fields = entry->fields();
  if (fields.find(fldName)) return false;
  // The condition runs with both the table and the field current.
  if (!DeclarationHolds(proj, fldNode, Ref<AGPTable>(table), Ref<AGPField>(field))) return false;
  if (!fields.add(fldName)) return false;
  if (AGPExtField* fieldEntry = fields.find(fldName)) {
    LoadAttributeDefs(fieldEntry->properties(), fldNode);
  }
  return true;
}

void ApplyExtensionsToTable(AGP& proj, const std::u16string& tableName) {
  AGPTable* table = modelTable(proj, tableName);
  if (!table) return;
  // Holds the table for the whole walk over the extensions.
  const Ref<AGPTable> hold(table);
  for (const Ref<AGPExtension>& extension : extensionsInOrder(proj.session())) {
    ExtensionDeclarations declarations;
    // The loaded flag is read again for each extension.
    if (!loadDeclarations(proj.session(), *extension, declarations) || !tableLoaded(*table))
      continue;
    extendTable(proj, extension->name(), *table, declarations);
  }
}

void ApplyExtensionsToChart(AGP& proj, const std::u16string& tableName,
                            const std::u16string& chartName) {
  AGPTable* table = modelTable(proj, tableName);
  // Nothing happens unless the model table, the chart and the loaded flag are all present.
  if (!table || !table->charts().find(chartName) || !tableLoaded(*table)) return;
  for (const Ref<AGPExtension>& extension : extensionsInOrder(proj.session())) {
    ExtensionDeclarations declarations;
    if (!loadDeclarations(proj.session(), *extension, declarations)) continue;
    // The entry is keyed by the table's name as the model holds it, not by the text the caller
    // passed.
    AddExtendedChart(proj, extension->name(), table->tblName(), chartName,
                     declarations.node(DeclarationLevel::Chart));
  }
}

void ApplyExtensionsToField(AGP& proj, const std::u16string& tableName,
                            const std::u16string& fieldName) {
  AGPTable* table = modelTable(proj, tableName);
  if (!table || !table->fields().find(fieldName) || !tableLoaded(*table)) return;
  for (const Ref<AGPExtension>& extension : extensionsInOrder(proj.session())) {
    ExtensionDeclarations declarations;
    if (!loadDeclarations(proj.session(), *extension, declarations)) continue;
    AddExtendedField(proj, extension->name(), table->tblName(), fieldName,
                     declarations.node(DeclarationLevel::Field));
  }
}

void CopyChartToExtensions(AGP& proj, const std::u16string& tableName,
                           const std::u16string& oldChartName, const std::u16string& newChartName) {
  AGPTable* table = modelTable(proj, tableName);
  // Both charts must already exist in the model and the table must be loaded.
  if (!table || !table->charts().find(oldChartName) || !table->charts().find(newChartName) ||
      !tableLoaded(*table)) {
    return;
  }
  const std::u16string tblName = table->tblName();
  for (const Ref<AGPExtension>& extension : extensionsInOrder(proj.session())) {
    ExtensionDeclarations declarations;
    if (!loadDeclarations(proj.session(), *extension, declarations)) continue;
    AGPExtTable* entry = extensionTables(*extension).find(tblName);
    AGPExtChart* oldEntry = entry ? entry->charts().find(oldChartName) : nullptr;
    // Only extensions with an entry for the old chart take part; that entry is held so it stays
    // alive while the new one is added.
    if (!oldEntry) continue;
    const Ref<AGPExtChart> holdOld(oldEntry);
    // The new entry gets the chart node's defaults plus the moved chart settings; when it cannot
    // be made, including when an entry already holds the new name, that extension is skipped, so
    // an existing entry is never overwritten.
    if (!AddExtendedChart(proj, extension->name(), tblName, newChartName,
                          declarations.node(DeclarationLevel::Chart))) {
      continue;
    }
    AGPExtChart* newEntry = entry->charts().find(newChartName);
    if (!newEntry) continue;
    // Each setting whose record is marked sync is then copied from the old entry, overriding what
    // the add put there; other rows keep their defaults.
    oldEntry->properties().forEachSetting(
        [&](SettingSlot, const SettingRecord& record, const Variant& value) {
          if (record.sync) newEntry->properties().item(record.name)->setValue(value);
        });
  }
}

bool DeleteExtension(EngineSession& session, const std::u16string& name) {
  // Removal by name; the result is the list's own.
  return SharedExtensions(session).remove(Variant(name));
}

// ---- following the model ----

void ExtensionsRenameTable(EngineSession& session, const std::u16string& oldName,
                           const std::u16string& newName) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTables& tables = extensionTables(*extension);
    // Only an existing table entry is renamed; a refused change, such as a new name held already,
    // is not reported.
    if (tables.find(oldName)) tables.change(oldName, newName);
  }
}

void ExtensionsDeleteTable(EngineSession& session, const std::u16string& name) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTables& tables = extensionTables(*extension);
    AGPExtTable* entry = tables.find(name);
    if (!entry) continue;
    // Held so its charts and fields can be emptied before the entry itself goes.
    const Ref<AGPExtTable> hold(entry);
    AGPExtCharts& charts = entry->charts();
    // Counting down from Count keeps the sequence numbers still to visit below the one just
    // removed.
    for (std::int32_t j = charts.count(); j >= 1; --j) {
      if (const Ref<AGPExtChart> c = charts.seq(static_cast<std::int16_t>(j))) {
        charts.remove(Variant(c->name()));
      }
    }
    AGPExtFields& fields = entry->fields();
    for (std::int32_t j = fields.count(); j >= 1; --j) {
      if (const Ref<AGPExtField> f = fields.seq(static_cast<std::int16_t>(j))) {
        fields.remove(Variant(f->name()));
      }
    }
    // The table entry is removed only after its charts and fields.
    tables.remove(Variant(name));
  }
}

void ExtensionsRenameChart(EngineSession& session, const std::u16string& table,
                           const std::u16string& oldName, const std::u16string& newName) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTable* entry = extensionTables(*extension).find(table);
    // Each extension's chart entry follows the rename only where the old name is held.
    if (entry && entry->charts().find(oldName)) entry->charts().change(oldName, newName);
  }
}

void ExtensionsDeleteChart(EngineSession& session, const std::u16string& table,
                           const std::u16string& chart) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTable* entry = extensionTables(*extension).find(table);
    // An extension without an entry for the table or the chart is passed over.
    if (entry && entry->charts().find(chart)) entry->charts().remove(Variant(chart));
  }
}

void ExtensionsRenameField(EngineSession& session, const std::u16string& table,
                           const std::u16string& oldName, const std::u16string& newName) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTable* entry = extensionTables(*extension).find(table);
    // Field entries follow a rename the same way; a change refused because the new name is held
    // leaves the old entry as it was.
    if (entry && entry->fields().find(oldName)) entry->fields().change(oldName, newName);
  }
}

void ExtensionsDeleteField(EngineSession& session, const std::u16string& table,
                           const std::u16string& field) {
  for (const Ref<AGPExtension>& extension : extensionsInOrder(session)) {
    AGPExtTable* entry = extensionTables(*extension).find(table);
    // Only a field entry that exists under the table's entry is removed.
    if (entry && entry->fields().find(field)) entry->fields().remove(Variant(field));
  }
}

}  // namespace vantorel
