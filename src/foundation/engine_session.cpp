#include "foundation/engine_session.hpp"

#include <utility>

#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/status.hpp"

namespace vantorel {

EngineSession::EngineSession() = default;

EngineSession::~EngineSession() {
  // The shared objects go one by one, those of later layers first, so that whatever one of them
  // reaches as it goes (the language a menu list holds, the status display the file cache holds)
  // is still whole. The status display goes last.
  for (Ref<Object>* slot : {&fileCache, &unzip, &filter, &language, &menus}) {
    const Ref<Object> released = std::move(*slot);
  }
  keywords = nullptr;
  settings = nullptr;
  status = nullptr;
}

namespace {

Ref<EngineSession>& threadSlot() {
  thread_local Ref<EngineSession> session;
  return session;
}

}  // namespace

Ref<EngineSession> threadSession() {
  return Ref<EngineSession>(&projectContext());
}

EngineSession& projectContext() {
  Ref<EngineSession>& session = threadSlot();
  if (!session) session = makeRef<EngineSession>();
  return *session;
}

void useThreadSession(Ref<EngineSession> session) {
  // The old one goes only after the slot holds the new one: what its shared objects release as
  // they go reaches the thread's session, which must be a whole one.
  Ref<EngineSession> old = std::exchange(threadSlot(), std::move(session));
}

}  // namespace vantorel
