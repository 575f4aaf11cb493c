#pragma once
// The session's registry accessor and the two procedures through which the engine reads
// and writes single settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/c_registry.hpp"
#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class EngineSession;

// Hive "HKLM" (exactly so) reads the machine-wide store; anything else, "hklm" too, the user's.
// Empty when the key or the value is missing. Arguments are taken as text. The value's type is
// kept as the session's lastRegValueType.
Variant GetRegValue(EngineSession& session, const Variant& hive, const Variant& section,
                    const Variant& valueName);
// Writes through the session's accessor with the given ValueType (see cRegistry::Value); the key
// is created when missing. Errors of the accessor pass through.
void SetRegValue(EngineSession& session, const Variant& hive, const Variant& section,
                 const Variant& valueName, std::int32_t valueType, const Variant& value);

// The same, returning the failure the forms above raise, for reads and writes whose failure the
// engine decides about itself.
Expected<Variant> tryGetRegValue(EngineSession& session, std::u16string_view hive,
                                 const std::u16string& section, const std::u16string& valueName);
Expected<> trySetRegValue(EngineSession& session, std::u16string_view hive,
                          const std::u16string& section, const std::u16string& valueName,
                          std::int32_t valueType, const Variant& value);

}  // namespace vantorel
