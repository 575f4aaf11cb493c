#pragma once
// AGPTable.LoadTbl_DAO and LoadView_DAO: one table or stored select query of an Access file
// into its AGPTable, with fields, primary and unique indexes, TblKey and the load-time defaults.
// A whole-file load with the project's DynamicLoadDB only registers the object; a later
// single-object load reads it.
#include <string_view>

#include "database/database_load.hpp"
#include "model/table.hpp"
#include "platform/data/access_file.hpp"

namespace vantorel {

AccessFieldDefinition daoFieldDefinition(const data::access::AccessColumn& column);

// Indexes libmdb could not read leave the table without them and their reason in TblError; the
// table is still generated. The failure is what the load's new fields meet (a store of the
// user's defaults that cannot be read, no number left for one more).
Expected<> LoadTbl_DAO(DatabaseLoad& load, AGPTable& table,
                       const data::access::AccessTable& definition, bool bLoadAll);
// The file's failure when the table cannot be read, else as above.
Expected<> LoadTbl_DAO(DatabaseLoad& load, AGPTable& table, data::access::AccessFile& file,
                       std::u16string_view name, bool bLoadAll);

Expected<> LoadView_DAO(DatabaseLoad& load, AGPTable& table,
                        const data::access::AccessQuery& definition, bool bLoadAll);

}  // namespace vantorel
