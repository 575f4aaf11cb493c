/*
 * Refreshes a run's defaults by recording the project's date format on the database, then copying
 * the database's new-field and new-table defaults into the run.
 */
#include "sync/sync_settings.hpp"

#include "agp/agp.hpp"
#include "model/database.hpp"
#include "project/project_catalogue.hpp"
#include "sync/sync_run.hpp"

namespace vantorel {

void SetSyncDefaults(SyncRun& run) {
  run.db.projectFieldSettings().dateFormat = dateFormatSetting(run.project.properties());
  run.newFields = run.db.newFieldDefaults();
  run.newTables = run.db.newTableDefaults();
}

}  // namespace vantorel
