#pragma once
// AGPField: one column of a table, view, custom view or report. Everything the engine knows of
// the field is a setting in its bag (121 declared rows, see field_settings.hpp); the class keeps
// no other state, so every way of reading a setting sees every way of writing it at once.
#include <cstdint>
#include <string>

#include "fields/field_definition.hpp"
#include "fields/field_settings.hpp"
#include "fields/new_field_defaults.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/properties.hpp"
#include "foundation/registry_defaults.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class SettingCatalog;

class AGPField final : public Object {
 public:
  // Declares the settings and applies the current user's defaults for new fields, read now in
  // `session` outside a load (a script's CreateObject, a list's Add); a store that cannot be read
  // raises.
  explicit AGPField(EngineSession& session);
  // A field a load makes, with the defaults the load read (userDefaults) before it made any.
  AGPField(EngineSession& session, const RegistryDefaults& defaults);

  // The current user's defaults for new fields (FieldKey); the store's failure.
  static Expected<RegistryDefaults> userDefaults(EngineSession& session);

  const ClassInfo& classInfo() const noexcept override;

  // The declarations shared by every field, in the order of the project file's attributes.
  static const SettingCatalog& catalog();

  // The settings bag (created on first use).
  AGProperties& properties() {
    if (!properties_) createProperties();
    return *properties_;
  }
  Ref<AGProperties> Properties() { return Ref<AGProperties>(&properties()); }

  // Any setting by name, as text; an undeclared name is declared as a saved String setting.
  Variant GetV(const std::u16string& Name);
  // Any setting by name from text, converted by its declared type; always Empty.
  Variant SetV(const std::u16string& Name, const std::u16string& Value);

  // Key is FldName. Writing it does not re-key the field in its collection (AGPFields.Change).
  std::u16string Key() { return FldName(); }
  void setKey(const std::u16string& value) { setFldName(value); }

  // Typed access for the engine's own code to the settings it reads and writes.
  std::u16string FldName();
  void setFldName(const std::u16string& value);
  // Inline: lookups by number walk the fields reading this, and templates look fields up by
  // number all the time. Add and the renumbering store an Integer.
  std::int16_t FldSeq() {
    const Variant& seq = properties().setting(kFldSeq);
    return seq.type() == VarType::Integer ? seq.integerValue() : convertedSeq(seq);
  }
  void setFldSeq(std::int16_t value);
  // FldName, FldSeq and FldType returning the failure of a value that does not convert (junk
  // written through Properties) rather than raising it, for callers that go on without it.
  Expected<std::u16string> tryFldName();
  Expected<std::int16_t> tryFldSeq() {
    const Variant& seq = properties().setting(kFldSeq);
    if (seq.type() == VarType::Integer) return seq.integerValue();
    return tryToInteger(seq);
  }
  Expected<std::int16_t> tryFldType();
  Expected<bool> tryFldIsPrimaryKey();
  std::u16string FldVar();
  void setFldVar(const std::u16string& value);
  // FldVar without its "x_" prefix; empty when FldVar is shorter than three characters.
  std::u16string FldParm();
  std::int16_t FldType();
  bool FldGenerate();
  bool FldIsPrimaryKey();
  void setFldIsPrimaryKey(bool value);
  std::u16string FldOrder();

  // Imports a column definition, then applies LoadFldDefault. A definition the import cannot
  // take (an ADO field without ISAUTOINCREMENT), or a setting it reads that does not convert,
  // is the failure, before anything is written.
  Expected<> LoadFld_DAO(const AccessFieldDefinition& definition, const NewFieldDefaults& defaults);
  Expected<> LoadFld_ADO(const OdbcFieldDefinition& definition, const NewFieldDefaults& defaults);
  // The generation settings that suit the field's type (and its name, size and flags); a
  // setting it reads that does not convert is the failure, before anything is written.
  Expected<> LoadFldDefault(const NewFieldDefaults& defaults);

  // The session the field was made in, whose reserved words its variable names keep clear of.
  EngineSession& session() const noexcept { return *session_; }

  // The table whose field list holds the field, an AGPTable this layer cannot name (the model
  // hands it out typed: tableOf); nullptr for a field made on its own or deleted from its list.
  // The list sets and clears it, as a script may hold the field longer.
  Object* owningTable() const noexcept { return table_; }
  void setOwningTable(Object* table) noexcept { table_ = table; }

 private:
  void SetFldTypeDAO(std::int16_t daoType);
  void SetFldTypeADO(std::int16_t adoType, std::uint8_t precision, std::int16_t dbmsKind);
  void SetFldTagDefault(std::int16_t dbmsKind, std::int16_t dateFormat);
  void SetFldValidateDefault(std::int16_t dateFormat);
  void SetFldSrchOprDefault();
  void ResetFldSearch();
  void SetFldBasicSearchDefault();

  void createProperties();
  static std::int16_t convertedSeq(const Variant& seq);
  Ref<EngineSession> session_;
  Ref<AGProperties> properties_;
  Object* table_ = nullptr;
};

}  // namespace vantorel
