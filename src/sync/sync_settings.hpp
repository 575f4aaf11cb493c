#pragma once
// What every pass that may create tables or fields sets first: the date format and the security
// default that the new objects' defaults read, taken into the run.
namespace vantorel {

struct SyncRun;

// The date format from the project's "defaultDateFormat" when numeric, else 0 (recorded on the
// database too, for the fields made for it later); the security default from the database's
// SecDefault.
void SetSyncDefaults(SyncRun& run);

}  // namespace vantorel
