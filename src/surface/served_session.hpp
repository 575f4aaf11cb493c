#pragma once
// The session whose LastErrorText the members of an object report into. The script host keeps
// the session it was made in; the menu list, the extension databases and the template parser do
// not know theirs yet and report into the calling thread's, which every project object made
// without a session of its own refers to.
#include "foundation/engine_session.hpp"
#include "templates/script_host.hpp"
#include "templates/template_parser.hpp"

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
inline EngineSession& sessionServed(const AGParser& parser) {
  return parser.session();
}

}  // namespace vantorel
