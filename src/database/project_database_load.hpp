#pragma once
// AGP.LoadDB and AGP.LoadTable, which read the live database through this layer's loaders. Each
// runs in two steps: the load, which gives back its outcome and the notices it went on past, and,
// after a load that succeeded, the extensions and the menus. Between them the entry a script or
// the host calls shows the notices and, for LoadDB, sets LastErrorText (see src/surface); nothing
// here shows a message or sets that text.
#include <cstdint>
#include <string>

#include "database/database_load.hpp"
#include "database/load_arguments.hpp"

namespace vantorel {

class AGP;

// The number of a failed load whose loader gave no reason of its own; its text is "Load Database
// failed!", or what the loader raised. LoadTable says it only where LastErrorText holds nothing
// yet. A reason the loader gave has no number.
inline constexpr std::int32_t kNoReasonOfItsOwn = 1;

// Gives the project its one database, read from the live database (Access over the Access
// reader, anything else over ODBC). A failed load leaves the project without a database.
LoadResult loadProjectDatabase(AGP& project, const DatabaseLoadArguments& a);
// After a database load that succeeded: the installed extensions, then the menus.
void finishDatabaseLoad(AGP& project);

// Reads one table or view of the loaded database, a registered one or one the model lacks.
LoadResult loadProjectTable(AGP& project, const std::u16string& sTableName);
// After a table read that succeeded: the table's extension settings, then the menus.
void finishTableLoad(AGP& project, const std::u16string& sTableName);

}  // namespace vantorel
