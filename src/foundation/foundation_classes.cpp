#include "foundation/foundation_classes.hpp"

#include <string>

#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/properties.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"

namespace vantorel {

Ref<EngineSession> sessionOfCreator(CreationContext* context) {
  // Every context the engine hands its script engines is a session.
  if (auto* session = dynamic_cast<EngineSession*>(context)) return Ref<EngineSession>(session);
  // A creator without one (a host's own CreateObject) gets a session of the object's own.
  return makeRef<EngineSession>();
}

void registerFoundationClasses(ClassFactory& factory) {
  registerEngineClass<AGProperty>(factory, u"AGProperty");
  registerEngineClass<AGProperties>(factory, u"AGProperties");
  registerEngineClass<AGPStringBuilder>(factory, u"AGPStringBuilder");
  registerEngineClass<AGPKeyword>(factory, u"AGPKeyword");
  registerEngineClass<AGPSettings>(factory, u"AGPSettings");
  registerEngineClass<AGPStatus>(factory, u"AGPStatus");
}

}  // namespace vantorel
