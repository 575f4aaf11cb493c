/*
 * Drives a whole synchronisation. It reads a fresh snapshot of the live schema, checks that it is
 * whole, then runs the passes in order on one SyncRun and turns the run's log into the outcome.
 * Each pass after the renames runs only while SyncRun::stopping says no. A stop skips menus,
 * references, the log and the keys, and returns the records made so far.
 */
#include "sync/sync_driver.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "agp/entry_steps.hpp"
#include "agp/menu_sync.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/table_keys.hpp"
#include "model/tables.hpp"
#include "platform/ui/interrupt.hpp"
#include "schema/live_schema.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/custom_sync.hpp"
#include "sync/reference_repair.hpp"
#include "sync/rename_mapping.hpp"
#include "sync/sync_log.hpp"
#include "sync/sync_run.hpp"
#include "sync/sync_settings.hpp"
#include "sync/table_sync.hpp"

namespace vantorel {

void SyncCustomViews(SyncRun& run) {
  SetSyncDefaults(run);
  EntryStatus status(run.project, u"Synchronizing Custom Views", true);
  AGPTables& tables = run.db.tables();
  std::vector<std::u16string> views;
  // The custom view names are gathered before any view is synced, so the walk over the tables ends
  // before SyncCustom runs.
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    if (table.tblType() == u"CUSTOMVIEW") views.push_back(table.tblName());
  }
  for (const std::u16string& view : views) SyncCustom(run, view);
  tables.setSeq(1);
}

bool SyncRun::stopping() {
  // Once set, cancelled stays set, so every later check also stops. Without cancellable, an
  // interrupt request is ignored here.
  if (options.cancellable && ui::interruptRequested()) cancelled = true;
  return cancelled;
}

SyncOutcome RunSyncPasses(AGP& project, const Ref<AGPSchema>& snapshot,
                          const SyncOptions& options) {
  SyncOutcome outcome;
  const Ref<AGPDatabase> db = project.DB();
  // Without a database or a snapshot, the outcome stays default: not cancelled, no changes and no
  // log failure.
  if (!db || !snapshot) return outcome;
  // The run's scope ("ALL") and its records end with it, however it ends.
  SyncRun run(project.session(), project, *db, snapshot, u"ALL", options);
  MapRenamedObjects(run);
  if (!run.stopping()) SyncTablesViews(run);
  if (!run.stopping()) SyncCustomViews(run);
  if (!run.stopping()) SyncReports(run);
  outcome.keepAnswer = run.keepAnswer;
  // Checked once more after the last pass, so an interrupt during the report pass also ends the
  // run as cancelled.
  if (run.stopping()) {
    // What the passes did so far is half a synchronisation: the host drops it.
    outcome.cancelled = true;
    outcome.changes = run.log.entries();
    return outcome;
  }
  SyncMenus(project);
  SyncFieldRefs(run);
  if (options.writeLog) {
    outcome.logFailure = WriteSyncLog(project, run.log);
  } else {
    // Without a log file the records are still sorted, so the outcome's changes come in the same
    // order either way.
    run.log.sort();
  }
  // The keys are set from the fields even when the log could not be written; that failure is only
  // reported.
  SetTblKeyFromFields(*db);
  if (!outcome.logFailure.empty()) {
    outcome.logFailure =
        titledMessage(u"The synchronization log could not be written: " + outcome.logFailure);
  }
  outcome.changes = run.log.entries();
  return outcome;
}

Expected<> SynchronizeWith(AGP& project, const Ref<AGPSchema>& snapshot,
                           std::optional<bool>* keepAnswer) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db || !snapshot) return {};
  if (Expected<> whole = snapshotIsWhole(*snapshot, *db); !whole) return whole;
  SyncOutcome outcome = RunSyncPasses(project, snapshot);
  // Only an answer actually given is copied, so the caller's value stays as it was when no key
  // differed.
  if (keepAnswer && outcome.keepAnswer) *keepAnswer = outcome.keepAnswer;
  if (outcome.logFailure.empty()) return {};
  return Failure{std::move(outcome.logFailure)};
}

Expected<> synchronizeDatabase(AGP& project, AGPDatabase& db, std::optional<bool>* keepAnswer) {
  // The snapshot lives for this call only and goes on every way out.
  const Ref<AGPSchema> snapshot = makeRef<AGPSchema>(project.session());
  Expected<> read = loadLiveSchema(*snapshot, db, u"");
  return read ? SynchronizeWith(project, snapshot, keepAnswer) : read;
}

}  // namespace vantorel
