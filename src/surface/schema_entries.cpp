// The schema's and the synchronisation's entries: each sets LastErrorText once, from what the
// layer below returned.
#include "surface/schema_entries.hpp"

#include <optional>
#include <utility>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "schema/custom_views.hpp"
#include "schema/difference_check.hpp"
#include "schema/schema_snapshot.hpp"
#include "surface/entry_error_text.hpp"
#include "sync/custom_sync.hpp"
#include "sync/sync_driver.hpp"
#include "sync/sync_run.hpp"

namespace vantorel {

void LoadDB(AGPSchema& snapshot, std::u16string& sDbName, const std::u16string& sDbType,
            const std::u16string& sPath, const std::u16string& sPhyPath, bool bDBUseServerMapPath,
            const std::u16string& sUID, const std::u16string& sPwd, const std::u16string& sConnStr,
            const std::u16string& sSchema, const std::u16string& sTableName) {
  // withEntryErrorText sets LastErrorText from the read's outcome, and the outcome itself is
  // dropped because callers learn of a failure only through that text. sDbName goes by reference
  // so that the read can change it.
  static_cast<void>(withEntryErrorText(snapshot.session(), [&] {
    return snapshot.read(sDbName, sDbType, sPath, sPhyPath, bDBUseServerMapPath, sUID, sPwd,
                         sConnStr, sSchema, sTableName);
  }));
}

std::int16_t LoadADOCustomView(AGPSchema& snapshot, const std::u16string& sConnStr,
                               const std::u16string& sTableName, const std::u16string& sSQL) {
  const Expected<> read = withEntryErrorText(
      snapshot.session(), [&] { return snapshot.readCustomView(sConnStr, sTableName, sSQL); });
  // The failure's number is narrowed to 16 bits to fit the Integer result, with 0 standing for
  // success.
  return read ? std::int16_t{0} : static_cast<std::int16_t>(read.failure().number);
}

std::int16_t CheckDB(AGP& project) {
  const Ref<AGPDatabase> db = project.DB();
  // Without a database, LastErrorText is not touched and 0 is returned.
  if (!db) return 0;
  EngineSession& session = project.session();
  // Cleared before the check, so if checkDatabase raises, the text is left empty rather than
  // holding an earlier call's text.
  session.lastErrorText.clear();
  CheckNotes notes;
  const std::int16_t count = checkDatabase(project, *db, notes);
  session.lastErrorText = notes.text();
  return count;
}

bool ChangeCustomViewToView(AGP& project, const std::u16string& SourceName,
                            const std::u16string& TargetName) {
  // A value, true or false, leaves the text alone, and only a failure carries a reason into
  // LastErrorText.
  Expected<bool> changed = changeCustomViewToView(project, SourceName, TargetName);
  if (changed) return *changed;
  // Only a refusal with a reason says anything; the text is otherwise left as it was.
  project.session().lastErrorText = std::move(changed.failure().text);
  return false;
}

void SynchronizeDB(AGP& project) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db) return;
  // Set before the pass so that the status reads as synchronising while it runs.
  project.session().statusText = productTitle() + u" - Database Synchronization...";
  std::optional<bool> keepAnswer;
  static_cast<void>(withEntryErrorText(
      project.session(), [&] { return synchronizeDatabase(project, *db, &keepAnswer); }));
  // synchronizeDatabase fills keepAnswer only when the keep-or-update question was answered, and
  // the project stores the answer even when the pass failed.
  if (keepAnswer) project.setSyncKeepAnswer(*keepAnswer);
}

void SyncCustom(AGP& project, const std::u16string& sTable) {
  const Ref<AGPDatabase> db = project.DB();
  // The table is looked up by name, and an unknown name returns early with LastErrorText
  // untouched.
  if (!db || !db->tables().item(Variant(sTable))) return;
  project.session().lastErrorText.clear();
  // The run is built with a null schema reference and an empty string, and lives only for this one
  // view.
  SyncRun run(project.session(), project, *db, Ref<AGPSchema>(), u"");
  SyncCustom(run, sTable);
}

void SyncReport(AGP& project, const std::u16string& sTable) {
  const Ref<AGPDatabase> db = project.DB();
  if (!db) return;
  // Unlike SyncCustom, this neither clears LastErrorText nor looks the table up first.
  SyncRun run(project.session(), project, *db, Ref<AGPSchema>(), u"");
  SyncReport(run, sTable);
}

}  // namespace vantorel
