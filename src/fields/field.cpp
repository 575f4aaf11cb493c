/*
 * AGPField holds a field's settings bag over the field catalog, with typed getters and setters for
 * single settings. The one-argument constructor reads the defaults from the registry under the
 * installation's field key each time it runs. The other constructor applies a RegistryDefaults
 * read beforehand by userDefaults, so a caller making many fields can read the registry once.
 * Getters convert the stored Variant with toString, toBool or toInteger, and the try- forms give
 * an Expected instead.
 */
#include "fields/field.hpp"

#include "fields/field_settings.hpp"
#include "foundation/installation.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_access.hpp"
#include "foundation/setting_members.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

AGPField::AGPField(EngineSession& session) : session_(&session) {
  // TypedZero is passed here and in userDefaults, so both ways of making a field treat missing
  // registry values alike.
  loadRegistryDefaults(session, properties(), installation().fieldKey, MissingDefault::TypedZero);
}

AGPField::AGPField(EngineSession& session, const RegistryDefaults& defaults) : session_(&session) {
  defaults.applyTo(properties());
}

Expected<RegistryDefaults> AGPField::userDefaults(EngineSession& session) {
  return RegistryDefaults::read(session, fieldCatalog(), installation().fieldKey,
                                MissingDefault::TypedZero);
}

const SettingCatalog& AGPField::catalog() {
  return fieldCatalog();
}

void AGPField::createProperties() {
  properties_ = makeRef<AGProperties>(fieldCatalog());
}

const ClassInfo& AGPField::classInfo() const noexcept {
  return MemberTable<AGPField>::get(u"AGPField");
}

Variant AGPField::GetV(const std::u16string& Name) {
  return getSettingText(properties(), Name);
}

Variant AGPField::SetV(const std::u16string& Name, const std::u16string& Value) {
  // The text is converted to the named setting's type before it is stored, and the result is
  // always an empty Variant.
  setSettingConverted(properties(), Name, Variant(Value));
  return Variant();
}

std::u16string AGPField::FldName() {
  return toString(properties().setting(kFldName));
}
Expected<std::u16string> AGPField::tryFldName() {
  return tryToString(properties().setting(kFldName));
}
Expected<bool> AGPField::tryFldIsPrimaryKey() {
  return tryToBool(properties().setting(kFldIsPrimaryKey));
}
void AGPField::setFldName(const std::u16string& value) {
  properties().setting(kFldName) = Variant(value);
}
// Converts any Variant to a 16-bit sequence number with toInteger, independent of this field's
// settings.
std::int16_t AGPField::convertedSeq(const Variant& seq) {
  return toInteger(seq);
}
void AGPField::setFldSeq(std::int16_t value) {
  properties().setting(kFldSeq) = Variant(value);
}
std::u16string AGPField::FldVar() {
  return toString(properties().setting(kFldVar));
}
void AGPField::setFldVar(const std::u16string& value) {
  properties().setting(kFldVar) = Variant(value);
}
std::u16string AGPField::FldParm() {
  // Drops the first two characters of FldVar: "m_Name" gives "Name", and anything shorter than
  // three characters gives "".
  std::u16string var = FldVar();
  return var.size() < 3 ? std::u16string() : var.substr(2);
}
std::int16_t AGPField::FldType() {
  return toInteger(properties().setting(kFldType));
}
Expected<std::int16_t> AGPField::tryFldType() {
  return tryToInteger(properties().setting(kFldType));
}
bool AGPField::FldGenerate() {
  return toBool(properties().setting(kFldGenerate));
}
bool AGPField::FldIsPrimaryKey() {
  return toBool(properties().setting(kFldIsPrimaryKey));
}
void AGPField::setFldIsPrimaryKey(bool value) {
  properties().setting(kFldIsPrimaryKey) = Variant(value);
}
std::u16string AGPField::FldOrder() {
  return toString(properties().setting(kFldOrder));
}

}  // namespace vantorel
