#pragma once
// The session whose LastErrorText the members of an object report into: the one it was made in.
#include "extensions/extensions.hpp"
#include "foundation/engine_session.hpp"
#include "project/menus.hpp"
#include "templates/script_host.hpp"
#include "templates/template_parser.hpp"

namespace vantorel {

inline EngineSession& sessionServed(const AGPExtDbs& dbs) {
  return dbs.session();
}
inline EngineSession& sessionServed(const AGPMenus& menus) {
  return menus.session();
}
inline EngineSession& sessionServed(const AGScript& host) {
  return host.session();
}
inline EngineSession& sessionServed(const AGParser& parser) {
  return parser.session();
}

}  // namespace vantorel
