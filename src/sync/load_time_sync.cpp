#include "sync/load_time_sync.hpp"

#include "foundation/notice.hpp"
#include "foundation/product.hpp"
#include "foundation/project_context.hpp"
#include "schema/load_check.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/sync_driver.hpp"

namespace vantorel {

void SynchroniseLoadedProject(AGP& project) {
  AGPSchema* snapshot = HeldLoadSnapshot(project);
  if (!snapshot) return;
  const std::u16string logFailure = RunSyncPasses(project, Ref<AGPSchema>(snapshot)).logFailure;
  if (!logFailure.empty()) {
    tellUser(Notice{logFailure, productTitle(), ui::Icon::Exclamation});
  }
}

}  // namespace vantorel
