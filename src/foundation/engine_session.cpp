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

}  // namespace vantorel
