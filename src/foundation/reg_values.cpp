#include "foundation/reg_values.hpp"

#include "foundation/engine_session.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

cRegistry& selectValue(std::u16string_view hive, std::u16string section, std::u16string valueName) {
  cRegistry& registry = projectContext().registry;
  // Only the exact spelling selects the machine-wide tree.
  registry.ClassKey(hive == u"HKLM" ? kHkeyLocalMachine : kHkeyCurrentUser);
  registry.SectionKey(std::move(section));
  registry.ValueKey(std::move(valueName));
  return registry;
}

cRegistry& selectValue(const Variant& hive, const Variant& section, const Variant& valueName) {
  std::u16string hiveName = toString(hive);
  std::u16string sectionName = toString(section);
  return selectValue(hiveName, std::move(sectionName), toString(valueName));
}

Variant readSelected(cRegistry& registry) {
  Variant value = registry.Value();
  projectContext().lastRegValueType = registry.ValueType();
  return value;
}

}  // namespace

Variant GetRegValue(const Variant& hive, const Variant& section, const Variant& valueName) {
  return readSelected(selectValue(hive, section, valueName));
}

void SetRegValue(const Variant& hive, const Variant& section, const Variant& valueName,
                 std::int32_t valueType, const Variant& value) {
  cRegistry& registry = selectValue(hive, section, valueName);
  registry.ValueType(valueType);
  registry.Value(value);
}

Expected<Variant> tryGetRegValue(std::u16string_view hive, const std::u16string& section,
                                 const std::u16string& valueName) {
  cRegistry& registry = selectValue(hive, section, valueName);
  Expected<Variant> value = registry.tryRead();
  if (value) projectContext().lastRegValueType = registry.ValueType();
  return value;
}

Expected<> trySetRegValue(std::u16string_view hive, const std::u16string& section,
                          const std::u16string& valueName, std::int32_t valueType,
                          const Variant& value) {
  cRegistry& registry = selectValue(hive, section, valueName);
  registry.ValueType(valueType);
  return registry.tryWrite(value);
}

}  // namespace vantorel
