/*
 * Tests of the project object's scripting surface. They cover reading and writing settings by name
 * with GetV and SetV, including the slot GetV remembers per name, which a compiled script's call
 * sites reuse across projects, fields and changed declarations. They also cover typed reads that
 * raise on bad stored values, the order of the class's members, the engine-only helpers, AddProj
 * and DeleteProj, the date format taken from the user store, and creation by ProgID. Each test
 * gets a fresh project object on its own session, with an empty machine store and a documents
 * folder inside the test's temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "agp/agp_classes.hpp"
#include "fields/field.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/registry_test_support.hpp"
#include "foundation/script_text.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "output/output_files.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/vbscript/engine.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"
#include "projectfile/project_reader.hpp"
#include "projectfile/project_writer.hpp"
#include "support/raised_error.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// Builds on the registry test base, which supplies the temporary folder dir_ and the machine and
// user stores that spillStore writes.
class AgpMembersTest : public test::RegistryTest {
 protected:
  void SetUp() override {
    // The machine store is written empty before the project object exists, so no test sees
    // defaults left by another.
    spillStore(machineFile(), "");
    // Made here rather than at its declaration so that the store above is already written when the
    // object reads its settings.
    agp_ = makeRef<AGP>(session_);
  }
  // Declared before session_, so the documents variable already points into the temporary folder
  // when the session is made.
  test::ScopedEnv docs_{"XDG_DOCUMENTS_DIR", (dir_.path() / "docs").string()};
  // The session of the test's projects.
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  Ref<AGP> agp_;
};

TEST_F(AgpMembersTest, GetVAndSetVByName) {
  agp_->AddProj(u"My Shop");
  // A 5000-character name is accepted and declared like a short one.
  const std::u16string longName(5000, u'n');
  struct Case {
    std::u16string name;
    // The value types in the expected text are the usual variant codes: 0 Empty, 2 Integer, 3
    // Long, 8 String, 11 Boolean.
    Variant value;       // given to SetV; Empty: GetV only
    std::int32_t error;  // of both calls
    std::string read;    // GetV afterwards, as "vartype:text"
  };
  // Names match without regard to case. A text that does not convert to the declared Integer, or
  // 70000 beyond the Integer range, is stored Empty and reads back as 0. An undeclared name read
  // by GetV is declared and reads Empty. A name first given by SetV keeps the given Long. An empty
  // name raises in both calls.
  const std::vector<Case> cases = {
      {u"ProjName", Variant(), 0, "8:My Shop"},
      {u"PROJNAME", Variant(), 0, "8:My Shop"},
      {u"PagerStyle", Variant(u"5"), 0, "2:5"},
      // Values that do not convert are stored Empty, which GetV converts to 0.
      {u"pagerstyle", Variant(u"abc"), 0, "2:0"},
      {u"PagerStyle", Variant(std::int32_t{70000}), 0, "2:0"},
      {u"AutoSync", Variant(u"0"), 0, "11:False"},
      {u"SmtpServerPort", Variant(u"587"), 0, "3:587"},
      {u"NotDeclared", Variant(), 0, "0:"},
      {u"Declared later", Variant(std::int32_t{12}), 0, "3:12"},  // kept as given
      {longName, Variant(u"long"), 0, "8:long"},
      {u"", Variant(u"x"), vberr::kInvalidProcedureCall, ""},
      {u"", Variant(), vberr::kInvalidProcedureCall, ""},
  };
  for (const Case& c : cases) {
    // The count is taken before the calls, so that a raising call can be shown to declare nothing.
    const std::int32_t count = agp_->properties().count();
    if (!c.value.isEmpty()) {
      // The result is filled in advance, so the check below proves that SetV set it to Empty
      // rather than leaving it alone.
      Variant result(u"not empty");
      EXPECT_EQ(test::errorOf([&] { result = agp_->SetV(c.name, c.value); }), c.error);
      if (c.error == 0) {
        EXPECT_TRUE(result.isEmpty());
      }
    }
    Variant read;
    // GetV runs in every case, including read-only cases and failing names, and must raise the
    // same error as SetV.
    EXPECT_EQ(test::errorOf([&] { read = agp_->GetV(c.name); }), c.error);
    if (c.error != 0) {
      EXPECT_EQ(agp_->properties().count(), count);
      continue;
    }
    std::string shown = std::to_string(static_cast<int>(read.type())) + ":";
    shown += read.isEmpty() ? "" : toUtf8(toString(read));
    EXPECT_EQ(shown, c.read) << toUtf8(c.name.substr(0, 20));
    // Every name that was accepted, including those only read, exists afterwards.
    EXPECT_TRUE(agp_->properties().exists(c.name));
  }
  // A name met by GetV is declared and written to the project file like any other.
  const SettingRecord& added =
      agp_->properties().record(*agp_->properties().slotOf(u"notdeclared"));
  EXPECT_TRUE(added.fileSave);
  EXPECT_FALSE(added.regSave);
  // 137 declared settings plus the three new names in the cases: NotDeclared, Declared later and
  // the long name.
  EXPECT_EQ(agp_->properties().count(), 137 + 3);
  // SetV stores without the extras of the typed writes.
  EXPECT_EQ(toString(agp_->get(u"ProjVar")),
            toString(GetVarName(*session_, Variant(u"My Shop"), Variant(u""))));
  // The session folder is set beforehand, so the check below can show whether a write by name
  // reached it.
  session_->destinationFolder = u"/before";
  // SetV only stores: ProjVar keeps the value derived from "My Shop", and the session folder stays
  // "/before".
  agp_->SetV(u"ProjName", Variant(u"Other"));
  agp_->SetV(u"Destination", Variant(u"/via-setv"));
  EXPECT_EQ(toString(agp_->get(u"ProjVar")),
            toString(GetVarName(*session_, Variant(u"My Shop"), Variant(u""))));
  EXPECT_EQ(session_->destinationFolder, u"/before");
  // The typed write by let does pass Destination on to the session, and a ProjName written by let
  // derives ProjVar again.
  agp_->let(u"Destination", Variant(u""));
  EXPECT_EQ(session_->destinationFolder, u"");
  agp_->let(u"ProjName", Variant(u"Sales 2024"));
  EXPECT_EQ(toString(agp_->get(u"ProjVar")),
            toString(GetVarName(*session_, Variant(u"Sales 2024"), Variant(u""))));
}

// GetV remembers where it last found each name (by the name's text, as a template's literal
// keeps it); what it reads must still be the setting declared under that name now, after the
// value changed, the setting was deleted and declared again, or the project was emptied.
TEST_F(AgpMembersTest, GetVReadsTheSettingDeclaredNow) {
  agp_->AddProj(u"My Shop");
  const std::u16string later = u"Declared later";
  const std::u16string row = u"ProjName";
  struct Step {
    std::function<void()> change;
    // A reference to later or row, which outlive the array built below.
    const std::u16string& name;
    std::string read;  // as "vartype:text"
  };
  const Step steps[] = {
      {[] {}, row, "8:My Shop"},
      {[&] { agp_->SetV(later, Variant(u"a")); }, later, "8:a"},
      {[&] { agp_->SetV(row, Variant(u"Other Shop")); }, row, "8:Other Shop"},
      {[&] { agp_->SetV(later, Variant(std::int32_t{4})); }, later, "3:4"},
      {[&] {
         // The setting is removed and declared again by SetV, so a slot remembered before the
         // removal must not be read.
         agp_->properties().remove(later);
         agp_->SetV(later, Variant(u"b"));
       },
       later, "8:b"},
      {[&] {
         agp_->properties().remove(row);
         agp_->SetV(row, Variant(u"c"));
       },
       row, "8:c"},
      {[&] { agp_->DeleteProj(); }, later, "0:"},
      {[&] { agp_->setProjName(u"New"); }, row, "8:New"},
  };
  for (const Step& step : steps) {
    step.change();
    // The second read goes through whatever the first one remembered, so both the fresh lookup and
    // the remembered one are checked.
    for (int twice = 0; twice < 2; ++twice) {
      const Variant read = agp_->GetV(step.name);
      EXPECT_EQ(std::to_string(static_cast<int>(read.type())) + ":" + toUtf8(toString(read)),
                step.read)
          << toUtf8(step.name);
    }
  }
}

// GetV converts by the type the setting declares at the time of the read, also after a script
// changed the declaration of a catalog row or of a setting declared later.
TEST_F(AgpMembersTest, GetVFollowsTheDeclaredTypeAsChanged) {
  agp_->AddProj(u"My Shop");
  // Declares the later name, so that its type can be changed like a catalogue row's.
  agp_->SetV(u"Declared later", Variant(u"x"));
  struct Case {
    const char16_t* name;
    const char16_t* type;
    Variant stored;
    std::string read;  // as "vartype:text"
  };
  // Type names match without regard to case. As String, the stored text reads back without its
  // blanks and quotes, while as Date a text that is no date reads back unchanged. "1" reads as
  // True for Boolean, and an Integer 7 reads as Long or as String as declared. As Variant, "'12'"
  // keeps its quotes.
  const Case cases[] = {
      {u"ProjName", u"String", Variant(u" 'q' "), "8:q"},
      {u"ProjName", u"Date", Variant(u" 'q' "), "8: 'q' "},
      {u"ProjName", u"BOOLEAN", Variant(u"1"), "11:True"},
      {u"PagerStyle", u"Long", Variant(std::int16_t{7}), "3:7"},
      {u"PagerStyle", u"string", Variant(std::int16_t{7}), "8:7"},
      {u"Declared later", u"Integer", Variant(u"12"), "2:12"},
      {u"Declared later", u"Variant", Variant(u"'12'"), "8:'12'"},
  };
  for (const Case& c : cases) {
    const Ref<AGProperty> setting = agp_->properties().item(c.name);
    // The type is changed before the value is stored, so the read must follow the new declaration
    // and not the one it met first.
    setting->setDataType(c.type);
    setting->setValue(c.stored);
    const Variant read = agp_->GetV(c.name);
    EXPECT_EQ(std::to_string(static_cast<int>(read.type())) + ":" + toUtf8(toString(read)), c.read)
        << toUtf8(c.name) << " as " << toUtf8(c.type);
  }
}

// A script's call site that reads a setting by a literal name keeps the slot the name found;
// it must read what GetV reads, for each project and field it meets in turn, after every change
// a template or a load may make between its reads.
TEST_F(AgpMembersTest, LiteralNamesReadAsGetVAtEveryCallSite) {
  agp_->AddProj(u"My Shop");
  // A second project on the same session, so that one call site meets two objects in turn.
  const Ref<AGP> other = makeRef<AGP>(session_);
  other->AddProj(u"Other");
  const Ref<AGPField> plain = makeRef<AGPField>(*session_);
  const Ref<AGPField> changed = makeRef<AGPField>(*session_);
  plain->SetV(u"FldCaption", u"One");
  plain->SetV(u"FldName", u"Id");
  // This field lacks FldCaption from the start, while the plain field holds a caption and a name.
  changed->properties().remove(u"FldCaption");
  const std::u16string later = u"Declared later";
  vbs::Engine engine;
  vbs::Module m = engine.globalModule();
  // Typed gives the same "vartype:text" form as the other tests. Unnamed catches the error of an
  // empty name and returns its number. ByName takes the name from a variable, so that one call
  // site meets two names in turn.
  m.addCode(
      u"Function Typed(v)\n Typed = VarType(v) & \":\" & v\nEnd Function\n"
      u"Function Later(o)\n Later = Typed(o.GetV(\"Declared later\"))\nEnd Function\n"
      u"Function Cased(o)\n Cased = Typed(o.GetV(\"DECLARED LATER\"))\nEnd Function\n"
      u"Function Row(o)\n Row = Typed(o.GetV(\"ProjName\"))\nEnd Function\n"
      u"Function Caption(o)\n Caption = Typed(o.GetV(\"FldCaption\"))\nEnd Function\n"
      u"Function Unnamed(o)\n On Error Resume Next\n Dim v: v = o.GetV(\"\")\n"
      u" Unnamed = \"error \" & Err.Number\nEnd Function\n"
      // One site that meets two names in turn, passed on by a variable.
      u"Function ByName(o, n)\n ByName = Typed(o.GetV(n))\nEnd Function\n"
      u"Function Pair(o)\n Pair = ByName(o, \"ProjName\") & \",\" & ByName(o, \"Declared later\")\n"
      u"End Function\n"
      u"Function Flag(o)\n Flag = ByName(o, \"FldCaption\") & \",\" & ByName(o, \"FldName\")\n"
      u"End Function\n");
  struct Step {
    std::function<void()> change;
    const char16_t* function;
    Ref<Object> object;
    std::string read;  // each of two reads, as "vartype:text"
  };
  const auto none = [] {};
  // Reading the later name on the other project declares it there, Empty. An empty name raises
  // error 5, the invalid procedure call. On a field, a removed or undeclared name reads back as an
  // empty String ("8:"), not Empty. A type changed by a script is followed at the next read.
  const Step steps[] = {
      {none, u"Row", agp_, "8:My Shop"},
      {none, u"Row", other, "8:Other"},
      {none, u"Row", agp_, "8:My Shop"},
      {[&] { agp_->SetV(later, Variant(u"a")); }, u"Later", agp_, "8:a"},
      {none, u"Cased", agp_, "8:a"},
      {none, u"Later", other, "0:"},  // declared there by the first read
      {none, u"Later", agp_, "8:a"},
      {none, u"Pair", agp_, "8:My Shop,8:a"},
      {none, u"Pair", other, "8:Other,0:"},
      {[&] { agp_->SetV(u"ProjName", Variant(u"Other Shop")); }, u"Row", agp_, "8:Other Shop"},
      {[&] { agp_->SetV(later, Variant(std::int32_t{4})); }, u"Cased", agp_, "3:4"},
      {[&] {
         agp_->properties().remove(later);
         agp_->SetV(later, Variant(u"b"));
       },
       u"Later", agp_, "8:b"},
      {none, u"Pair", agp_, "8:Other Shop,8:b"},
      {[&] {
         const Ref<AGProperty> setting = agp_->properties().item(later);
         setting->setDataType(u"Integer");
         setting->setValue(Variant(u"12"));
       },
       u"Cased", agp_, "2:12"},
      {none, u"Pair", agp_, "8:Other Shop,2:12"},
      {[&] { agp_->DeleteProj(); }, u"Later", agp_, "0:"},
      {[&] { agp_->setProjName(u"New"); }, u"Row", agp_, "8:New"},
      {none, u"Unnamed", agp_, "error 5"},
      {none, u"Caption", plain, "8:One"},
      {none, u"Caption", changed, "8:"},  // declared again, empty
      {none, u"Caption", plain, "8:One"},
      {none, u"Flag", changed, "8:,8:"},
      {none, u"Flag", plain, "8:One,8:Id"},
      {[&] { changed->SetV(u"FldCaption", u"Two"); }, u"Caption", changed, "8:Two"},
      {none, u"Flag", changed, "8:Two,8:"},
      {[&] { plain->properties().remove(u"FldCaption"); }, u"Caption", plain, "8:"},
      {none, u"Later", plain, "8:"},
      {[&] { changed->SetV(later, u"x"); }, u"Later", changed, "8:x"},
      {none, u"Later", plain, "8:"},
  };
  for (const Step& step : steps) {
    step.change();
    for (int twice = 0; twice < 2; ++twice) {
      // The object is the script function's only argument; each step calls it twice, as in the
      // GetV test.
      EXPECT_EQ(toUtf8(toString(m.run(step.function, {{Variant(step.object)}}))), step.read)
          << toUtf8(step.function);
    }
  }
}

TEST_F(AgpMembersTest, TypedReadsOfBadStoredValuesRaise) {
  struct Case {
    std::u16string name;
    Variant stored;
    std::int32_t error;
  };
  // A typed read raises where GetV gives 0. "abc" is no Integer, and 40000 exceeds the Integer
  // maximum of 32767. "65001" converts for CodePage, and a number reads as the String ProjName.
  const std::vector<Case> cases = {
      {u"PagerStyle", Variant(u"abc"), vberr::kTypeMismatch},
      {u"PagerStyle", Variant(std::int32_t{40000}), vberr::kOverflow},
      {u"AutoSync", Variant(u"maybe"), vberr::kTypeMismatch},
      {u"CodePage", Variant(u"65001"), 0},
      {u"ProjName", Variant(std::int32_t{7}), 0},
  };
  for (const Case& c : cases) {
    agp_->properties().item(c.name)->setValue(c.stored);
    EXPECT_EQ(test::errorOf([&] { agp_->get(c.name); }), c.error) << toUtf8(c.name);
    // A raising read leaves the stored value and its type as they were.
    EXPECT_EQ(agp_->properties().findValue(c.name)->varType(), c.stored.varType());
  }
}

TEST_F(AgpMembersTest, MembersInInterfaceOrderAndReachableByName) {
  // The fixed members come first, then one member per catalogue setting in catalogue order, then
  // the methods.
  std::vector<std::u16string> expected = {u"lhWnd",    u"ProjInit", u"ControlList", u"DB",
                                          u"MenuList", u"DBCnt",    u"Properties",  u"GetV",
                                          u"SetV",     u"Language", u"hwnd",        u"ProjErr"};
  const SettingCatalog& catalog = projectCatalog();
  for (SettingSlot s = 0; s < catalog.size(); ++s) expected.push_back(catalog[s].name);
  // Two pairs come in the other order than in the catalogue.
  for (const auto& [first, second] :
       {std::pair{u"TblHdrColor", u"TblHdrFontColor"}, std::pair{u"AutoBrowse", u"CreateVDir"}}) {
    // In the catalogue the second name of each pair comes first; the assertion checks that before
    // the two are swapped into the class's order.
    const auto at = std::find(expected.begin(), expected.end(), second);
    ASSERT_EQ(*(at + 1), first);
    std::iter_swap(at, at + 1);
  }
  for (const char16_t* m :
       {u"AddProj", u"DeleteProj", u"Save", u"Load", u"LoadDefault", u"SaveDefault", u"FldSrchOprs",
        u"GenScript", u"GenCheck", u"LoadDB", u"LoadTable", u"UnLoadTable", u"LoadReport",
        u"LoadChart", u"CopyChart", u"CopyTableSettings", u"CopyFieldSettings", u"UnLoadDB"}) {
    expected.emplace_back(m);
  }
  for (const char16_t* m :
       {// Then the members of the schema check and the synchronisation,
        u"CustomViewConnStr", u"LoadCustomView", u"ChangeCustomViewToView", u"CheckDB",
        u"SynchronizeDB", u"SyncCustom", u"SyncReport",
        // of the extensions,
        u"Extensions", u"CodeBase", u"customscripts", u"AddExtension", u"GetExtDefault",
        u"SetExtProjAtt", u"GetExtProjAtt", u"SetExtDbAtt", u"GetExtDbAtt", u"SetExtTblAtt",
        u"GetExtTblAtt", u"SetExtChartAtt", u"GetExtChartAtt", u"SetExtFldAtt", u"GetExtFldAtt",
        u"AddExtendedChart", u"AddExtendedField", u"CopyChartToExtensions", u"DeleteExtension",
        // and of the custom scripts and the code base.
        u"AddCustomScript", u"UpdateCustomScript", u"DeleteCustomScript", u"LoadCodeBase",
        u"CodeBaseExist", u"LoadCustomScriptCode",
        // and the engine's own: the code page generated files are written in.
        u"OutputCodePage"}) {
    expected.emplace_back(m);
  }
  // Guards against the method lists above being edited so that the engine's own member no longer
  // comes last.
  EXPECT_EQ(expected.back(), u"OutputCodePage");
  std::vector<std::u16string> names;
  for (const MemberInfo& m : agp_->classInfo().members()) names.push_back(m.name);
  EXPECT_EQ(names, expected);

  // hwnd and lhWnd read and write the same value.
  agp_->let(u"hwnd", Variant(std::int32_t{77}));
  EXPECT_EQ(toLong(agp_->get(u"lhWnd")), 77);
  // ProjErr writes the session's error text, so another project on the same session reads it; it
  // is cleared again afterwards.
  agp_->let(u"ProjErr", Variant(u"failed"));
  EXPECT_EQ(agp_->session().lastErrorText, u"failed");
  EXPECT_EQ(toString(makeRef<AGP>(session_)->get(u"ProjErr")), u"failed");
  agp_->session().lastErrorText.clear();
  // Menus and language are the objects shared by the session, and Properties is the project's own
  // bag.
  EXPECT_EQ(agp_->get(u"MenuList").objectValue(), &SharedMenus(*session_));
  EXPECT_EQ(agp_->get(u"Language").objectValue(), &SharedLanguage(*session_));
  EXPECT_EQ(agp_->get(u"Properties").objectValue(), &agp_->properties());
  // Before AddProj there is no database, the count is 0 and ProjInit is false.
  EXPECT_TRUE(agp_->get(u"DB").isNothing());
  EXPECT_EQ(toLong(agp_->get(u"DBCnt")), 0);
  EXPECT_FALSE(toBool(agp_->get(u"ProjInit")));
  EXPECT_EQ(toString(agp_->call(u"FldSrchOprs", {Variant(std::int16_t{11})})),
            u"USER SELECT\r\n=\r\n<>");

  // Every setting: written and read back in its type, except the two read-only ones.
  for (SettingSlot s = 0; s < catalog.size(); ++s) {
    const SettingRecord& r = catalog[s];
    const std::string name = toUtf8(r.name);
    Variant value(u"v" + r.name);
    if (r.dataType == u"Boolean") value = Variant(true);
    if (r.dataType == u"Integer") value = Variant(std::int16_t{12});
    if (r.dataType == u"Long") value = Variant(std::int32_t{70000});
    if (r.name == u"ProjVar" || r.name == u"SyncLog") {
      EXPECT_EQ(test::errorOf([&] { agp_->let(r.name, value); }), vberr::kWrongArgumentCount)
          << name;
      continue;
    }
    agp_->let(r.name, value);
    const Variant back = agp_->get(r.name);
    EXPECT_EQ(back.varType(), value.varType()) << name;
    EXPECT_EQ(toString(back), toString(value)) << name;
  }
}

// The project object's own helpers serve the engine and are no members for scripts.
TEST_F(AgpMembersTest, OwnHelpersServeTheEngineOnly) {
  for (const char16_t* member :
       {u"CopyDefaultSettings", u"CopyRegistryKey", u"WriteOutputFile", u"WriteUtf8File",
        u"DeleteFolderIfExists", u"CompareVersion", u"BoolToNum"}) {
    // Neither a dispatch id nor a call by name reaches these helpers.
    EXPECT_EQ(agp_->memberId(member), kDispIdUnknown) << toUtf8(member);
    EXPECT_EQ(test::errorOf([&] { agp_->call(member, {Variant(u"x")}); }), vberr::kNotSupported)
        << toUtf8(member);
  }
  struct Case {
    std::int16_t result;
    std::int16_t expected;
  } cases[] = {
      {CompareVersion(u"5.0", u"4.2").value(), 2},
      {CompareVersion(u"4.3", u"4.2").value(), 1},
      {CompareVersion(u"4.2.0.9", u"4.2.0.1").value(), 0},
      {CompareVersion(u"4.1", u"4.2").value(), -1},
      {BoolToNum(Variant(u"True")), 1},
      {BoolToNum(Variant(u"")), 0},
      {BoolToNum(Variant(false)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
  const std::u16string file = fromUtf8((dir_.path() / "out.txt").string());
  WriteOutputFile(agp_->session(), file, u"plain", true);
  // WriteOutputFile writes the bare text here, while WriteUtf8File puts the UTF-8 byte order mark
  // before it.
  EXPECT_EQ(test::readFile(dir_.path() / "out.txt"), "plain");
  WriteUtf8File(file, u"x");
  EXPECT_EQ(test::readFile(dir_.path() / "out.txt"), "\xEF\xBB\xBFx");
  // A folder goes with what it holds; one that is not there is no error.
  const std::filesystem::path folder = dir_.path() / "gone";
  std::filesystem::create_directories(folder / "below");
  std::ofstream(folder / "below" / "f.txt") << "x";
  DeleteFolderIfExists(fromUtf8(folder.string()));
  EXPECT_FALSE(std::filesystem::exists(folder));
  // The second call meets no folder and must not raise, or the test would fail.
  DeleteFolderIfExists(fromUtf8(folder.string()));
}

TEST_F(AgpMembersTest, AddProjAndDeleteProj) {
  // A menu is added before AddProj, so that DeleteProj can be shown to leave the session's menus
  // as they were; it is deleted again at the end.
  SharedMenus(*session_).AddMenu([] {
    AGMenuFields f = AGPMenus::addDefaults();
    f.MenuCustomUrl = true;
    return f;
  }());
  const std::int32_t menus = SharedMenus(*session_).Count();
  // Kept, so that DeleteProj can be shown to reuse the same bag rather than make a new one.
  AGProperties& bag = agp_->properties();
  agp_->call(u"AddProj", {Variant(u"Shop")});
  EXPECT_TRUE(agp_->ProjInit());
  EXPECT_EQ(toString(agp_->get(u"SecType")), u"None");

  // The database is held under one name and renamed afterwards; it still goes.
  ASSERT_TRUE(agp_->databases().add(u"Northwind"));
  Ref<AGPDatabase> db = agp_->databases().item(Variant(u"Northwind"));
  // Renamed after being added under "Northwind", so DeleteProj must drop the database by what it
  // holds rather than by its current name.
  db->setDbName(u"Renamed");
  agp_->setDB(db);
  agp_->setCurrentDbKey(u"Northwind");
  // The local reference is dropped, leaving the project as the only holder.
  db = nullptr;
  // An extra setting that DeleteProj must remove.
  agp_->SetV(u"Extra", Variant(u"x"));
  EXPECT_EQ(toLong(agp_->get(u"DBCnt")), 1);

  agp_->call(u"DeleteProj");
  EXPECT_FALSE(agp_->ProjInit());
  EXPECT_EQ(toLong(agp_->get(u"DBCnt")), 0);
  EXPECT_TRUE(agp_->get(u"DB").isNothing());
  EXPECT_EQ(agp_->CurrentDbKey(), u"");
  // The same bag, declared again without values.
  EXPECT_EQ(&agp_->properties(), &bag);
  // Only the 137 declared settings remain, and each is empty.
  EXPECT_EQ(bag.count(), 137);
  EXPECT_FALSE(bag.exists(u"Extra"));
  EXPECT_EQ(toString(agp_->get(u"SecType")), u"");
  EXPECT_FALSE(toBool(agp_->get(u"AutoSync")));
  EXPECT_TRUE(bag.findValue(u"PagerStyle")->isEmpty());
  // Though stored Empty, PagerStyle still reads through GetV in its declared Integer type, and a
  // new AddProj gives it its default 2.
  EXPECT_EQ(agp_->GetV(u"PagerStyle").type(), VarType::Integer);
  EXPECT_EQ(SharedMenus(*session_).Count(), menus);
  agp_->AddProj(u"Again");
  EXPECT_EQ(toInteger(agp_->get(u"PagerStyle")), 2);
  SharedMenus(*session_).DeleteMenu(SharedMenus(*session_).Item(menus)->MenuId());
}

TEST_F(AgpMembersTest, DateFormatFollowsTheSetting) {
  const std::vector<std::pair<Variant, std::int16_t>> cases = {
      {Variant(std::int16_t{9}), 9},
      {Variant(u"11"), 11},
      {Variant(u"x"), 0},
      {Variant(), 0},
  };
  for (const auto& [value, format] : cases) {
    // The user store is written with the setting or, for an Empty value, without it. A text that
    // is no number, or no setting at all, gives format 0.
    spillStore(userFile(), "[HKEY_CURRENT_USER\\Software\\Vantorel\\4.0\\Settings\\Project]\n" +
                               (value.isEmpty() ? std::string()
                                                : "\"defaultDateFormat\"=\"" +
                                                      toUtf8(toString(value)) + "\"\n"));
    agp_->LoadDefault();
    EXPECT_EQ(dateFormatSetting(agp_->properties()), format);
  }
}

TEST_F(AgpMembersTest, CreatableByProgId) {
  ClassFactory& factory = ClassFactory::instance();
  registerAgpClasses(factory);
  registerProjectMenuClasses(factory);
  for (const char16_t* progId : {u"vantorel4.AGP", u"vantorel4.AGPMenu", u"vantorel4.AGPMenus"}) {
    const Ref<Object> o = factory.create(progId);
    ASSERT_TRUE(o) << toUtf8(progId);
    // The ProgID is the prefix followed by the name the object's class info gives.
    EXPECT_EQ(u"vantorel4." + o->classInfo().name(), progId);
  }
}

}  // namespace
}  // namespace vantorel
