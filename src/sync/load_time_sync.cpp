/*
 * Synchronises a just-loaded project against the schema snapshot its load kept. Without a held
 * snapshot it gives nullopt; otherwise it gives the passes' keepAnswer, and any log-failure text
 * is queued as an exclamation notice under the product title.
 */
#include "sync/load_time_sync.hpp"

#include "foundation/notice.hpp"
#include "foundation/product.hpp"
#include "schema/load_check.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/sync_driver.hpp"

namespace vantorel {

std::optional<bool> SynchroniseLoadedProject(AGP& project, NoticeList& notices) {
  AGPSchema* snapshot = HeldLoadSnapshot(project);
  if (!snapshot) return std::nullopt;
  const SyncOutcome outcome = RunSyncPasses(project, Ref<AGPSchema>(snapshot));
  if (!outcome.logFailure.empty()) {
    notices.add(Notice{outcome.logFailure, productTitle(), ui::Icon::Exclamation});
  }
  return outcome.keepAnswer;
}

}  // namespace vantorel
