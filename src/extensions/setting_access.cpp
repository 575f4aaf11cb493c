/*
 * Gives scripts get and set access to an extension's settings at the project, database, table,
 * chart and field levels. The extension is found by name, and below the database level the table,
 * chart and field are found by name too. A setter writes only a setting the target bag declares
 * already. Table, chart and field setters also require the object in the project's model, and they
 * make the extension's missing entry from its declaration file before they write. Getters make no
 * entry: a missing extension, entry or setting gives Null.
 */
#include "extensions/setting_access.hpp"

#include "agp/agp.hpp"
#include "extensions/declarations.hpp"
#include "extensions/extension_operations.hpp"
#include "extensions/extensions.hpp"
#include "fields/fields.hpp"
#include "model/charts.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"

namespace vantorel {

namespace {

// Null is every getter's answer when anything along the path is missing.
Variant null() {
  return Variant::null();
}

// Stores the value as given when the bag declares the setting; never declares one.
bool store(AGProperties& bag, const std::u16string& att, const Variant& val) {
  // An att the bag does not declare gives False, so no setter can add a setting that is not
  // declared.
  const std::optional<SettingSlot> slot = bag.slotOf(att);
  if (!slot) return false;
  bag.setValue(*slot, val);
  return true;
}

Variant read(const AGProperties& bag, const std::u16string& att) {
  // A missing value and a missing entry both come back as Null, so a caller cannot tell them
  // apart.
  const Variant* value = bag.findValue(att);
  return value ? *value : null();
}

AGPTable* modelTable(AGP& proj, const std::u16string& name) {
  const Ref<AGPDatabase> db = proj.DB();
  // No database or an empty name gives nullptr, so the table-level setters fail on "" before the
  // extension is even looked up.
  return db && !name.empty() ? db->tables().find(name) : nullptr;
}

// The extension's table entry, made from the declaration file when missing.
AGPExtTable* tableEntry(AGP& proj, AGPExtension& extension, const std::u16string& tbl) {
  AGPExtTables& tables = extension.proj().db().tables();
  // An existing entry is used as it is; the declaration file is read only when the entry is
  // missing.
  if (AGPExtTable* entry = tables.find(tbl)) return entry;
  ExtensionDeclarations declarations;
  // With no declaration file, or one that fails to load, no entry is made and the setter gives
  // False.
  if (extension.xmlFile().empty() || !declarations.load(proj.session(), extension.xmlFile()))
    return nullptr;
  if (!AddExtendedTable(proj, extension.name(), tbl, declarations.node(DeclarationLevel::Table))) {
    return nullptr;
  }
  // The entry is looked up again because AddExtendedTable reports only whether it succeeded.
  return tables.find(tbl);
}

// The extension's table entry when the reader finds one; nothing is made.
AGPExtTable* existingTableEntry(AGP& proj, const std::u16string& ext, const std::u16string& tbl) {
  // Unlike the setters, this does not check the model, so a getter still reads an entry even when
  // the project's database has no table of that name.
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  return extension ? extension->proj().db().tables().find(tbl) : nullptr;
}

}  // namespace

bool SetExtProjAtt(AGP& proj, const std::u16string& ext, const std::u16string& att,
                   const Variant& val) {
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  // proj() is reached even here, so after this call isExtended() is true for the extension, and
  // db() makes its "DB" entry when there is none.
  return extension && store(extension->proj().properties(), att, val);
}

Variant GetExtProjAtt(AGP& proj, const std::u16string& ext, const std::u16string& att) {
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  // Reading also goes through proj(), so a get can mark the extension as extended.
  return extension ? read(extension->proj().properties(), att) : null();
}

bool SetExtDbAtt(AGP& proj, const std::u16string& ext, const std::u16string& att,
                 const Variant& val) {
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  return extension && store(extension->proj().db().properties(), att, val);
}

Variant GetExtDbAtt(AGP& proj, const std::u16string& ext, const std::u16string& att) {
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  return extension ? read(extension->proj().db().properties(), att) : null();
}

bool SetExtTblAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                  const std::u16string& att, const Variant& val) {
  // The table must exist in the model, or False comes back before any extension entry is made.
  if (!modelTable(proj, tbl)) return false;
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  if (!extension) return false;
  AGPExtTable* entry = tableEntry(proj, *extension, tbl);
  return entry && store(entry->properties(), att, val);
}

Variant GetExtTblAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                     const std::u16string& att) {
  AGPExtTable* entry = existingTableEntry(proj, ext, tbl);
  return entry ? read(entry->properties(), att) : null();
}

bool SetExtChartAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                    const std::u16string& chart, const std::u16string& att, const Variant& val) {
  AGPTable* table = modelTable(proj, tbl);
  // Both the table and its chart must exist in the model before any entry is made.
  if (!table || !table->charts().find(chart)) return false;
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  if (!extension) return false;
  AGPExtTable* entry = tableEntry(proj, *extension, tbl);
  if (!entry) return false;
  // A missing chart entry needs the declaration file read again, this time for its chart-level
  // node, even when tableEntry has just read the file for the table.
  if (!entry->charts().find(chart)) {
    ExtensionDeclarations declarations;
    if (extension->xmlFile().empty() || !declarations.load(proj.session(), extension->xmlFile()))
      return false;
    if (!AddExtendedChart(proj, extension->name(), tbl, chart,
                          declarations.node(DeclarationLevel::Chart))) {
      return false;
    }
  }
  AGPExtChart* chartEntry = entry->charts().find(chart);
  return chartEntry && store(chartEntry->properties(), att, val);
}

Variant GetExtChartAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                       const std::u16string& chart, const std::u16string& att) {
  AGPExtTable* entry = existingTableEntry(proj, ext, tbl);
  // A missing table entry or chart entry gives Null.
  AGPExtChart* chartEntry = entry ? entry->charts().find(chart) : nullptr;
  return chartEntry ? read(chartEntry->properties(), att) : null();
}

bool SetExtFldAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                  const std::u16string& fld, const std::u16string& att, const Variant& val) {
  AGPTable* table = modelTable(proj, tbl);
  // The model must hold the table and also the field, checked in that order.
  if (!table || !table->fields().find(fld)) return false;
  AGPExtension* extension = SharedExtensions(proj.session()).find(ext);
  if (!extension) return false;
  AGPExtTable* entry = tableEntry(proj, *extension, tbl);
  if (!entry) return false;
  // As with charts, a missing field entry is made from the field-level declarations, and it is
  // looked up again afterwards.
  if (!entry->fields().find(fld)) {
    ExtensionDeclarations declarations;
    if (extension->xmlFile().empty() || !declarations.load(proj.session(), extension->xmlFile()))
      return false;
    if (!AddExtendedField(proj, extension->name(), tbl, fld,
                          declarations.node(DeclarationLevel::Field))) {
      return false;
    }
  }
  AGPExtField* fieldEntry = entry->fields().find(fld);
  return fieldEntry && store(fieldEntry->properties(), att, val);
}

Variant GetExtFldAtt(AGP& proj, const std::u16string& ext, const std::u16string& tbl,
                     const std::u16string& fld, const std::u16string& att) {
  AGPExtTable* entry = existingTableEntry(proj, ext, tbl);
  AGPExtField* fieldEntry = entry ? entry->fields().find(fld) : nullptr;
  return fieldEntry ? read(fieldEntry->properties(), att) : null();
}

}  // namespace vantorel
