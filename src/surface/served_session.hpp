#pragma once
// The session whose LastErrorText the members of an object report into. The script host, the
// menu list and the extension databases keep the session they were made in; the template
// parser does not know its own yet and reports into the calling thread's, which every project
// object made without a session of its own refers to.
#include "extensions/extensions.hpp"
#include "foundation/engine_session.hpp"
#include "project/menus.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

class AGParser;

inline EngineSession& sessionServed(const AGPExtDbs& dbs) {
  return dbs.session();
}
inline EngineSession& sessionServed(const AGPMenus& menus) {
  return menus.session();
}
inline EngineSession& sessionServed(const AGScript& host) {
  return host.session();
}
inline EngineSession& sessionServed(const AGParser& /*parser*/) {
  return projectContext();
}

}  // namespace vantorel
