#include "schema/schema_snapshot.hpp"

#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "schema/schema_record_objects.hpp"

namespace vantorel {

AGPSchema::AGPSchema() : AGPSchema(*makeRef<EngineSession>()) {}

AGPSchema::AGPSchema(EngineSession& session) : session_(&session) {}

AGSchemaTable AGPSchema::Tbl(std::int16_t i) const {
  // Before anything was filled there is no record at all, not even the empty one.
  const bool filled = loaded() || db_.Tables.Tbl.size() > 1;
  if (!filled || i < 0 || static_cast<std::size_t>(i) >= db_.Tables.Tbl.size()) raiseVbError(9);
  return db_.Tables.Tbl[static_cast<std::size_t>(i)];
}

const ClassInfo& AGPSchema::classInfo() const noexcept {
  return MemberTable<AGPSchema>::get(u"AGPSchema");
}

}  // namespace vantorel
