/*
 * Checks how LoadFldDefault fills a field's derived settings from its type, support,
 * auto-increment, attribute and size, together with the project's NewFieldDefaults. Each test
 * makes a field in a fresh EngineSession, writes the inputs with let, calls LoadFldDefault and
 * reads the results through GetV, so every expected value is the text GetV renders. The table test
 * compares twelve settings at once as one pipe-joined string. The second test covers settings that
 * do not follow from the type, and a reload for another DBMS. The last test shows a load refused
 * before anything is written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/field.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// What a load of a database of that DBMS, for a project of that date format and repeat-column
// count, hands its new fields.
NewFieldDefaults loadedProject(const std::u16string& dbms, std::int16_t dateFormat,
                               std::int16_t repeatColumns = 0) {
  // Braced in the order NewFieldDefaults takes its values: DBMS kind, then repeat columns, then
  // date format. Swapping the two numeric arguments here would silently swap what the load sees.
  return {GetDbmsType(dbms), repeatColumns, dateFormat};
}

// DBMS names exactly as GetDbmsType receives them; every case below uses one of these three.
constexpr const char16_t* kAccess = u"ACCESS";
constexpr const char16_t* kSqlServer = u"Microsoft SQL Server";
constexpr const char16_t* kPostgres = u"PostgreSQL";

// The settings the defaults derive from the type, by name, as GetV shows them.
const char16_t* const kShown[] = {u"FldHtmlTag",  u"FldTagSize",  u"FldTagMaxLength",
                                  u"FldValidate", u"FldSrchOpr",  u"FldBasicSearch",
                                  u"FldList",     u"FldEdit",     u"FldAdd",
                                  u"FldFmtType",  u"FldDtFormat", u"FldViewTag"};

// Joins the GetV text of each kShown setting with a bar, so an empty setting shows as nothing
// between two bars, e.g. tag "TEXT", size "30" and empty maxlen give "TEXT|30||...".
std::u16string shown(AGPField& field) {
  std::u16string out;
  for (const char16_t* name : kShown) {
    out += toString(field.GetV(name)) + u"|";
  }
  // kShown is never empty, so there is always a trailing bar to drop.
  out.pop_back();
  return out;
}

// One table row: the inputs written to the field before the load, plus the expected shown string.
// dateFormat goes into the project, not the field.
struct Case {
  std::int16_t type;
  const char16_t* dbms;
  std::int16_t dateFormat;
  bool supported, autoIncrement;
  std::int32_t attributes, size;
  // tag|size|maxlen|validate|opr|basic|list|edit|add|fmt|dtformat|view
  const char16_t* expected;
};

TEST(FieldDefaultsTest, ByTypeAndDatabase) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // Read the rows in pairs: the three SQL Server type 3 rows differ in one input each. Attribute 0
  // gives edit and add False, attribute 8 gives both True, and auto-increment empties tag and size
  // while keeping edit True and add False. The date rows take their validate name and FldDtFormat
  // from the project's date format (7, 6, 5), and date format 0 on type 133 leaves validate empty
  // and fmt None.
  const Case cases[] = {
      {202, kPostgres, 5, true, false, 4, 50,
       u"TEXT|30|50||LIKE|True|True|True|True|None||FORMATTED TEXT"},
      {200, kAccess, 5, true, false, 4, 10,
       u"TEXT|30|10||LIKE|True|True|True|True|None||FORMATTED TEXT"},
      {3, kAccess, 5, true, true, 0, 4, u"|||INTEGER|=|False|True|True|False|None||FORMATTED TEXT"},
      {3, kSqlServer, 5, true, false, 0, 4,
       u"TEXT|30||INTEGER|=|False|True|False|False|None||FORMATTED TEXT"},
      {3, kSqlServer, 5, true, false, 8, 4,
       u"TEXT|30||INTEGER|=|False|True|True|True|None||FORMATTED TEXT"},
      {3, kSqlServer, 5, true, true, 0, 4,
       u"|||INTEGER|=|False|True|True|False|None||FORMATTED TEXT"},
      {11, kAccess, 5, true, false, 4, 2,
       u"CHECKBOX||||=|False|True|True|True|None||FORMATTED TEXT"},
      {135, kAccess, 7, true, false, 4, 8,
       u"TEXT|||EURODATE|=|False|True|True|True|Date/Time|7|FORMATTED TEXT"},
      {7, kAccess, 6, true, false, 4, 8,
       u"TEXT|||USDATE|=|False|True|True|True|Date/Time|6|FORMATTED TEXT"},
      {146, kSqlServer, 5, false, false, 4, 8,
       u"TEXT|||DATE|=|False|False|False|False|Date/Time|5|FORMATTED TEXT"},
      {133, kAccess, 0, true, false, 4, 8, u"TEXT||||=|False|True|True|True|None||FORMATTED TEXT"},
      {134, kAccess, 5, true, false, 4, 8,
       u"TEXT|30||TIME|=|False|True|True|True|None||FORMATTED TEXT"},
      {72, kAccess, 5, true, false, 4, 16,
       u"TEXT|38|38|GUID|=|False|True|True|True|None||FORMATTED TEXT"},
      {205, kAccess, 5, true, false, 4, 0, u"FILE|30|||=|False|False|True|True|None||IMAGE"},
      {204, kAccess, 5, true, false, 4, 0, u"FILE|30|||=|False|False|True|True|None||IMAGE"},
      {203, kAccess, 5, true, false, 4, 0,
       u"TEXTAREA||||LIKE|True|False|True|True|None||FORMATTED TEXT"},
      {141, kSqlServer, 5, false, false, 4, 0,
       u"TEXTAREA||||=|False|False|False|False|None||FORMATTED TEXT"},
      {8, kAccess, 5, true, false, 4, 0,
       u"TEXT|30|||LIKE|False|True|True|True|None||FORMATTED TEXT"},
      {129, kAccess, 5, true, false, 4, 0,
       u"TEXT|30|||LIKE|True|True|True|True|None||FORMATTED TEXT"},
      {6, kAccess, 5, true, false, 4, 0,
       u"TEXT|30||FLOAT|=|False|True|True|True|None||FORMATTED TEXT"},
      {128, kAccess, 5, false, false, 4, 0,
       u"TEXT|30|||=|False|False|False|False|None||FORMATTED TEXT"},
      {-1, kAccess, 5, false, false, 4, 0,
       u"TEXT|30|||=|False|False|False|False|None||FORMATTED TEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + toUtf8(c.dbms));
    // Built per case because the date format is a case input.
    const NewFieldDefaults project = loadedProject(c.dbms, c.dateFormat);
    // A new field for each case, so no setting from an earlier load leaks into the next
    // expectation.
    auto field = makeRef<AGPField>(*session);
    field->setFldName(u"Col");
    field->let(u"FldType", Variant(c.type));
    field->let(u"FldSupport", Variant(c.supported));
    field->let(u"FldAutoIncrement", Variant(c.autoIncrement));
    field->let(u"FldAttribute", Variant(c.attributes));
    field->let(u"FldSize", Variant(c.size));
    // ASSERT stops this case on a refused load, since the reads below would then compare untouched
    // settings.
    ASSERT_TRUE(field->LoadFldDefault(project));
    EXPECT_EQ(shown(*field), c.expected);
    // FldGenerate and FldView are outside kShown; in every row both equal the FldSupport input,
    // e.g. both are false for the unsupported types 128 and -1.
    EXPECT_EQ(field->FldGenerate(), c.supported);
    EXPECT_EQ(toBool(field->get(u"FldView")), c.supported);
  }
}

TEST(FieldDefaultsTest, FixedSettingsNamesAndChoices) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // Repeat columns 3, so the FldRepeatColumns expectation of "3" can only come from the project.
  const NewFieldDefaults project = loadedProject(kPostgres, 5, 3);
  auto field = makeRef<AGPField>(*session);
  field->setFldName(u"unit_price");
  field->let(u"FldType", Variant(std::int16_t{11}));
  field->let(u"FldSupport", Variant(true));
  field->let(u"FldReq", Variant(true));
  // Given text first, so the empty expectations below show the load clears these three rather than
  // leaving them as they were.
  for (const char16_t* name : {u"FldOrder", u"FldGroupByType", u"FldSrchOpr2"}) {
    field->let(name, Variant(u"stale"));
  }
  // Set true so the expected "False" shows the load overwrites FldSearch.
  field->let(u"FldSearch", Variant(true));
  ASSERT_TRUE(field->LoadFldDefault(project));
  // Here the name "unit_price" yields FldVar "x_unit_price" and caption "unit price". FldRequired
  // copies the FldReq written above, and PostgreSQL Boolean tag values are the digits 1 and 0.
  const struct {
    const char16_t* name;
    const char16_t* text;
  } expected[] = {
      {u"FldVar", u"x_unit_price"},
      {u"FldCaption", u"unit price"},
      {u"FldTagValues", u"\"1\",\"1\"\r\n\"0\",\"0\""},
      {u"FldRequired", u"True"},
      {u"FldSearch", u"False"},
      {u"FldIncLeadDigit", u"-2"},
      {u"FldUseParen", u"-2"},
      {u"FldGpDigits", u"-2"},
      {u"FldSelectType", u"Values"},
      {u"FldTagAPrefix", u"None"},
      {u"FldOrder", u""},
      {u"FldGroupByType", u""},
      {u"FldSrchOpr2", u""},
      {u"FldRepeatColumns", u"3"},
      {u"FldOrderBy", u"0"},
      {u"FldColumnDateSelect", u"False"},
      {u"FldPopCalendar", u"False"},
  };
  // The setting name streams into the failure message, so a mismatch names its row.
  for (const auto& e : expected) EXPECT_EQ(toString(field->GetV(e.name)), e.text) << toUtf8(e.name);

  // An Access Boolean takes words; a caption given by the import stays.
  field->let(u"FldCaption", Variant(u"Price per unit"));
  // A second load on the same field, now for Access, rewrites the tag values but keeps the caption
  // set just before.
  ASSERT_TRUE(field->LoadFldDefault(loadedProject(kAccess, 5)));
  EXPECT_EQ(toString(field->GetV(u"FldTagValues")), u"\"True\",\"True\"\r\n\"False\",\"False\"");
  EXPECT_EQ(toString(field->GetV(u"FldCaption")), u"Price per unit");
}

TEST(FieldDefaultsTest, UnreadableInputRefusesWithoutWriting) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto field = makeRef<AGPField>(*session);
  field->setFldName(u"A");
  // Writes straight into the row, so the text stays stored as given instead of being converted as
  // let would.
  field->properties().item(u"FldType")->setValue(Variant(u"text"));
  // {} is a value-initialised NewFieldDefaults; the refusal comes from FldType, not from the
  // project.
  const Expected<> refused = field->LoadFldDefault({});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().number, 13);
  // Neither a type-derived row nor the name-derived FldVar was written, so the refusal precedes
  // every write.
  EXPECT_TRUE(field->properties().findValue(u"FldFmtType")->isEmpty());
  EXPECT_TRUE(field->properties().findValue(u"FldVar")->isEmpty());

  // A size that does not read matters only to a text box.
  field->let(u"FldType", Variant(std::int16_t{3}));
  // Stored raw as unreadable text; the type 3 load still succeeds, while the type 202 load below
  // is refused.
  field->properties().item(u"FldSize")->setValue(Variant(u"wide"));
  ASSERT_TRUE(field->LoadFldDefault({}));
  EXPECT_EQ(field->FldVar(), u"x_A");
  field->let(u"FldType", Variant(std::int16_t{202}));
  // Emptied so the check after the refused load shows FldVar was not rewritten.
  field->let(u"FldVar", Variant(u""));
  EXPECT_FALSE(field->LoadFldDefault({}));
  EXPECT_EQ(field->FldVar(), u"");
}

}  // namespace
}  // namespace vantorel
