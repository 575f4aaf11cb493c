/*
 * A process-wide registry of ProgIDs, searched in registration order with a case-insensitive
 * compare.
 */
#include "platform/automation/class_factory.hpp"

#include "platform/automation/automation_error.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

ClassFactory& ClassFactory::instance() {
  // Made on the first call to instance and kept for the rest of the process.
  static ClassFactory factory;
  return factory;
}

void ClassFactory::registerClass(std::u16string_view progId, Constructor constructor) {
  for (auto& [id, ctor] : classes_) {
    // Registering "foo.bar" after "Foo.Bar" replaces the constructor but keeps the first spelling
    // and its place.
    if (equalsNoCase(id, progId)) {
      ctor = std::move(constructor);
      return;
    }
  }
  classes_.emplace_back(std::u16string(progId), std::move(constructor));
}

bool ClassFactory::isRegistered(std::u16string_view progId) const {
  for (const auto& entry : classes_) {
    if (equalsNoCase(entry.first, progId)) return true;
  }
  return false;
}

Ref<Object> ClassFactory::create(std::u16string_view progId, CreationContext* context) const {
  for (const auto& [id, ctor] : classes_) {
    if (equalsNoCase(id, progId)) return ctor(context);
  }
  // Reached only when no entry matched; raiseVbError throws, so nothing is returned.
  raiseVbError(vberr::kCannotCreateObject);
}

}  // namespace vantorel
