// The custom views' connection string and field sources, and the copies of definitions.
#include <gtest/gtest.h>

#include "foundation/engine_session.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "schema/custom_views.hpp"
#include "schema/definition_copies.hpp"
#include "schema_check/schema_model.hpp"
#include "surface/load_entries.hpp"
#include "surface/schema_entries.hpp"

namespace vantorel {
namespace {

using test::Column;
using test::TableShape;

// Fixture adding shorthand accessors over the loaded project held in agp_; the tables of each test
// come from addTable on the base fixture.
class CustomViews : public test::SchemaModelTest {
 protected:
  // The database-level settings bag; the tests write connection settings here before calling the
  // functions under test.
  AGProperties& db() { return agp_->DB()->properties(); }
  // Looks a field up by name within a table and dereferences the result with no check, so callers
  // pass only names that addTable created.
  AGPField& field(const std::u16string& t, const std::u16string& f) {
    return *table(t).fields().item(Variant(f));
  }
  // Reads one field setting back as text, so expectations can compare it with string literals.
  std::u16string text(AGPField& f, FieldSetting s) { return toString(f.properties().setting(s)); }
};

// Runs CustomViewConnStr over database types and versions; name, user, path and connection string
// stay fixed, so only type, version and password vary from case to case.
TEST_F(CustomViews, ConnectionStringByDatabaseType) {
  struct Case {
    const char16_t *type, *version, *pwd, *expected;
  };
  // These four settings hold for every case. The ODBC cases draw on name and user, the ACCESS
  // cases on the physical path, and the SQLITE case returns the stored connection string
  // unchanged.
  db().setting(kDBName) = Variant(u"shop");
  db().setting(kDBUID) = Variant(u"ann");
  db().setting(kDBPhyPath) = Variant(u"/data/shop.mdb");
  db().setting(kDBConnstr) = Variant(u"Driver=SQLite3;Database=/data/shop.db");
  // The type matches without regard to letter case. A version beginning "12.0" picks the 12.0
  // provider, while "4.0", "120" and an empty version fall back to the 4.0 one. A nonempty
  // password is appended for ACCESS, and as pwd for ODBC, where a '}' inside the braces is
  // doubled.
  const Case cases[] = {
      {u"ACCESS", u"12.0", u"", u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/shop.mdb;"},
      {u"access", u"12.0.4518", u"",
       u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/shop.mdb;"},
      {u"ACCESS", u"4.0", u"", u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/shop.mdb;"},
      {u"ACCESS", u"120", u"", u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/shop.mdb;"},
      {u"ACCESS", u"", u"", u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/shop.mdb;"},
      {u"ACCESS", u"12.0", u"s3cret",
       u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/shop.mdb;Jet OLEDB:Database "
       u"Password=s3cret;"},
      {u"ODBC", u"", u"pw", u"dsn=shop;uid=ann;pwd=pw"},
      // An empty password is the data source's own; one holding ';' is brace-quoted.
      {u"Odbc", u"", u"", u"dsn=shop;uid=ann"},
      {u"ODBC", u"", u"se;mi}x", u"dsn=shop;uid=ann;pwd={se;mi}}x}"},
      {u"SQLITE", u"", u"pw", u"Driver=SQLite3;Database=/data/shop.db"},
  };
  // Each case rewrites type, version and password; the streamed type and version name the failing
  // case.
  for (const Case& c : cases) {
    db().setting(kDBType) = Variant(c.type);
    db().setting(kDBDBMSVer) = Variant(c.version);
    db().setting(kDBPwd) = Variant(c.pwd);
    EXPECT_EQ(CustomViewConnStr(*agp_), c.expected) << toUtf8(c.type) << " " << toUtf8(c.version);
  }
  // With user and password both empty, the ODBC string shrinks to the data source name alone.
  db().setting(kDBType) = Variant(u"ODBC");
  db().setting(kDBUID) = Variant(u"");
  db().setting(kDBPwd) = Variant(u"");
  EXPECT_EQ(CustomViewConnStr(*agp_), u"dsn=shop");
  // Without a data source name an ODBC database is reached through its connection string.
  db().setting(kDBName) = Variant(u"");
  EXPECT_EQ(CustomViewConnStr(*agp_), u"Driver=SQLite3;Database=/data/shop.db");
  // Once the database is unloaded, the function yields an empty string rather than failing.
  agp_->UnLoadDB();
  EXPECT_EQ(CustomViewConnStr(*agp_), u"");
}

// SetCustomViewFieldSources parses a custom view field's source name. It fills in source table and
// field only when the name resolves to a table and field that exist in the model.
TEST_F(CustomViews, FieldSourcesTakeTheModelsNames) {
  addTable({u"Orders", u"TABLE", {{u"Qty"}, {u"id"}}});
  addTable({u"cv", u"CUSTOMVIEW", {{u"q"}}});
  // Brackets are the database's quote pair, so only bracket-quoted parts are unquoted; the
  // double-quoted case resolves to nothing.
  db().setting(kDBQuoteS) = Variant(u"[");
  db().setting(kDBQuoteE) = Variant(u"]");
  struct Case {
    const char16_t* source;
    const char16_t* table;
    const char16_t* field;
  };
  // Whitespace around parts and dots is ignored, and names match in any letter case but are
  // written back as the model spells them. Anything other than exactly table.field of known names
  // leaves both settings empty.
  const Case cases[] = {
      {u"[Orders].[Qty]", u"Orders", u"Qty"},
      {u"  [Orders] . [Qty] ", u"Orders", u"Qty"},
      {u"orders.QTY", u"Orders", u"Qty"},  // the model's spelling, not the query's
      {u"dbo.Orders.Qty", u"", u""},       // a schema part: left alone
      {u"Orders", u"", u""},
      {u"Orders.Missing", u"", u""},
      {u"Nowhere.Qty", u"", u""},
      {u"\"Orders\".\"Qty\"", u"", u""},  // other quotes than the database's
      {u"", u"", u""},
  };
  // The same field is reused, and clearing its source table and field before each call keeps a
  // result left over from an earlier case from passing an expectation of empty.
  for (const Case& c : cases) {
    AGPField& f = field(u"cv", u"q");
    f.properties().setting(kFldSourceName) = Variant(c.source);
    f.properties().setting(kFldSourceTable) = Variant(u"");
    f.properties().setting(kFldSourceField) = Variant(u"");
    SetCustomViewFieldSources(*agp_, f);
    EXPECT_EQ(text(f, kFldSourceTable), c.table) << toUtf8(c.source);
    EXPECT_EQ(text(f, kFldSourceField), c.field) << toUtf8(c.source);
  }
}

// Whenever ChangeCustomViewToView refuses, it must return false and leave the custom view's type
// and query intact.
TEST_F(CustomViews, ChangeToViewRefusesBeforeTouchingAnything) {
  addTable({u"cv", u"CUSTOMVIEW", {{u"id"}}});
  addTable({u"orders", u"TABLE", {{u"id"}}});
  struct Case {
    const char16_t *source, *target, *message;
  };
  // Gives cv a query, so the later checks can confirm that the refusal left it unchanged.
  table(u"cv").properties().setting(kTblCustomSQL) = Variant(u"SELECT id FROM orders");
  // An empty source or target, or an unknown source, fails without touching lastErrorText, so
  // "before" survives. An existing table that is not a custom view sets a message.
  const Case cases[] = {
      {u"", u"v", u"before"},
      {u"cv", u"", u"before"},
      {u"nothing", u"v", u"before"},
      {u"orders", u"v", u"Vantorel: source table is not a custom view!"},
  };
  for (const Case& c : cases) {
    // Seeding the error text lets each case tell whether the call wrote a message.
    agp_->session().lastErrorText = u"before";
    EXPECT_FALSE(ChangeCustomViewToView(*agp_, c.source, c.target)) << toUtf8(c.source);
    EXPECT_EQ(agp_->session().lastErrorText, c.message) << toUtf8(c.source);
  }
  // A stored custom error blocks the change, even though cv is otherwise a valid custom view.
  table(u"cv").properties().setting(kTblCustomError) = Variant(u"bad query");
  EXPECT_FALSE(ChangeCustomViewToView(*agp_, u"cv", u"v"));
  EXPECT_EQ(agp_->session().lastErrorText, u"Vantorel: custom view has error!");
  EXPECT_EQ(toString(table(u"cv").properties().setting(kTblType)), u"CUSTOMVIEW");
  EXPECT_EQ(toString(table(u"cv").properties().setting(kTblCustomSQL)), u"SELECT id FROM orders");
  // With the database unloaded, the call still returns false.
  agp_->UnLoadDB();
  EXPECT_FALSE(ChangeCustomViewToView(*agp_, u"cv", u"v"));
}

// LoadCustomView reports its refusals through lastErrorText: a name already used by a table, and a
// database that is not loaded.
TEST_F(CustomViews, LoadCustomViewRefusals) {
  addTable({u"orders", u"TABLE", {{u"id"}}});
  LoadCustomView(*agp_, u"orders", u"SELECT 1", true);
  EXPECT_EQ(agp_->session().lastErrorText, u"Vantorel: Table/View orders already exists!");
  agp_->UnLoadDB();
  LoadCustomView(*agp_, u"cv", u"SELECT 1", false);
  EXPECT_EQ(agp_->session().lastErrorText, u"Vantorel: Database not loaded!");
}

// Fixture for the definition-copy functions; it adds nothing to the base model fixture.
class DefinitionCopies : public test::SchemaModelTest {};

// Runs the same expectations twice. One pass copies straight from a schema record. The other
// copies the record into another field first and then copies field to field, so both paths must
// agree.
TEST_F(DefinitionCopies, FieldFromSchemaAndFromAnotherField) {
  const Column plain{u"qty", 3, 4, u"int"};
  const Column listed{u"state", 202, 5, u"SET('a','b')", u"\"a\",\"a\"\r\n"};
  // TearDown then SetUp gives each pass a fresh model, since the first pass changes the target
  // field.
  for (const bool fromField : {false, true}) {
    TearDown();
    SetUp();
    AGPTable& t = addTable({u"t", u"TABLE", {{u"f", 7, 8, u"date"}, plain, listed}});
    AGPField& target = *t.fields().item(Variant(u"f"));
    AGProperties& bag = target.properties();
    // Settings the first copy must keep. The plain int column is neither enum nor set, so value
    // list and default stay, and with no new-field defaults given, the caption and the Generate
    // switch stay too.
    bag.setting(kFldCaption) = Variant(u"My caption");
    bag.setting(kFldTagValues) = Variant(u"kept");
    bag.setting(kFldDefault) = Variant(u"keep me");
    bag.setting(kFldGenerate) = Variant(false);

    AGSchemaField rec = test::columnRecord(plain);
    rec.FldIsPrimaryKey = true;
    rec.FldAutoIncrement = true;
    rec.FldAttribute = 16;
    rec.FldQuoteS = u"'";
    rec.FldQuoteE = u"'";
    rec.FldCaption = u"Quantity";
    rec.FldDefault = Variant(u"0");
    rec.FldTagValues = u"not a value list";
    // On the field path the record is first copied into qty and qty's caption is set to match the
    // record, so CopyFieldDefinition sees the same values the record path uses.
    AGPField& source = *t.fields().item(Variant(u"qty"));
    if (fromField) {
      test::setColumn(source, plain);
      CopyFieldFromSchema(source, rec, nullptr);  // the source field now holds the record
      source.properties().setting(kFldCaption) = Variant(u"Quantity");
      CopyFieldDefinition(target, source, nullptr);
    } else {
      CopyFieldFromSchema(target, rec, nullptr);
    }
    const char* how = fromField ? "from field" : "from record";
    // Type, type name, key, auto-increment, attribute, size and quotes come from the source on
    // both paths.
    EXPECT_EQ(target.FldType(), 3) << how;
    EXPECT_EQ(toString(bag.setting(kFldTypeName)), u"int") << how;
    EXPECT_TRUE(target.FldIsPrimaryKey()) << how;
    EXPECT_TRUE(toBool(bag.setting(kFldAutoIncrement))) << how;
    EXPECT_EQ(toLong(bag.setting(kFldAttribute)), 16) << how;
    EXPECT_EQ(toLong(bag.setting(kFldSize)), 4) << how;
    EXPECT_EQ(toString(bag.setting(kFldQuoteS)), u"'") << how;
    // Not an enum or set: value list and default stay; not new: caption and switches stay.
    EXPECT_EQ(toString(bag.setting(kFldTagValues)), u"kept") << how;
    EXPECT_EQ(toString(bag.setting(kFldDefault)), u"keep me") << how;
    EXPECT_EQ(toString(bag.setting(kFldCaption)), u"My caption") << how;
    EXPECT_FALSE(toBool(bag.setting(kFldGenerate))) << how;

    // A set column brings its values and default; a new field its caption and switches.
    AGSchemaField set = test::columnRecord(listed);
    // The set column carries a default, a caption and a required flag. Passing the new-field
    // defaults as fresh marks the target as new, which lets caption, Generate and Required come
    // across along with the set's value list and default.
    set.FldDefault = Variant(u"a");
    set.FldCaption = u"State";
    set.FldReq = true;
    const NewFieldDefaults fresh = agp_->DB()->newFieldDefaults();
    if (fromField) {
      AGPField& from = *t.fields().item(Variant(u"state"));
      CopyFieldFromSchema(from, set, nullptr);
      from.properties().setting(kFldCaption) = Variant(u"State");
      CopyFieldDefinition(target, from, &fresh);
    } else {
      CopyFieldFromSchema(target, set, &fresh);
    }
    // The value list is carried over exactly as written, quotes and CRLF terminator included.
    EXPECT_EQ(toString(bag.setting(kFldTagValues)), u"\"a\",\"a\"\r\n") << how;
    EXPECT_EQ(toString(bag.setting(kFldDefault)), u"a") << how;
    EXPECT_EQ(toString(bag.setting(kFldCaption)), u"State") << how;
    EXPECT_TRUE(toBool(bag.setting(kFldGenerate))) << how;
    EXPECT_TRUE(toBool(bag.setting(kFldRequired))) << how;
  }
}

// InitSyncedCustomView takes the record's updatable flag and SQL into the custom view. It keeps
// the CUSTOMVIEW type although the record says VIEW, and sets the key only when the table had
// none.
TEST_F(DefinitionCopies, TableFromSchemaAndFromAnotherTable) {
  AGPTable& t = addTable({u"t", u"CUSTOMVIEW", {{u"id"}}});
  AGProperties& bag = t.properties();
  // An empty key, so the first sync supplies one.
  bag.setting(kTblKey) = Variant(u"");
  bag.setting(kTblCaption) = Variant(u"Mine");
  AGSchemaTable rec = test::tableRecord({u"t", u"VIEW", {{u"id"}}, u"id"});
  rec.TblUpdatable = true;
  rec.TblSQL = u"SELECT id FROM x";
  rec.TblGen = true;

  InitSyncedCustomView(t, rec, nullptr);
  EXPECT_TRUE(toBool(bag.setting(kTblUpdatable)));
  EXPECT_EQ(toString(bag.setting(kTblSQL)), u"SELECT id FROM x");
  EXPECT_EQ(toString(bag.setting(kTblKey)), u"id");  // taken only because there was none
  EXPECT_EQ(toString(bag.setting(kTblType)), u"CUSTOMVIEW");
  // A second sync with another key leaves "id": once a key is set, it is not replaced.
  rec.TblKey = u"other";
  InitSyncedCustomView(t, rec, nullptr);
  EXPECT_EQ(toString(bag.setting(kTblKey)), u"id");

  // CopyTableDefinition with new-table defaults replaces the copy's own type, key and SQL with
  // those of t, and marks the copy loaded.
  AGPTable& copy = addTable({u"copy", u"TABLE", {{u"id"}}});
  copy.properties().setting(kTblKey) = Variant(u"old");
  const NewTableDefaults fresh = agp_->DB()->newTableDefaults();
  CopyTableDefinition(copy, t, &fresh);
  AGProperties& to = copy.properties();
  EXPECT_EQ(toString(to.setting(kTblType)), u"CUSTOMVIEW");
  EXPECT_EQ(toString(to.setting(kTblKey)), u"id");
  EXPECT_TRUE(toBool(to.setting(kTblLoaded)));
  EXPECT_EQ(toString(to.setting(kTblSQL)), u"SELECT id FROM x");
}

}  // namespace
}  // namespace vantorel
