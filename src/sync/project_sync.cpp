#include "sync/project_sync.hpp"

#include <cstddef>

#include "agp/agp.hpp"
#include "fields/field.hpp"
#include "fields/field_settings.hpp"
#include "fields/fields.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/text/strings.hpp"
#include "schema/difference_check.hpp"
#include "schema/live_schema.hpp"
#include "schema/model_values.hpp"
#include "schema/schema_snapshot.hpp"
#include "sync/unrecorded_changes.hpp"

namespace vantorel {

ProjectSync::ProjectSync(AGP& project, AGPDatabase& db) : project_(project), db_(db) {}

ProjectSync::~ProjectSync() = default;

Expected<> ProjectSync::readDatabase() {
  Ref<AGPSchema> snapshot = makeRef<AGPSchema>(project_.session());
  if (Expected<> read = loadLiveSchema(*snapshot, db_, u""); !read) {
    return Failure{u"cannot read the database: " + read.failure().text, read.failure().number};
  }
  if (Expected<> whole = snapshotIsWhole(*snapshot, db_); !whole) return whole;
  snapshot_ = std::move(snapshot);
  // Read before the passes copy them over.
  unrecorded_ = unrecordedFieldChanges(db_, *snapshot_);
  const AGSchemaDB& live = snapshot_->database();
  for (std::size_t i = 1, n = tableRecordCount(live); i <= n; ++i) {
    const AGSchemaTable& tbl = live.Tables.Tbl[i];
    for (const std::u16string& note : split(tbl.TblNotes, u"\r\n")) {
      if (!note.empty()) leftOut_.push_back(tbl.TblType + u" " + tbl.TblName + u": " + note);
    }
  }
  return {};
}

std::int32_t ProjectSync::differenceCount() {
  // What the passes note about single objects is not a failure of this run.
  CheckNotes notes;
  const Expected<std::int16_t> tables = CheckTablesViews(project_, *snapshot_, notes);
  // The snapshot was found whole when it was read.
  std::int32_t count = tables ? *tables : 0;
  count += CheckCustomViews(project_, notes);
  count += CheckReports(project_, notes);
  return count;
}

SyncOutcome ProjectSync::preview() {
  return RunSyncPasses(
      project_, snapshot_,
      SyncOptions{.ask = false, .removals = true, .writeLog = false, .takeKeys = true});
}

SyncOutcome ProjectSync::apply(bool removals) {
  SyncOutcome done = RunSyncPasses(project_, snapshot_,
                                   SyncOptions{.ask = true,
                                               .removals = removals,
                                               .writeLog = true,
                                               .cancellable = true,
                                               .asFreshLoad = true});
  // The save builds the whole document: the snapshot's memory is better given to it.
  snapshot_ = nullptr;
  return done;
}

// A stored table or view the snapshot did not match (gone, or of another type now), or a field
// of a matched, loaded one that no column matched: the passes leave these marks.
bool ProjectSync::keptRemovals() const {
  AGPTables& tables = db_.tables();
  for (std::size_t t = 0, n = static_cast<std::size_t>(tables.count()); t < n; ++t) {
    AGPTable& table = tables.at(t);
    if (!isTableOrView(table.tblType())) continue;
    if (!settingAsBool(table.properties().setting(kTblSync))) return true;
    if (!settingAsBool(table.properties().setting(kTblLoaded))) continue;
    AGPFields& fields = table.fields();
    for (std::size_t f = 0, m = static_cast<std::size_t>(fields.count()); f < m; ++f) {
      if (!settingAsBool(fields.at(f).properties().setting(kFldSync))) return true;
    }
  }
  return false;
}

}  // namespace vantorel
