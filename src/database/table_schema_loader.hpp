#pragma once
// AGPTable.Load_ADO: fills one table or view of a database reached over ODBC with its fields,
// the rules of its database kind (MySQL, SQL Server, PostgreSQL), its primary key, required
// columns and single-column unique indexes, and its load-time defaults.
//
// It reads the load's state (the DBMS the database loader found, dynamic load, quote characters,
// the new fields' and table's defaults); the table's schema is its catalogue row's. A probe that
// fails puts the provider's text in TblError, and any later failing step is skipped.
#include "database/bulk_catalogue.hpp"
#include "database/database_load.hpp"
#include "model/table.hpp"
#include "platform/data/connection.hpp"
#include "platform/data/schema_rowsets.hpp"

namespace vantorel {

// rs is the table's row of the tables catalogue; bLoadAll is true while the whole database is
// loaded, when a dynamic load only registers the table. A whole load passes the catalogue it read
// in bulk; without one the table is read on its own. A table that cannot be read keeps its read
// error. The failure, which ends the load, is a lost connection, or what the model gives back:
// a store of the user's defaults that cannot be read, a value a script left on the table's fields
// that does not convert.
Expected<> Load_ADO(DatabaseLoad& load, AGPTable& table, data::Connection& cnn,
                    const data::TableRow& rs, bool bLoadAll, BulkCatalogue* catalogue = nullptr);

}  // namespace vantorel
