/*
 * Builds two views of one database, each in a fresh EngineSession, and checks that they agree. The
 * AGPSchema snapshot comes through LoadDB and the AGPDatabase model through LoadADODB or
 * LoadDAODB. expectModelAndSnapshotAgree finds each snapshot table in the model by name and
 * compares its type and key settings. It then walks the fields by position, pairing the model's
 * zero-based list with the snapshot's one-based array. expectAccessFileAgrees loads both views of
 * one Access file with stderr captured and discarded, compares them, and checks that the database
 * record names ACCESS and the given path.
 */
#include "schema/snapshot_agreement.hpp"
#include "database/access_database_loader.hpp"
#include "database/odbc_database_loader.hpp"

#include <gtest/gtest.h>

#include "fields/field_settings.hpp"
#include "foundation/engine_session.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel::test {

namespace {

std::string utf8(const std::u16string& text) {
  return toUtf8(text);
}

// Name and primary-key flag come from the field's accessors and the rest from its property bag
// through the variant conversions, so each setting key must hold a value that converts to the type
// its snapshot member is compared as.
void expectFieldAgrees(AGPField& field, const AGSchemaField& fld) {
  // Labels every failure below with the field name, so a mismatch among many columns can be traced
  // to its column.
  SCOPED_TRACE(utf8(fld.FldName));
  AGProperties& bag = field.properties();
  EXPECT_EQ(field.FldName(), fld.FldName);
  EXPECT_EQ(toInteger(bag.setting(kFldType)), fld.FldType);
  EXPECT_EQ(toString(bag.setting(kFldTypeName)), fld.FldTypeName);
  EXPECT_EQ(toLong(bag.setting(kFldSize)), fld.FldSize);
  EXPECT_EQ(field.FldIsPrimaryKey(), fld.FldIsPrimaryKey);
  EXPECT_EQ(toBool(bag.setting(kFldReq)), fld.FldReq);
  EXPECT_EQ(toBool(bag.setting(kFldUniqueIdx)), fld.FldUniqueIdx);
  EXPECT_EQ(toBool(bag.setting(kFldAutoIncrement)), fld.FldAutoIncrement);
  EXPECT_EQ(toLong(bag.setting(kFldAttribute)), fld.FldAttribute);
  EXPECT_EQ(toBool(bag.setting(kFldSupport)), fld.FldSupport);
}

}  // namespace

void expectModelAndSnapshotAgree(AGPDatabase& model, const AGPSchema& snapshot) {
  AGPTables& tables = model.tables();
  // ASSERT ends the whole comparison on a count mismatch, so the loop below never asks Tbl for an
  // index past the snapshot's count.
  ASSERT_EQ(tables.count(), snapshot.tblcnt());
  // Snapshot tables are numbered from 1; with three tables, i takes 1, 2 and 3.
  for (std::int16_t i = 1; i <= snapshot.tblcnt(); ++i) {
    const AGSchemaTable tbl = snapshot.Tbl(i);
    SCOPED_TRACE(utf8(tbl.TblName));
    // Lookup is by name rather than position, so the model may order its tables differently; a
    // name the model lacks ends the comparison at the ASSERT below.
    Ref<AGPTable> table = tables.item(Variant(tbl.TblName));
    ASSERT_TRUE(table);
    AGProperties& bag = table->properties();
    EXPECT_EQ(table->tblName(), tbl.TblName);
    EXPECT_EQ(toString(bag.setting(kTblType)), tbl.TblType);
    EXPECT_EQ(toString(bag.setting(kTblKey)), tbl.TblKey);
    AGPFields& fields = table->fields();
    // Equal counts are required before the positional walk below, which would otherwise read past
    // one side.
    ASSERT_EQ(fields.count(), tbl.TblFldCnt);
    for (std::int16_t j = 1; j <= tbl.TblFldCnt; ++j) {
      // Snapshot fld[j] is paired with model element j-1, so snapshot field 1 meets model element
      // 0 and fld[0] is never compared.
      expectFieldAgrees(fields.at(static_cast<std::size_t>(j - 1)),
                        tbl.TblFields.fld[static_cast<std::size_t>(j)]);
    }
  }
}

void expectAccessFileAgrees(const std::filesystem::path& path) {
  SCOPED_TRACE(path.string());
  const std::u16string phyPath = fromUtf8(path.string());
  // The loaders' stderr output is captured and thrown away to keep it out of the test log; the
  // capture must be ended by GetCapturedStderr before another capture starts.
  testing::internal::CaptureStderr();
  const Ref<AGPDatabase> model = accessModelOf(phyPath);
  const Ref<AGPSchema> snapshot = accessSnapshotOf(phyPath);
  testing::internal::GetCapturedStderr();
  expectModelAndSnapshotAgree(*model, *snapshot);
  EXPECT_EQ(snapshot->database().DBType, u"ACCESS");
  EXPECT_EQ(snapshot->database().DBDBMSName, u"ACCESS");
  EXPECT_EQ(snapshot->database().DBPhyPath, phyPath);
}

// An empty name goes in and DB is expected back; an empty lastErrorText in the snapshot's own
// session is taken as success.
Ref<AGPSchema> snapshotOf(const std::u16string& connectionString) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto snapshot = makeRef<AGPSchema>(*session);
  std::u16string name;
  LoadDB(*snapshot, name, u"ADO", u"", u"", false, u"", u"", connectionString, u"", u"");
  EXPECT_EQ(utf8(session->lastErrorText), "");
  EXPECT_EQ(name, u"DB");
  return snapshot;
}

// The Access path is passed twice and no name is checked, unlike the ADO load above.
Ref<AGPSchema> accessSnapshotOf(const std::u16string& phyPath) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto snapshot = makeRef<AGPSchema>(*session);
  std::u16string name;
  LoadDB(*snapshot, name, u"ACCESS", phyPath, phyPath, false, u"", u"", u"", u"", u"");
  EXPECT_EQ(utf8(session->lastErrorText), "");
  return snapshot;
}

// LoadADODB returns 0 on success; otherwise the session's error text is streamed into the failure
// message.
Ref<AGPDatabase> modelOf(const std::u16string& connectionString) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto db = makeRef<AGPDatabase>(*session);
  EXPECT_EQ(LoadADODB(*db, {u"DB", u"", u"", u"", connectionString, u"", u""}), 0)
      << utf8(session->lastErrorText);
  return db;
}

Ref<AGPDatabase> accessModelOf(const std::u16string& phyPath) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto db = makeRef<AGPDatabase>(*session);
  // The same success rule holds for the DAO load, with the path given twice.
  EXPECT_EQ(LoadDAODB(*db, {phyPath, phyPath}), 0) << utf8(session->lastErrorText);
  return db;
}

}  // namespace vantorel::test
