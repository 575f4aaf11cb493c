#include "sync/field_marks.hpp"

#include <algorithm>
#include <cstddef>

#include "agp/extension_hooks.hpp"
#include "database/mysql_fields.hpp"
#include "fields/field_settings.hpp"
#include "fields/field_types.hpp"
#include "fields/fields.hpp"
#include "foundation/setting_values.hpp"
#include "platform/text/strings.hpp"
#include "schema/definition_copies.hpp"
#include "schema/live_schema.hpp"
#include "sync/sync_run.hpp"

namespace vantorel {

std::vector<Ref<AGPField>> fieldsOf(AGPTable& table) {
  std::vector<Ref<AGPField>> out;
  AGPFields& fields = table.fields();
  for (std::size_t f = 0, n = static_cast<std::size_t>(fields.count()); f < n; ++f) {
    out.emplace_back(&fields.at(f));
  }
  return out;
}

std::u16string typeText(std::int16_t type) {
  return toU16(static_cast<long long>(type));
}

namespace {

// The sizes of the old type's input go with it (a text box's length, a text area's lines): the
// new type's defaults set those it uses, as they do for a new field.
void forgetInputSizes(AGPField& field) {
  for (const SettingSlot slot : {kFldTagSize, kFldTagMaxLength, kFldTagCols, kFldTagRows}) {
    field.properties().setting(slot) = Variant();
  }
}

std::size_t positionOf(AGPFields& fields, const AGPField& field) {
  for (std::size_t i = 0, n = static_cast<std::size_t>(fields.count()); i < n; ++i) {
    if (&fields.at(i) == &field) return i;
  }
  return 0;
}

// Each added field goes where its column is, as a load would put it: right after the field of
// the nearest column before it, or first.
void placeAsColumns(AGPTable& table, const AGSchemaTable& rec,
                    const std::vector<Ref<AGPField>>& added) {
  AGPFields& fields = table.fields();
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    AGPField* field = fields.find(rec.TblFields.fld[j].FldName);
    const bool isAdded = std::any_of(added.begin(), added.end(),
                                     [&](const Ref<AGPField>& a) { return a.get() == field; });
    if (!field || !isAdded) continue;
    std::size_t to = 0;
    for (std::size_t k = j - 1; k >= 1; --k) {
      if (const AGPField* before = fields.find(rec.TblFields.fld[k].FldName)) {
        const std::size_t at = positionOf(fields, *before);
        to = positionOf(fields, *field) < at ? at : at + 1;
        break;
      }
    }
    fields.moveTo(*field, to);
  }
}

}  // namespace

void copyColumn(const SyncRun& run, AGPField& field, const AGSchemaField& sf, bool bNew) {
  AGProperties& bag = field.properties();
  const bool wasRequired = settingAsBool(bag.setting(kFldReq));
  const std::int32_t wasSize = settingAsLong(bag.setting(kFldSize));
  CopyFieldFromSchema(field, sf, bNew ? &run.newFields : nullptr);
  if (!run.options.asFreshLoad) return;
  if (bNew) {
    // A load gives a new field the column's default where the database reports one, and an
    // enum's values as the choices of a select (a set's as check boxes).
    if (!sf.FldDefault.isEmpty()) bag.setting(kFldDefault) = sf.FldDefault;
    if (sf.FldTagValues.empty()) return;
    if (startsWithNoCase(sf.FldTypeName, u"set")) {
      bag.setting(kFldTagValues) = Variant(sf.FldTagValues);
      bag.setting(kFldHtmlTag) = Variant(u"CHECKBOX");
    } else {
      applyEnumTagValues(field, sf.FldTagValues);
    }
    return;
  }
  // A setting still as a load left it follows the column; one the user set apart stays.
  if (wasRequired != sf.FldReq && settingAsBool(bag.setting(kFldRequired)) == wasRequired) {
    bag.setting(kFldRequired) = Variant(sf.FldReq);
  }
  const bool textBox =
      (sf.FldType == adoType::kVarChar || sf.FldType == adoType::kVarWChar) && !sf.FldAutoIncrement;
  if (textBox && wasSize != sf.FldSize && settingAsLong(bag.setting(kFldTagMaxLength)) == wasSize) {
    bag.setting(kFldTagMaxLength) = Variant(sf.FldSize);
  }
}

void keepUnchangedFields(const SyncRun& run, AGPTable& table, const AGSchemaTable& rec) {
  // Copying a column's settings adds and removes no field: the list is taken once.
  const std::vector<Ref<AGPField>> fields = fieldsOf(table);
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    const AGSchemaField& sf = rec.TblFields.fld[j];
    for (const Ref<AGPField>& field : fields) {
      if (settingAsBool(field->properties().setting(kFldSync)) || field->FldType() != sf.FldType ||
          field->FldName() != sf.FldName) {
        continue;
      }
      field->properties().setting(kFldSync) = Variant(true);
      copyColumn(run, *field, sf, false);
      break;
    }
  }
}

void followColumns(SyncRun& run, AGPTable& table, const AGSchemaTable& rec,
                   const ColumnPassTexts& texts) {
  keepUnchangedFields(run, table, rec);
  const std::u16string name = table.tblName();
  AGPFields& fields = table.fields();
  std::vector<Ref<AGPField>> added;
  for (std::size_t j = 1, m = fieldRecordCount(rec); j <= m; ++j) {
    const AGSchemaField& sf = rec.TblFields.fld[j];
    Ref<AGPField> field;
    if (fields.find(sf.FldName)) {
      field = fields.named(sf.FldName);
      if (!field || field->FldType() == sf.FldType) continue;
      const std::u16string message = std::u16string(texts.typeChanged) +
                                     typeText(field->FldType()) + u" to " + typeText(sf.FldType);
      if (run.options.asFreshLoad) forgetInputSizes(*field);
      field->properties().setting(kFldSyncMessage) = Variant(message);
      run.log.AddSyncLog(u"C", u"Field", name, field->FldName(), message);
    } else if (fields.add(name, sf.FldName)) {
      field = fields.named(sf.FldName);
      if (!field) continue;
      field->properties().setting(kFldSyncMessage) = Variant(std::u16string(texts.added));
      run.log.AddSyncLog(u"A", u"Field", name, field->FldName(), std::u16string(texts.added));
      added.push_back(field);
    } else {
      continue;
    }
    field->properties().setting(kFldSync) = Variant(true);
    copyColumn(run, *field, sf, true);
    hooks::ApplyExtensionsToField(run.project, name, field->FldName());
  }
  if (run.options.asFreshLoad && !added.empty()) placeAsColumns(table, rec, added);
}

void removeUnmatchedFields(SyncRun& run, AGPTable& table) {
  if (!run.options.removals) return;
  const std::u16string name = table.tblName();
  for (const Ref<AGPField>& field : fieldsOf(table)) {
    if (settingAsBool(field->properties().setting(kFldSync))) continue;
    run.log.AddSyncLog(u"D", u"Field", name, field->FldName(), u"Delete field");
    table.fields().remove(name, Variant(field->FldName()));
  }
}

}  // namespace vantorel
