/*
 * Writes a table's or field's definition into the model's property bags, taking it either from a
 * snapshot record or from another model object. A model-to-model copy first reads the source's bag
 * into a snapshot-form record, then passes it to the same writer the snapshot path uses, so both
 * paths set identical settings. A non-null defaults pointer marks an object just made: it then
 * takes further settings and loads the defaults of its type. With nullptr, those settings stay as
 * the object had them.
 */
#include "schema/definition_copies.hpp"

#include "fields/field_settings.hpp"
#include "foundation/setting_values.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace {

// A model object's definition in the snapshot's form, so that a copy from the model and a copy
// from the live schema are one and the same.
AGSchemaTable tableDefinitionOf(AGPTable& table) {
  // Only the six settings InitSyncedCustomView writes are read, each converted to the record's
  // type so the record holds plain text and flags.
  AGProperties& bag = table.properties();
  AGSchemaTable rec;
  rec.TblName = table.tblName();
  rec.TblType = settingAsText(bag.setting(kTblType));
  rec.TblKey = settingAsText(bag.setting(kTblKey));
  rec.TblUpdatable = settingAsBool(bag.setting(kTblUpdatable));
  rec.TblSQL = settingAsText(bag.setting(kTblSQL));
  rec.TblGen = settingAsBool(bag.setting(kTblGen));
  return rec;
}

AGSchemaField fieldDefinitionOf(AGPField& field) {
  AGProperties& bag = field.properties();
  AGSchemaField rec;
  rec.FldName = field.FldName();
  rec.FldType = settingAsInteger(bag.setting(kFldType));
  rec.FldTypeName = settingAsText(bag.setting(kFldTypeName));
  rec.FldIsPrimaryKey = settingAsBool(bag.setting(kFldIsPrimaryKey));
  rec.FldAutoIncrement = settingAsBool(bag.setting(kFldAutoIncrement));
  rec.FldAttribute = settingAsLong(bag.setting(kFldAttribute));
  rec.FldReq = settingAsBool(bag.setting(kFldReq));
  rec.FldSize = settingAsLong(bag.setting(kFldSize));
  rec.FldSupport = settingAsBool(bag.setting(kFldSupport));
  rec.FldUniqueIdx = settingAsBool(bag.setting(kFldUniqueIdx));
  rec.FldZeroLen = settingAsBool(bag.setting(kFldZeroLen));
  rec.FldQuoteS = settingAsText(bag.setting(kFldQuoteS));
  rec.FldQuoteE = settingAsText(bag.setting(kFldQuoteE));
  rec.FldTagValues = settingAsText(bag.setting(kFldTagValues));
  // FldDefault stays the stored Variant without conversion, and CopyFieldFromSchema writes it back
  // unchanged.
  rec.FldDefault = bag.setting(kFldDefault);
  rec.FldCaption = settingAsText(bag.setting(kFldCaption));
  return rec;
}

}  // namespace

bool isValueListType(const std::u16string& typeName) {
  // Only the first four characters are folded and compared as a prefix. "ENUM('a','b')" gives
  // "enum" and matches, and "SET('x')" gives "set(", whose first three are "set". Neither "int"
  // nor an empty name matches.
  const std::u16string lower = toLower(typeName.substr(0, 4));
  return lower == u"enum" || lower.substr(0, 3) == u"set";
}

void InitSyncedCustomView(AGPTable& table, const AGSchemaTable& rec,
                          const NewTableDefaults* newTable) {
  AGProperties& bag = table.properties();
  bag.setting(kTblUpdatable) = Variant(rec.TblUpdatable);
  bag.setting(kTblSQL) = Variant(rec.TblSQL);
  // A new table also takes its type, key, generation switch and loaded flag. TblType is written
  // before LoadTableDefault, so the defaults loaded are those of the copied type.
  if (newTable) {
    bag.setting(kTblType) = Variant(rec.TblType);
    table.setTblGen(rec.TblGen);
    bag.setting(kTblLoaded) = Variant(true);
    bag.setting(kTblKey) = Variant(rec.TblKey);
    table.LoadTableDefault(*newTable);
  } else if (settingAsText(bag.setting(kTblKey)).empty()) {
    bag.setting(kTblKey) = Variant(rec.TblKey);
  }
}

void CopyTableDefinition(AGPTable& target, AGPTable& source, const NewTableDefaults* newTable) {
  InitSyncedCustomView(target, tableDefinitionOf(source), newTable);
}

void CopyFieldFromSchema(AGPField& field, const AGSchemaField& rec,
                         const NewFieldDefaults* newField) {
  AGProperties& bag = field.properties();
  bag.setting(kFldType) = Variant(rec.FldType);
  bag.setting(kFldTypeName) = Variant(rec.FldTypeName);
  bag.setting(kFldIsPrimaryKey) = Variant(rec.FldIsPrimaryKey);
  bag.setting(kFldAutoIncrement) = Variant(rec.FldAutoIncrement);
  bag.setting(kFldAttribute) = Variant(rec.FldAttribute);
  bag.setting(kFldReq) = Variant(rec.FldReq);
  bag.setting(kFldSize) = Variant(rec.FldSize);
  bag.setting(kFldSupport) = Variant(rec.FldSupport);
  bag.setting(kFldUniqueIdx) = Variant(rec.FldUniqueIdx);
  bag.setting(kFldZeroLen) = Variant(rec.FldZeroLen);
  bag.setting(kFldQuoteS) = Variant(rec.FldQuoteS);
  bag.setting(kFldQuoteE) = Variant(rec.FldQuoteE);
  // Other types keep the value list and default they had, so a copy from a non-list column never
  // clears them.
  if (isValueListType(rec.FldTypeName)) {
    bag.setting(kFldTagValues) = Variant(rec.FldTagValues);
    bag.setting(kFldDefault) = rec.FldDefault;
  }
  if (newField) {
    // A new field is generated exactly when the column is supported, and required exactly when the
    // column is required.
    bag.setting(kFldGenerate) = Variant(rec.FldSupport);
    bag.setting(kFldRequired) = Variant(rec.FldReq);
    bag.setting(kFldCaption) = Variant(rec.FldCaption);
    // The settings it reads were written just now or kept from the model; one a script left
    // that does not convert stops the copy, as it always has.
    field.LoadFldDefault(*newField).value();
  }
  if (rec.generated) {
    // The server computes it and refuses a value for it: no form writes it, whatever the
    // project said before.
    bag.setting(kFldAdd) = Variant(false);
    bag.setting(kFldEdit) = Variant(false);
  }
}

void CopyFieldDefinition(AGPField& target, AGPField& source, const NewFieldDefaults* newField) {
  CopyFieldFromSchema(target, fieldDefinitionOf(source), newField);
}

}  // namespace vantorel
