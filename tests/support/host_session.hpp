#pragma once
// A session made as the host program makes one: the notices of its steps that have no operation
// of their own are shown as they come.
#include "foundation/engine_session.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel::test {

inline Ref<EngineSession> hostSession() {
  Ref<EngineSession> session = makeRef<EngineSession>();
  showSessionNotices(*session);
  return session;
}

}  // namespace vantorel::test
