/*
 * Maps registry reads and writes, both those raising errors and those returning Expected, onto the
 * session's single cRegistry accessor. Each call first selects the hive, section and value name on
 * that shared accessor, then reads or writes. The selection is state left on the session's
 * accessor, and the next call overwrites it.
 */
#include "foundation/reg_values.hpp"

#include "foundation/engine_session.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

cRegistry& selectValue(EngineSession& session, std::u16string_view hive, std::u16string section,
                       std::u16string valueName) {
  cRegistry& registry = session.registry;
  // Only the exact spelling selects the machine-wide tree.
  registry.ClassKey(hive == u"HKLM" ? kHkeyLocalMachine : kHkeyCurrentUser);
  registry.SectionKey(std::move(section));
  registry.ValueKey(std::move(valueName));
  return registry;
}

// Converts each argument to text with toString before selecting.
cRegistry& selectValue(EngineSession& session, const Variant& hive, const Variant& section,
                       const Variant& valueName) {
  std::u16string hiveName = toString(hive);
  std::u16string sectionName = toString(section);
  return selectValue(session, hiveName, std::move(sectionName), toString(valueName));
}

}  // namespace

Variant GetRegValue(EngineSession& session, const Variant& hive, const Variant& section,
                    const Variant& valueName) {
  cRegistry& registry = selectValue(session, hive, section, valueName);
  Variant value = registry.Value();
  // The type is read from the accessor right after the value, while the same selection still
  // holds.
  session.lastRegValueType = registry.ValueType();
  return value;
}

void SetRegValue(EngineSession& session, const Variant& hive, const Variant& section,
                 const Variant& valueName, std::int32_t valueType, const Variant& value) {
  cRegistry& registry = selectValue(session, hive, section, valueName);
  // The type is set before the value, so the write uses it.
  registry.ValueType(valueType);
  registry.Value(value);
}

Expected<Variant> tryGetRegValue(EngineSession& session, std::u16string_view hive,
                                 const std::u16string& section, const std::u16string& valueName) {
  cRegistry& registry = selectValue(session, hive, section, valueName);
  Expected<Variant> value = registry.tryRead();
  // Only a successful read updates lastRegValueType; a failed one leaves the type from the
  // previous read.
  if (value) session.lastRegValueType = registry.ValueType();
  return value;
}

Expected<> trySetRegValue(EngineSession& session, std::u16string_view hive,
                          const std::u16string& section, const std::u16string& valueName,
                          std::int32_t valueType, const Variant& value) {
  cRegistry& registry = selectValue(session, hive, section, valueName);
  registry.ValueType(valueType);
  return registry.tryWrite(value);
}

}  // namespace vantorel
