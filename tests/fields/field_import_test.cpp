/*
 * Checks the two import paths of a field: LoadFld_DAO reads an AccessFieldDefinition and
 * LoadFld_ADO an OdbcFieldDefinition, each for the DBMS named in the NewFieldDefaults passed in.
 * An import sets type, type name, support, quotes, size, attributes, auto-increment, zero-length,
 * required and caption, then runs the type-driven defaults, as the x_ FldVar checks show. Results
 * are read as one pipe-joined string of eleven settings. The refusal tests check that a rejected
 * definition leaves name and type untouched. The script test feeds VBScript objects through the
 * late-bound call path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fields/field.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/vbscript/control/script_control.hpp"

namespace vantorel {
namespace {

// What a load of a database of that DBMS hands its new fields.
NewFieldDefaults loadOf(const std::u16string& dbms) {
  // Repeat columns and date format stay 0; these tests vary only the DBMS.
  return {GetDbmsType(dbms), 0, 0};
}

// type|typename|support|quoteS|quoteE|size|attribute|autoinc|zerolen|req|caption
std::u16string imported(AGPField& field) {
  // The setting list is never empty, so pop_back always removes a trailing bar.
  std::u16string out;
  for (const char16_t* name :
       {u"FldType", u"FldTypeName", u"FldSupport", u"FldQuoteS", u"FldQuoteE", u"FldSize",
        u"FldAttribute", u"FldAutoIncrement", u"FldZeroLen", u"FldReq", u"FldCaption"}) {
    out += toString(field.GetV(name)) + u"|";
  }
  out.pop_back();
  return out;
}

TEST(FieldImportTest, FromDaoDefinitions) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    std::int16_t type;
    std::int32_t attributes;
    bool required, allowZeroLength;
    std::optional<std::u16string> caption;
    const char16_t* expected;
  };
  // The DAO type is mapped to another code (4 gives 3, 10 gives 202, 12 gives 203), and the stored
  // attribute is not the one passed: 0 and 2 both give 36, while 1 gives 20 for type 1 but 52 for
  // type 8. A missing or empty caption becomes the name "Qty"; "Quantity" is kept.
  const Case cases[] = {
      {4, 17, true, false, std::nullopt, u"3||True|||4|16|True|False|True|Qty"},
      {10, 0, false, true, u"Quantity", u"202||True|'|'|4|36|False|True|False|Quantity"},
      {10, 2, false, true, u"", u"202||True|'|'|4|36|False|True|False|Qty"},
      {1, 1, true, false, std::nullopt, u"11||True|||4|20|False|False|True|Qty"},
      {8, 1, false, false, std::nullopt, u"135||True|#|#|4|52|False|False|False|Qty"},
      {9, 0, false, false, std::nullopt, u"128||False|?|?|4|36|False|False|False|Qty"},
      {17, 0, false, false, std::nullopt, u"-1||False|?|?|4|36|False|False|False|Qty"},
      {11, 0, false, false, std::nullopt, u"205||True|||4|36|False|False|False|Qty"},
      {12, 0, false, true, std::nullopt, u"203||True|'|'|4|36|False|True|False|Qty"},
      {15, 0, false, false, std::nullopt, u"72||True|'|'|4|36|False|False|False|Qty"},
      {20, 0, false, false, std::nullopt, u"131||True|||4|36|False|False|False|Qty"},
      {23, 0, false, false, std::nullopt, u"135||True|#|#|4|36|False|False|False|Qty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto field = makeRef<AGPField>(*session);
    // Preset to "?" so the rows show which types overwrite the quotes: only the unsupported types
    // 9 and 17 keep "?", and the others set "'", "#" or nothing.
    field->let(u"FldQuoteS", Variant(u"?"));
    field->let(u"FldQuoteE", Variant(u"?"));
    AccessFieldDefinition d;
    d.Name = u"Qty";
    d.Type = c.type;
    d.Size = 4;
    d.Attributes = c.attributes;
    d.Required = c.required;
    d.AllowZeroLength = c.allowZeroLength;
    d.Caption = c.caption;
    // Set true so the check below shows every import clears FldUniqueIdx.
    field->let(u"FldUniqueIdx", Variant(true));
    ASSERT_TRUE(field->LoadFld_DAO(d, loadOf(u"ACCESS")));
    EXPECT_EQ(imported(*field), c.expected);
    EXPECT_FALSE(toBool(field->get(u"FldUniqueIdx")));
    // The import ends with the type-driven defaults.
    EXPECT_EQ(field->FldVar(), u"x_Qty");
  }
}

TEST(FieldImportTest, FromAdoDefinitions) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    const char16_t* dbms;
    std::int16_t type;
    std::uint8_t precision;
    std::int32_t size, attributes;
    Variant isAuto;
    const char16_t* presetTypeName;
    const char16_t* expected;
  };
  // 0x68 is kept as 104, while 0x20 and 0x24 both become 36 unless auto-increment is true (9000
  // row, 32). PostgreSQL 202 becomes 203 at size 8001 but stays 202 at 8000, and 200 becomes 201.
  // The three types with support False keep the "?" quotes.
  const Case cases[] = {
      {u"ACCESS", 135, 0, 8, 0x68, Variant(false), u"",
       u"135|TIMESTAMP|True|#|#|8|104|False|True|False|Col"},
      {u"Microsoft SQL Server", 135, 23, 8, 0x68, Variant(false), u"",
       u"135|DATETIME|True|'|'|8|104|False|True|False|Col"},
      {u"Microsoft SQL Server", 135, 23, 8, 0x68, Variant(false), u"datetime2",
       u"135|datetime2|True|'|'|8|104|False|True|False|Col"},
      {u"Microsoft SQL Server", 3, 10, 4, 0x10, Variant(true), u"int",
       u"3|int|True|||4|16|True|True|False|Col"},
      {u"PostgreSQL", 202, 0, 8001, 0x20, Variant::null(), u"text",
       u"203|text|True|'|'|8001|36|False|True|False|Col"},
      {u"PostgreSQL", 202, 0, 8000, 0x24, Variant(std::int32_t{0}), u"varchar",
       u"202|varchar|True|'|'|8000|36|False|True|False|Col"},
      {u"PostgreSQL", 200, 0, 9000, 0x20, Variant(true), u"",
       u"201|VARCHAR|True|'|'|9000|32|True|True|False|Col"},
      {u"MySQL", 205, 0, 100, 0x24, Variant(false), u"",
       u"205|LONGVARBINARY|True|'|'|100|36|False|True|False|Col"},
      {u"MySQL", 128, 0, 16, 0x24, Variant(false), u"",
       u"128||False|?|?|16|36|False|True|False|Col"},
      {u"Microsoft SQL Server", 141, 0, 0, 0x24, Variant(false), u"",
       u"141|XML|False|?|?|0|36|False|True|False|Col"},
      {u"Microsoft SQL Server", 146, 0, 0, 0x24, Variant(false), u"",
       u"146|DATETIMEOFFSET|False|?|?|0|36|False|True|False|Col"},
      {u"ACCESS", 11, 0, 2, 0x24, Variant(false), u"",
       u"11|BOOLEAN|True|||2|36|False|True|False|Col"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + toUtf8(c.dbms));
    auto field = makeRef<AGPField>(*session);
    field->let(u"FldQuoteS", Variant(u"?"));
    field->let(u"FldQuoteE", Variant(u"?"));
    // In every row an empty preset gets a derived name such as TIMESTAMP or DATETIME, and a
    // non-empty preset like "datetime2" is kept.
    field->let(u"FldTypeName", Variant(c.presetTypeName));
    // Set true, yet every row expects req False, so the import overwrites FldReq; zero-length
    // comes out True in every row.
    field->let(u"FldReq", Variant(true));
    OdbcFieldDefinition d;
    d.Name = u"Col";
    d.Type = c.type;
    d.Precision = c.precision;
    d.DefinedSize = c.size;
    d.Attributes = c.attributes;
    // A Variant so null and integer 0 can be tried; both give auto-increment False.
    d.IsAutoIncrement = c.isAuto;
    ASSERT_TRUE(field->LoadFld_ADO(d, loadOf(c.dbms)));
    EXPECT_EQ(imported(*field), c.expected);
  }
}

TEST(FieldImportTest, RefusedDefinitionsWriteNothing) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto field = makeRef<AGPField>(*session);
  field->setFldName(u"Before");
  OdbcFieldDefinition d;
  d.Name = u"After";
  d.Type = 3;
  // The provider offers no ISAUTOINCREMENT.
  const Expected<> refused = field->LoadFld_ADO(d, {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().number, 3265);
  // Text that does not read as a Boolean is refused too.
  d.IsAutoIncrement = Variant(u"perhaps");
  EXPECT_FALSE(field->LoadFld_ADO(d, {}));
  EXPECT_EQ(field->FldName(), u"Before");
  EXPECT_TRUE(field->properties().findValue(u"FldType")->isEmpty());
  // A caption that is no text would fail the defaults half way; the import refuses up front.
  field->properties().item(u"FldCaption")->setValue(Variant::null());
  AccessFieldDefinition dao;
  dao.Name = u"After";
  dao.Type = 4;
  EXPECT_FALSE(field->LoadFld_DAO(dao, {}));
  d.IsAutoIncrement = Variant(false);
  EXPECT_FALSE(field->LoadFld_ADO(d, {}));
  EXPECT_EQ(field->FldName(), u"Before");
  EXPECT_TRUE(field->properties().findValue(u"FldType")->isEmpty());

  // Late bound, the argument must be a field object.
  for (const char16_t* member : {u"LoadFld_DAO", u"LoadFld_ADO"}) {
    // With Nothing the call must throw the object-required error, and with a string any
    // AutomationError; FAIL catches a call that returns.
    try {
      field->call(member, {Variant::nothing()});
      FAIL() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), vberr::kObjectRequired);
    }
    EXPECT_THROW(field->call(member, {Variant(u"Qty")}), AutomationError);
  }
  EXPECT_EQ(field->FldName(), u"Before");
  // A caption the import brings replaces the unreadable one.
  dao.Caption = u"Label";
  ASSERT_TRUE(field->LoadFld_DAO(dao, {}));
  EXPECT_EQ(toString(field->get(u"FldCaption")), u"Label");
}

// What a script hands over: DAO and ADO field objects read by property name, the provider
// properties through Properties(name).Value.
TEST(FieldImportTest, LateBoundFieldObjectsFromScript) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // The script's classes mimic DAO and ADO field objects: Props.Item raises 3265 for any name but
  // K, so a property is offered only when Dao or Ado sets it.
  auto script = makeRef<vbs::ScriptControl>();
  script->setLanguage(u"VBScript");
  auto field = makeRef<AGPField>(*session);
  script->addObject(u"FIELD", Ref<Object>(field));
  script->addCode(
      u"Class Prop\r\n Public V\r\n Public Default Property Get Value() : Value = V : End "
      u"Property\r\n"
      u"End Class\r\n"
      u"Class Props\r\n Public K, V\r\n"
      u" Public Default Function Item(n)\r\n"
      u"  If n <> K Then Err.Raise 3265\r\n"
      u"  Set Item = New Prop : Item.V = V\r\n End Function\r\nEnd Class\r\n"
      u"Class Fld\r\n Public Name, Type, Size, Attributes, AllowZeroLength, Required, Precision,"
      u" DefinedSize, Properties\r\n"
      u" Private Sub Class_Initialize()\r\n  Set Properties = New Props\r\n"
      u" End Sub\r\nEnd Class\r\n"
      u"Function Dao(caption)\r\n Set Dao = New Fld\r\n Dao.Name = \"Memo\" : Dao.Type = 12\r\n"
      u" Dao.Size = 0 : Dao.Attributes = 2 : Dao.AllowZeroLength = True : Dao.Required = False\r\n"
      u" If caption <> \"\" Then Dao.Properties.K = \"Caption\" : Dao.Properties.V = "
      u"caption\r\nEnd Function\r\n"
      u"Function Ado(auto)\r\n Set Ado = New Fld\r\n Ado.Name = \"Id\" : Ado.Type = 3\r\n"
      u" Ado.Precision = 10 : Ado.DefinedSize = 4 : Ado.Attributes = &H10\r\n"
      u" If Not IsEmpty(auto) Then Ado.Properties.K = \"ISAUTOINCREMENT\" : Ado.Properties.V = "
      u"auto\r\nEnd Function\r\n");

  // DAO type 12 imports as 203 with caption Notes, the same mapping as the typed DAO test.
  script->executeStatement(u"FIELD.LoadFld_DAO Dao(\"Notes\")");
  EXPECT_EQ(imported(*field), u"203||True|'|'|0|36|False|True|False|Notes");
  // Emptied first: the next Dao object offers no Caption, and only an empty FldCaption is filled
  // from the name, here "Memo".
  field->let(u"FldCaption", Variant(u""));
  script->executeStatement(u"FIELD.LoadFld_DAO Dao(\"\")");
  EXPECT_EQ(toString(field->get(u"FldCaption")), u"Memo");

  // The caption of the earlier import stays; only an empty caption is made from the name.
  script->executeStatement(u"FIELD.LoadFld_ADO Ado(True)");
  // Auto-increment True comes from the ISAUTOINCREMENT property read through
  // Properties(name).Value.
  EXPECT_EQ(imported(*field), u"3|INTEGER|True|||4|16|True|True|False|Memo");
  // A provider without the property: the import is refused and the field keeps its name.
  EXPECT_THROW(script->executeStatement(u"FIELD.LoadFld_ADO Ado(Empty)"), AutomationError);
  // "Id" is the name of the earlier successful ADO import; the refused one changed nothing.
  EXPECT_EQ(field->FldName(), u"Id");
}

}  // namespace
}  // namespace vantorel
