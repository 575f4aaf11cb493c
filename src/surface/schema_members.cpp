// The script members of the schema snapshot and the records it hands out.
#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "schema/schema_record_objects.hpp"
#include "schema/schema_snapshot.hpp"
#include "surface/install_table.hpp"
#include "surface/schema_entries.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// Scripts pass every argument by reference; only the database name comes back.
void loadDB(AGPSchema& snapshot, Variant& sDbName, Variant& sDbType, Variant& sPath,
            Variant& sPhyPath, Variant& bDBUseServerMapPath, Variant& sUID, Variant& sPwd,
            Variant& sConnStr, Variant& sSchema, Variant& sTableName) {
  // Copied out because LoadDB takes the name by non-const reference and may change it, while the
  // other arguments become temporaries.
  std::u16string name = toString(sDbName);
  // toBool is applied to the flag directly, so a value it cannot convert raises before LoadDB
  // runs.
  LoadDB(snapshot, name, toString(sDbType), toString(sPath), toString(sPhyPath),
         toBool(bDBUseServerMapPath), toString(sUID), toString(sPwd), toString(sConnStr),
         toString(sSchema), toString(sTableName));
  // Written back into the caller's Variant, so the script's by-reference argument sees the name
  // LoadDB left, for example "DB".
  sDbName = Variant(name);
}

std::int16_t loadADOCustomView(AGPSchema& snapshot, const std::u16string& sConnStr,
                               const std::u16string& sTableName, const std::u16string& sSQL) {
  // Returns 0, or the failure's number with its text in LastErrorText, exactly as the entry does.
  return LoadADOCustomView(snapshot, sConnStr, sTableName, sSQL);
}

// Tbl's record as an object a script can read.
Ref<AGSchemaTableRecord> tbl(AGPSchema& snapshot, std::int16_t i) {
  // Each call makes a new record object from what Tbl(i) returns.
  return makeRef<AGSchemaTableRecord>(snapshot.Tbl(i));
}

std::u16string mySQLTagValues(AGPSchema& /*snapshot*/, const std::u16string& str) {
  // The snapshot is unused, since MySQLTagValues is static and works on str alone.
  return AGPSchema::MySQLTagValues(str);
}

// A read-only property of the record a record object holds.
template <class Holder, auto Member>
Variant recordMember(Object& self, CallArgs args) {
  // A property read takes no arguments, and any given raise kWrongArgumentCount.
  if (args.size() != 0) raiseVbError(vberr::kWrongArgumentCount);
  // self is cast to Holder without a check, so each instantiation must only be registered on
  // Holder's own table, as the tables below are. The member pointer picks the record's field,
  // which is wrapped in a Variant.
  return Variant(static_cast<Holder&>(self).record().*Member);
}

}  // namespace

void installSchemaTables() noexcept {
  // The snapshot's own table: tblcnt and Tbl give the record count and the records, and the other
  // members are the wrappers above.
  installTable<AGPSchema>(u"AGPSchema", [](ClassInfo& c) {
    using T = AGPSchema;
    ClassBuilder<T>(c)
        .get<&T::tblcnt>(u"tblcnt")
        .method<&tbl>(u"Tbl")
        .method<&loadDB>(u"LoadDB")
        .method<&loadADOCustomView>(u"LoadADOCustomView")
        .method<&mySQLTagValues>(u"MySQLTagValues");
  });
  installTable<AGSchemaTableRecord>(u"AGSchemaTable", [](ClassInfo& c) {
    using T = AGSchemaTableRecord;
    using R = AGSchemaTable;
    // Each record field becomes a read-only property through rawGet and recordMember, while Fld is
    // the record object's own method.
    ClassBuilder<T>(c)
        .rawGet(u"TblSync", &recordMember<T, &R::TblSync>)
        .rawGet(u"TblSeq", &recordMember<T, &R::TblSeq>)
        .rawGet(u"TblSchema", &recordMember<T, &R::TblSchema>)
        .rawGet(u"TblName", &recordMember<T, &R::TblName>)
        .rawGet(u"TblType", &recordMember<T, &R::TblType>)
        .rawGet(u"TblKey", &recordMember<T, &R::TblKey>)
        .rawGet(u"TblUpdatable", &recordMember<T, &R::TblUpdatable>)
        .rawGet(u"TblSQL", &recordMember<T, &R::TblSQL>)
        .rawGet(u"TblGen", &recordMember<T, &R::TblGen>)
        .rawGet(u"TblFldCnt", &recordMember<T, &R::TblFldCnt>)
        .rawGet(u"TblReadError", &recordMember<T, &R::TblReadError>)
        .method<&T::Fld>(u"Fld");
  });
  // Field records get the same read-only pattern over AGSchemaField's fields, with no methods.
  installTable<AGSchemaFieldRecord>(u"AGSchemaField", [](ClassInfo& c) {
    using T = AGSchemaFieldRecord;
    using R = AGSchemaField;
    ClassBuilder<T>(c)
        .rawGet(u"FldSync", &recordMember<T, &R::FldSync>)
        .rawGet(u"FldSeq", &recordMember<T, &R::FldSeq>)
        .rawGet(u"FldName", &recordMember<T, &R::FldName>)
        .rawGet(u"FldType", &recordMember<T, &R::FldType>)
        .rawGet(u"FldTypeName", &recordMember<T, &R::FldTypeName>)
        .rawGet(u"FldTagValues", &recordMember<T, &R::FldTagValues>)
        .rawGet(u"FldSupport", &recordMember<T, &R::FldSupport>)
        .rawGet(u"FldSize", &recordMember<T, &R::FldSize>)
        .rawGet(u"FldUniqueIdx", &recordMember<T, &R::FldUniqueIdx>)
        .rawGet(u"FldZeroLen", &recordMember<T, &R::FldZeroLen>)
        .rawGet(u"FldReq", &recordMember<T, &R::FldReq>)
        .rawGet(u"FldIsPrimaryKey", &recordMember<T, &R::FldIsPrimaryKey>)
        .rawGet(u"FldAutoIncrement", &recordMember<T, &R::FldAutoIncrement>)
        .rawGet(u"FldAttribute", &recordMember<T, &R::FldAttribute>)
        .rawGet(u"FldDefault", &recordMember<T, &R::FldDefault>)
        .rawGet(u"FldQuoteS", &recordMember<T, &R::FldQuoteS>)
        .rawGet(u"FldQuoteE", &recordMember<T, &R::FldQuoteE>)
        .rawGet(u"FldCaption", &recordMember<T, &R::FldCaption>);
  });
}

}  // namespace vantorel::surface
