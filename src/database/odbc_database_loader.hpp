#pragma once
// AGPDatabase.LoadADODB and AGPDatabase.LoadADOCustomView over ODBC: the connection from the
// stored settings, the provider's particulars written to the database, the tables catalogue
// walked into AGPTable entries (each read by Load_ADO), and one custom view read into a new
// table. Neither shows anything: the chooser answers the one question a load may have (which
// Oracle schema), and failures come back as the load's outcome (see database_load.hpp).
#include <string>

#include "database/catalogue_selection.hpp"
#include "database/database_load.hpp"
#include "database/load_arguments.hpp"
#include "database/schema_question.hpp"
#include "model/database.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

// Fails with 1 when the connection did not open (no reason), 3 with its reason.
Expected<> loadOdbcDatabase(DatabaseLoad& load, AGPDatabase& db, const OdbcLoadArguments& arguments,
                           const SchemaChooser& chooseSchema = &askForOracleSchema);

// Fails with 1: refused (no name, a name taken in any case) or failed, with the reason (none for
// an empty name or a connection that did not open). Over an Access file, a file that cannot be
// opened or read fails as the file's failure, the query it could not describe as the query's.
Expected<> loadOdbcCustomView(DatabaseLoad& load, AGPDatabase& db, const std::u16string& sConnStr,
                             const std::u16string& sTableName, const std::u16string& sSQL);

// The reason a load failed for the provider's failure, as LastErrorText gets it: the login
// refusal, else every provider line numbered with its number, description and source, else the
// failure's own text. Unnumbered, the provider lines go without their "Error #" heading. What
// the model gives back to a load (a store of the user's defaults that cannot be read, a setting
// a script left that does not convert, the schema question's failure) has no provider lines: it
// reads as an "ADO Connection Error" with its text.
std::u16string adoFailureText(const Failure& failure, bool numbered = true);

}  // namespace vantorel
