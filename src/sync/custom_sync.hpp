#pragma once
// One custom view or report synchronised, and the report pass: custom views and reports are not in
// the database's catalogue, so they follow their own sources. A custom view runs its query again
// and its fields follow the columns that come back; a report's fields follow its source table.
#include <string>

namespace vantorel {

class AGP;
struct SyncRun;

void SyncCustom(SyncRun& run, const std::u16string& sTable);
void SyncReport(SyncRun& run, const std::u16string& sTable);
// Every report of the model, in order.
void SyncReports(SyncRun& run);

}  // namespace vantorel
