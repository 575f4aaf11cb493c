/*
 * Fills a table or view of the model from an Access definition already read from the file. The
 * object's type is set first, and unless a dynamic whole-file load defers the reading, the named
 * columns become fields with their DAO definitions. A table's indexes then mark its key and unique
 * fields, and finish sets it generated, applies the table defaults and sets it loaded last. The
 * overload that takes the file reads the table first and returns the read failure unchanged.
 */
#include "database/access_table_loader.hpp"

#include <string>
#include <vector>

#include "database/access_database_loader.hpp"
#include "fields/field_settings.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace access = data::access;

namespace {

// A dynamic whole-file load leaves the reading to the later single-object load.
bool registerOnly(const DatabaseLoad& load, AGPTable& table, bool bLoadAll) {
  // Only a whole-file load with dynamicLoad set defers the reading; the object stays not
  // generated, not loaded and without fields.
  if (!bLoadAll || !load.dynamicLoad) return false;
  table.properties().setting(kTblGen) = Variant(false);
  table.properties().setting(kTblLoaded) = Variant(false);
  return true;
}

Expected<> addFields(DatabaseLoad& load, AGPTable& table,
                     const std::vector<access::AccessColumn>& columns) {
  AGPFields& fields = table.fields();
  const std::u16string tableName = table.tblName();
  // Unnamed columns and duplicates that differ only in letter case are dropped first, so each name
  // reaches addLoadedField once.
  for (const access::AccessColumn* column : loadedAccessColumns(columns)) {
    const Expected<bool> added = addLoadedField(load, fields, tableName, column->name);
    if (!added) return added.failure();
    if (!*added) continue;
    // A field just made takes every definition the file gives; one it refused would keep its
    // user defaults, and the table would still load.
    if (Ref<AGPField> field = fields.named(column->name)) {
      static_cast<void>(field->LoadFld_DAO(daoFieldDefinition(*column), load.fieldDefaults()));
    }
  }
  return {};
}

void applyIndex(AGPTable& table, const access::AccessIndex& index) {
  AGPFields& fields = table.fields();
  if (index.primary()) {
    for (const std::u16string& name : index.fields) {
      if (Ref<AGPField> field = fields.named(name)) field->setFldIsPrimaryKey(true);
    }
    // The key setting is the key fields joined one per line and passed through SortLines.
    table.properties().setting(kTblKey) =
        Variant(toString(SortLines(Variant(join(index.fields, u"\r\n")))));
  }
  // Only a one-field unique index marks a field, so a unique index over several fields marks none;
  // a one-field primary key marked unique gets the flag too.
  if (index.fields.size() == 1 && index.unique) {
    if (Ref<AGPField> field = fields.named(index.fields.front())) {
      field->properties().setting(kFldUniqueIdx) = Variant(true);
    }
  }
}

void finish(const DatabaseLoad& load, AGPTable& table) {
  // Loaded is set last, after the table defaults are applied.
  table.properties().setting(kTblGen) = Variant(true);
  table.LoadTableDefault(load.tableDefaults());
  table.properties().setting(kTblLoaded) = Variant(true);
}

}  // namespace

AccessFieldDefinition daoFieldDefinition(const access::AccessColumn& column) {
  AccessFieldDefinition definition;
  definition.Name = column.name;
  definition.Type = column.daoType;
  definition.Size = column.size;
  definition.Attributes = column.attributes;
  definition.AllowZeroLength = column.allowZeroLength;
  definition.Required = column.required;
  definition.Caption = column.caption;
  return definition;
}

Expected<> LoadTbl_DAO(DatabaseLoad& load, AGPTable& table, const access::AccessTable& definition,
                       bool bLoadAll) {
  table.properties().setting(kTblType) = Variant(std::u16string(u"TABLE"));
  // The type is set even when the reading is deferred.
  if (registerOnly(load, table, bLoadAll)) return {};
  if (Expected<> added = addFields(load, table, definition.columns); !added) return added;
  for (const access::AccessIndex& index : definition.indexes) applyIndex(table, index);
  // A note about the indexes goes to the table's error setting, and the table still loads.
  if (!definition.indexNote.empty()) {
    table.properties().setting(kTblError) = Variant(definition.indexNote);
  }
  finish(load, table);
  return {};
}

Expected<> LoadTbl_DAO(DatabaseLoad& load, AGPTable& table, access::AccessFile& file,
                       std::u16string_view name, bool bLoadAll) {
  const Expected<access::AccessTable> definition = file.readTable(name);
  if (!definition) return definition.failure();
  return LoadTbl_DAO(load, table, *definition, bLoadAll);
}

Expected<> LoadView_DAO(DatabaseLoad& load, AGPTable& table, const access::AccessQuery& definition,
                        bool bLoadAll) {
  table.properties().setting(kTblType) = Variant(std::u16string(u"VIEW"));
  if (registerOnly(load, table, bLoadAll)) return {};
  if (Expected<> added = addFields(load, table, definition.columns); !added) return added;
  finish(load, table);
  return {};
}

}  // namespace vantorel
