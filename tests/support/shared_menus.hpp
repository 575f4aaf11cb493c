#pragma once
// The menus are shared by every project of a session: a test that loads projects into one session
// starts and ends with none, so that menus of an earlier project do not leak into the next.
#include "foundation/engine_session.hpp"
#include "project/menus.hpp"

namespace vantorel::test {

inline void clearMenus(EngineSession& session) {
  AGPMenus& menus = SharedMenus(session);
  while (menus.Count() > 0) menus.DeleteMenu(menus.Item(1)->MenuId());
}

}  // namespace vantorel::test
