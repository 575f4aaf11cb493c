#pragma once
// The session whose LastErrorText the members of an object report into, for the objects that
// do not yet know the project they serve: each is reached here only, in the thread's session,
// which every project object refers to until these objects keep the session they are made in.
#include "foundation/engine_session.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

class AGParser;
class AGPExtDbs;
class AGPMenus;

inline EngineSession& sessionServed(const AGPExtDbs& /*dbs*/) {
  return projectContext();
}
inline EngineSession& sessionServed(const AGPMenus& /*menus*/) {
  return projectContext();
}
inline EngineSession& sessionServed(const AGScript& host) {
  return host.session();
}
inline EngineSession& sessionServed(const AGParser& /*parser*/) {
  return projectContext();
}

}  // namespace vantorel
