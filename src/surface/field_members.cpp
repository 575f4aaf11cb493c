// The script members of the field and its list.
#include <string>
#include <string_view>

#include "fields/field.hpp"
#include "fields/field_settings.hpp"
#include "fields/fields.hpp"
#include "foundation/setting_members.hpp"
#include "model/database.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "surface/install_table.hpp"
#include "surface/list_members.hpp"
#include "surface/setting_text.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

Object& requireObject(const Ref<Object>& object) {
  if (!object) raiseVbError(vberr::kObjectRequired);
  return *object;
}

// Properties(name).Value of a DAO or ADO field object.
Variant providerProperty(Object& field, std::u16string_view name) {
  const Variant properties = field.get(u"Properties");
  if (!properties.isObject() || properties.isNothing()) raiseVbError(vberr::kObjectRequired);
  // Properties(name) and the property's Value, both reached as default members, as a script
  // writes them.
  Variant key{std::u16string(name)};
  Variant* args[] = {&key};
  const Variant property =
      properties.objectValue()->invoke(kDispIdValue, kInvokeMethod | kInvokeGet, CallArgs(args));
  if (!property.isObject() || property.isNothing()) return property;
  return property.objectValue()->invoke(kDispIdValue, kInvokeGet, CallArgs());
}

// LoadFld_DAO and LoadFld_ADO for scripts: the column is a DAO or ADO field object, read by
// property name.
void loadFldDao(AGPField& field, const Ref<Object>& daoField) {
  Object& f = requireObject(daoField);
  AccessFieldDefinition d;
  d.Name = toString(f.get(u"Name"));
  d.Type = toInteger(f.get(u"Type"));
  d.Size = toLong(f.get(u"Size"));
  d.Attributes = toLong(f.get(u"Attributes"));
  d.AllowZeroLength = toBool(f.get(u"AllowZeroLength"));
  d.Required = toBool(f.get(u"Required"));
  // Only Access columns that were given a caption carry the property.
  try {
    const Variant caption = providerProperty(f, u"Caption");
    if (!caption.isNull()) d.Caption = toString(caption);
  } catch (const AutomationError&) {
  }
  field.LoadFld_DAO(d, newFieldDefaultsOf(field)).value();
}

void loadFldAdo(AGPField& field, const Ref<Object>& adoField) {
  Object& f = requireObject(adoField);
  OdbcFieldDefinition d;
  d.Name = toString(f.get(u"Name"));
  d.Type = toInteger(f.get(u"Type"));
  d.Precision = toByte(f.get(u"Precision"));
  d.DefinedSize = toLong(f.get(u"DefinedSize"));
  d.Attributes = toLong(f.get(u"Attributes"));
  d.IsAutoIncrement = providerProperty(f, u"ISAUTOINCREMENT");
  field.LoadFld_ADO(d, newFieldDefaultsOf(field)).value();
}

// A field a script sets up takes the defaults of the database that holds it; what the field
// refuses is raised to the script.
void loadFldDefault(AGPField& field) {
  field.LoadFldDefault(newFieldDefaultsOf(field)).value();
}

// Scripts get the removal's outcome as a Variant.
Variant deleteField(AGPFields& fields, const std::u16string& TblName, const Variant& Index) {
  return Variant(fields.remove(TblName, Index));
}

}  // namespace

void installFieldTables() noexcept {
  installTable<AGPField>(u"AGPField", [](ClassInfo& c) {
    using T = AGPField;
    // The interface order: the edit control's pair stands before the view pair, and the derived
    // FldParm right behind FldVar. Naming the members first fixes their places; the catalog's
    // properties then fill them in.
    for (std::u16string_view name : {u"Properties", u"GetV", u"SetV", u"Key"}) c.define(name);
    const SettingCatalog& rows = fieldCatalog();
    for (SettingSlot s = 0; s < rows.size(); ++s) {
      if (s == kFldViewTag) {
        c.define(rows[kFldHtmlTag].name);
        c.define(rows[kFldHtmlTagReadOnly].name);
      }
      c.define(rows[s].name);
      if (s == kFldVar) c.define(u"FldParm");
    }
    ClassBuilder<T>(c)
        .get<&T::Properties>(u"Properties")
        .method<&T::GetV, &settingTextAtSite<T>>(u"GetV")
        .method<&T::SetV>(u"SetV")
        .prop<&T::Key, &T::setKey>(u"Key")
        .settings<&T::properties>(rows)
        .get<&T::FldParm>(u"FldParm")
        .method<&loadFldDao>(u"LoadFld_DAO")
        .method<&loadFldAdo>(u"LoadFld_ADO")
        .method<&loadFldDefault>(u"LoadFldDefault");
  });
  installTable<AGPFields>(u"AGPFields", [](ClassInfo& c) {
    using T = AGPFields;
    ClassBuilder<T> b(c);
    listHeadMembers<&deleteField, &T::fieldExist>(b, u"FieldExist")
        .method<&T::setItem>(u"SetItem")
        .method<&T::setSeq>(u"SetSeq")
        .method<&T::newEnum>(u"NewEnum_fld")
        .enumerator<&T::newEnum>();
  });
}

}  // namespace vantorel::surface
