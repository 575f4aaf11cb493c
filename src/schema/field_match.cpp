// Whether a stored field still agrees with the live column (or a report's field with its source
// field): the schema settings only. Type names, defaults, captions and quoting are not compared.
// And the one walk the check's passes count their fields with.
#include <string>
#include <utility>
#include <vector>

#include "fields/field_settings.hpp"
#include "foundation/setting_values.hpp"
#include "platform/base/expected.hpp"
#include "schema/definition_copies.hpp"
#include "schema/difference_check.hpp"
#include "schema/live_schema.hpp"
#include "schema/model_values.hpp"

namespace vantorel {

namespace {

// The settings the comparison reads, in one form for a column and a stored field.
struct SchemaSettings {
  std::int16_t type = 0;
  std::int32_t size = 0;
  bool uniqueIdx = false, zeroLen = false, autoIncrement = false, req = false;
  std::int32_t attribute = 0;
  friend bool operator==(const SchemaSettings&, const SchemaSettings&) = default;
};

SchemaSettings settingsOf(const AGSchemaField& rec) {
  return {rec.FldType,          rec.FldSize, rec.FldUniqueIdx, rec.FldZeroLen,
          rec.FldAutoIncrement, rec.FldReq,  rec.FldAttribute};
}

SchemaSettings settingsOf(AGPField& fld) {
  const AGProperties& bag = fld.properties();
  return {settingAsInteger(bag.setting(kFldType)),       settingAsLong(bag.setting(kFldSize)),
          settingAsBool(bag.setting(kFldUniqueIdx)),     settingAsBool(bag.setting(kFldZeroLen)),
          settingAsBool(bag.setting(kFldAutoIncrement)), settingAsBool(bag.setting(kFldReq)),
          settingAsLong(bag.setting(kFldAttribute))};
}

// A setting's text; one a script gave a value without text fails as CStr does.
Expected<std::u16string> settingTextOf(AGPField& fld, SettingSlot slot) {
  return trySettingText(fld.properties().setting(slot));
}

// Whether the field's type name makes its value list part of its type: "enum" and "set".
Expected<bool> hasValueList(AGPField& fld) {
  const Expected<std::u16string> type = settingTextOf(fld, kFldTypeName);
  if (!type) return type.failure();
  return isValueListType(*type);
}

Expected<bool> fieldMatchesSchema(const AGSchemaField& rec, AGPField& fld) {
  if (settingsOf(fld) != settingsOf(rec)) return false;
  // A form that writes a column the server computes fails on every save.
  if (rec.generated && (settingAsBool(fld.properties().setting(kFldAdd)) ||
                        settingAsBool(fld.properties().setting(kFldEdit)))) {
    return false;
  }
  // The value list of an "enum" or "set" column is part of its type.
  const Expected<bool> listed = hasValueList(fld);
  if (!listed) return listed.failure();
  if (!*listed) return true;
  const Expected<std::u16string> values = settingTextOf(fld, kFldTagValues);
  if (!values) return values.failure();
  return *values == rec.FldTagValues;
}

Expected<bool> reportFieldMatchesSource(AGPField& source, AGPField& target) {
  if (settingsOf(source) != settingsOf(target)) return false;
  const Expected<bool> listed = hasValueList(source);
  if (!listed) return listed.failure();
  if (!*listed) return true;
  const Expected<std::u16string> values = settingTextOf(source, kFldTagValues);
  if (!values) return values.failure();
  const Expected<std::u16string> copied = settingTextOf(target, kFldTagValues);
  if (!copied) return copied.failure();
  return *values == *copied;
}

// The names of the fields, each failing as CStr does when it has none.
Expected<std::vector<std::u16string>> namesOf(AGPFields& fields) {
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < fields.count(); ++i) {
    Expected<std::u16string> name = fields.at(static_cast<std::size_t>(i)).tryFldName();
    if (!name) return name.failure();
    names.push_back(std::move(*name));
  }
  return names;
}

// Counts each name by its counterpart among the stored fields: none, one that does not match,
// or one that matches under another spelling.
template <class Matches>
Expected<FieldTally> tally(AGPFields& stored, const std::vector<std::u16string>& names,
                           Matches matches) {
  // Every stored name is read in the look-up below.
  if (Expected<std::vector<std::u16string>> readable = namesOf(stored); !readable) {
    return readable.failure();
  }
  FieldTally counts;
  const std::vector<AGPField*> found = fieldsForColumns(stored, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    AGPField* field = found[i];
    if (!field) {
      ++counts.added;
      continue;
    }
    const Expected<bool> matching = matches(i, *field);
    if (!matching) return matching.failure();
    if (!*matching) {
      ++counts.changed;
    } else if (field->FldName() != names[i]) {
      ++counts.recased;
    }
  }
  return counts;
}

}  // namespace

bool FieldMatchesSchema(const AGSchemaField& rec, AGPField& fld) {
  return fieldMatchesSchema(rec, fld).value();
}

bool ReportFieldMatchesSource(AGPField& source, AGPField& target) {
  return reportFieldMatchesSource(source, target).value();
}

Expected<FieldTally> tryTallyColumns(const AGSchemaTable& live, AGPFields& stored) {
  std::vector<std::u16string> names;
  for (std::size_t j = 1, n = fieldRecordCount(live); j <= n; ++j) {
    names.push_back(live.TblFields.fld[j].FldName);
  }
  return tally(stored, names, [&](std::size_t i, AGPField& field) {
    return fieldMatchesSchema(live.TblFields.fld[i + 1], field);
  });
}

FieldTally TallyColumns(const AGSchemaTable& live, AGPFields& stored) {
  return tryTallyColumns(live, stored).value();
}

Expected<FieldTally> tryTallySourceFields(AGPFields& source, AGPFields& report) {
  const Expected<std::vector<std::u16string>> names = namesOf(source);
  if (!names) return names.failure();
  return tally(report, *names, [&](std::size_t i, AGPField& copy) {
    return reportFieldMatchesSource(source.at(i), copy);
  });
}

FieldTally TallySourceFields(AGPFields& source, AGPFields& report) {
  return tryTallySourceFields(source, report).value();
}

}  // namespace vantorel
