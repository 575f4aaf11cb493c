// The database loads' entries: each shows its load's notices; all but LoadDB set LastErrorText
// once.
#include "surface/load_entries.hpp"

#include <utility>
#include <vector>

#include "agp/agp.hpp"
#include "database/access_database_loader.hpp"
#include "database/odbc_database_loader.hpp"
#include "database/project_database_load.hpp"
#include "foundation/engine_session.hpp"
#include "schema/custom_views.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel {

namespace {

// One of the database object's loads, from a clean LastErrorText: a text an earlier call left
// is no reason for this one's failure.
template <typename Loader>
std::int16_t runDatabaseLoad(AGPDatabase& db, const Loader& loader) {
  // The session is taken once, and the clear, the loader and reportLoad all use this same one.
  EngineSession& session = db.session();
  session.lastErrorText.clear();
  // The load record exists before the loader runs, so its notices survive whatever the loader
  // returns and can still be shown.
  DatabaseLoad load = recordedLoad(db);
  // A failure comes back as a value, so the report below runs after every loader that returns.
  const Expected<> outcome = loader(load);
  return reportLoad(session, load, outcome);
}

}  // namespace

std::int16_t reportLoad(EngineSession& session, const DatabaseLoad& load,
                        const Expected<>& outcome) {
  // Notices are shown before the outcome is checked, so a failed load still shows what it went on
  // past.
  showNotices(load.notices);
  if (outcome) return 0;
  const Failure& failure = outcome.failure();
  // A failure with an empty text leaves LastErrorText as it was, which for the database object's
  // loads is the empty text runDatabaseLoad left.
  if (!failure.text.empty()) session.lastErrorText = failure.text;
  return static_cast<std::int16_t>(failure.number);
}

Expected<> LoadDB(AGP& project, const DatabaseLoadArguments& a) {
  LoadResult loaded = loadProjectDatabase(project, a);
  showNotices(loaded.notices);
  // The finishing step runs only after a successful load, and after its notices are shown.
  if (loaded.outcome) finishDatabaseLoad(project);
  // The outcome is moved out to the caller; LoadDB itself sets no LastErrorText.
  return std::move(loaded.outcome);
}

void LoadTable(AGP& project, const std::u16string& sTableName) {
  const LoadResult read = loadProjectTable(project, sTableName);
  showNotices(read.notices);
  if (read.outcome) finishTableLoad(project, sTableName);
  // A read that failed without a reason of its own leaves a text already there.
  if (!read.outcome && read.outcome.failure().number == kNoReasonOfItsOwn &&
      !project.session().lastErrorText.empty()) {
    // Returning here skips reportEntry, so the text already present stays as it is.
    return;
  }
  reportEntry(project.session(), read.outcome);
}

void LoadCustomView(AGP& project, const std::u16string& sTableName, const std::u16string& sSQL,
                    bool bCopyFields) {
  // The result of withEntryErrorText is cast away: the entry returns nothing, and the lambda's
  // outcome matters only for the text it leaves.
  static_cast<void>(withEntryErrorText(project.session(), [&] {
    LoadResult added = addCustomView(project, sTableName, sSQL, bCopyFields);
    // Notices are shown inside the lambda, before the outcome is handed back.
    showNotices(added.notices);
    return std::move(added.outcome);
  }));
}

std::int16_t LoadADODB(AGPDatabase& db, const OdbcLoadArguments& arguments,
                       const SchemaChooser& chooseSchema) {
  // The three loaders differ only in their lambda; runDatabaseLoad supplies the cleared text, the
  // load record and the report.
  return runDatabaseLoad(
      db, [&](DatabaseLoad& load) { return loadOdbcDatabase(load, db, arguments, chooseSchema); });
}

std::int16_t LoadDAODB(AGPDatabase& database, const AccessLoadArguments& arguments) {
  return runDatabaseLoad(
      database, [&](DatabaseLoad& load) { return loadAccessDatabase(load, database, arguments); });
}

std::int16_t LoadADOCustomView(AGPDatabase& db, const std::u16string& sConnStr,
                               const std::u16string& sTableName, const std::u16string& sSQL) {
  return runDatabaseLoad(db, [&](DatabaseLoad& load) {
    return loadOdbcCustomView(load, db, sConnStr, sTableName, sSQL);
  });
}

}  // namespace vantorel
