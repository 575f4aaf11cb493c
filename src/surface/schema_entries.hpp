#pragma once
// The schema's and the synchronisation's entries as a script or the host program calls them: the
// snapshot's LoadDB and LoadADOCustomView, AGP.CheckDB, AGP.ChangeCustomViewToView,
// AGP.SynchronizeDB, AGP.SyncCustom and AGP.SyncReport. Each sets LastErrorText itself; the
// checks, readings and passes below set no text.
#include <cstdint>
#include <string>

namespace vantorel {

class AGP;
class AGPSchema;

// AGPSchema.LoadDB: the snapshot read (see AGPSchema::read), LastErrorText "" after success, else
// the failure's text. sDbName may come back as "DB".
void LoadDB(AGPSchema& snapshot, std::u16string& sDbName, const std::u16string& sDbType,
            const std::u16string& sPath, const std::u16string& sPhyPath, bool bDBUseServerMapPath,
            const std::u16string& sUID, const std::u16string& sPwd, const std::u16string& sConnStr,
            const std::u16string& sSchema, const std::u16string& sTableName);
// AGPSchema.LoadADOCustomView: 0, or the failure's number with its text in LastErrorText ("" on
// success).
std::int16_t LoadADOCustomView(AGPSchema& snapshot, const std::u16string& sConnStr,
                               const std::u16string& sTableName, const std::u16string& sSQL);

// The differences between the project's database and the live schema (see checkDatabase): 0
// without a database, LastErrorText then left as it was; otherwise LastErrorText says what the
// check noted, "" when it noted nothing.
std::int16_t CheckDB(AGP& project);

// True when the custom view became the view; a refusal with a reason puts it in LastErrorText,
// any other outcome leaves the text as it was.
bool ChangeCustomViewToView(AGP& project, const std::u16string& SourceName,
                            const std::u16string& TargetName);

// Brings the project in line with its live database (see synchronizeDatabase); LastErrorText is
// "" after success, else the failure's text. Without a database nothing happens.
void SynchronizeDB(AGP& project);
// One custom view or report synchronised outside a whole synchronisation: their change records
// are not logged. Without a database (or, for SyncCustom, without that table) nothing happens;
// SyncCustom otherwise empties LastErrorText, a view's fault going to the view and the log.
void SyncCustom(AGP& project, const std::u16string& sTable);
void SyncReport(AGP& project, const std::u16string& sTable);

}  // namespace vantorel
