#pragma once
// The database loads as the entries a script or the host program calls them: AGP.LoadDB,
// AGP.LoadTable and AGP.LoadCustomView, and the database object's LoadADODB, LoadDAODB and
// LoadADOCustomView. Each shows what its load went on past, in the order it came. LoadDB returns
// its outcome, for the host and for the member that sets LastErrorText from it; the others set
// that text once; the loads below show nothing and set no text.
#include <cstdint>
#include <string>

#include "database/catalogue_selection.hpp"
#include "database/database_load.hpp"
#include "database/load_arguments.hpp"
#include "database/schema_question.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGP;
class AGPDatabase;
class EngineSession;

// The end of a database object's load: shows the load's notices, puts the failure's text (when it
// has one) into the session's LastErrorText and gives the failure's number, 0 when it loaded.
std::int16_t reportLoad(EngineSession& session, const DatabaseLoad& load,
                        const Expected<>& outcome);

// Gives the project its one database: the reason, when it could not. After a load that
// succeeded the extensions and the menus follow.
Expected<> LoadDB(AGP& project, const DatabaseLoadArguments& a);
// Reads one table or view of the loaded database; LastErrorText as LoadDB's, except that a read
// that failed without a reason of its own leaves a text already there.
void LoadTable(AGP& project, const std::u16string& sTableName);
// Adds a custom view; LastErrorText is emptied first and holds the reason of a failure.
void LoadCustomView(AGP& project, const std::u16string& sTableName, const std::u16string& sSQL,
                    bool bCopyFields);

// The database object's own loaders. Each starts with LastErrorText empty and quotes as the
// database's last whole load did; the result is 0, or the failure's number (1, or 3 where
// LoadADODB met a provider error) with its reason, when it has one, in LastErrorText.
std::int16_t LoadADODB(AGPDatabase& db, const OdbcLoadArguments& arguments,
                       const SchemaChooser& chooseSchema = &askForOracleSchema);
std::int16_t LoadDAODB(AGPDatabase& database, const AccessLoadArguments& arguments);
std::int16_t LoadADOCustomView(AGPDatabase& db, const std::u16string& sConnStr,
                               const std::u16string& sTableName, const std::u16string& sSQL);

}  // namespace vantorel
