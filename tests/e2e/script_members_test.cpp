// Members of the project object and of a table as a script run by the host program reaches them:
// the Boolean argument of the two loading entries, the project object's private helpers, the
// extension entries a script cannot give a declaration node, and a custom view's sources read
// again from its query.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agp/agp.hpp"
#include "e2e/host_run.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::Variant;
using vantorel::test::HostExit;
using vantorel::test::runHost;
using vantorel::test::writeFile;

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

// The opening every script shares: a project of the example shop, whose file is the argument.
constexpr char kLoadShop[] =
    "Set p = CreateObject(\"vantorel4.AGP\")\n"
    "p.AddProj \"Shop\"\n"
    "cs = \"Driver=SQLite3;Database=\" & WScript.Arguments(0)\n"
    "p.LoadDB \"\", \"ADO\", \"\", \"\", False, \"\", \"\", cs, \"\"\n"
    "If p.ProjErr <> \"\" Then WScript.Echo p.ProjErr: WScript.Quit 1\n";

class ScriptMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", dir_.path() / "shop.sqlite");
    // The user has run the program before, so a run copies only the defaults the user lacks.
    vantorel::makeRef<vantorel::AGP>();
    sourceFolder_ = userValue(vantorel::installation().extensionsKey, u"SourceFolder");
  }
  // The other tests of this process find the user's extensions where they were.
  void TearDown() override {
    setUserValue(vantorel::installation().extensionsKey, u"SourceFolder",
                 vantorel::fromUtf8(sourceFolder_));
  }
  HostExit run(const std::string& script) {
    writeFile(dir_.path() / "script.vbs", script);
    return runHost({"run", "script.vbs", (dir_.path() / "shop.sqlite").string()}, dir_.path());
  }
  static void setUserValue(const std::u16string& key, const char16_t* name,
                           const std::u16string& value) {
    vantorel::SetRegValue(*vantorel::makeRef<vantorel::EngineSession>(), Variant(u"HKCU"),
                          Variant(key), Variant(name), 1, Variant(value));
  }
  static std::string userValue(const std::u16string& key, const char16_t* name) {
    return vantorel::toUtf8(
        vantorel::toString(vantorel::GetRegValue(*vantorel::makeRef<vantorel::EngineSession>(),
                                                 Variant(u"HKCU"), Variant(key), Variant(name))));
  }

  vantorel::test::TempDir dir_;
  std::string sourceFolder_;
};

// A flag that is no Boolean stops both entries with the conversion's error, before either
// makes a database; the same call with False loads.
TEST_F(ScriptMembers, LoadingEntriesRaiseForAFlagThatIsNoBoolean) {
  const HostExit r =
      run("Set p = CreateObject(\"vantorel4.AGP\")\n"
          "p.AddProj \"Flags\"\n"
          "cs = \"Driver=SQLite3;Database=\" & WScript.Arguments(0)\n"
          "Set db = CreateObject(\"vantorel4.AGPDatabase\")\n"
          "On Error Resume Next\n"
          "For Each flag In Array(Null, \"maybe\", False)\n"
          "  Err.Clear\n"
          "  db.LoadDAODB \"\", WScript.Arguments(0) & \".mdb\", flag, \"\", \"\", \"\"\n"
          "  dao = Err.Number\n"
          "  Err.Clear\n"
          "  p.LoadDB \"\", \"ADO\", \"\", \"\", flag, \"\", \"\", cs, \"\"\n"
          "  WScript.Echo dao & \" \" & Err.Number & \" \" & p.DBCnt & \" \" & db.Tables.Count\n"
          "Next\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // False reaches the Access reader, which finds no such file: a load's failure, no error.
  EXPECT_EQ(r.out, "94 94 0 0\n13 13 0 0\n0 0 1 0\n");
}

// The helpers the project object keeps to itself are no members for scripts; a script's copy of
// the machine defaults used to replace the user's own extensions folder.
TEST_F(ScriptMembers, PrivateHelpersOfTheProjectObjectAreNotReachable) {
  const std::u16string extensionsKey = vantorel::installation().extensionsKey;
  setUserValue(extensionsKey, u"SourceFolder", u"/home/someone/my-extensions");
  const HostExit r =
      run("Set p = CreateObject(\"vantorel4.AGP\")\n"
          "On Error Resume Next\n"
          "p.CopyDefaultSettings False\n"
          "WScript.Echo \"CopyDefaultSettings \" & Err.Number\n"
          "For Each m In Array(\"CopyRegistryKey\", \"WriteOutputFile\", \"WriteUtf8File\", "
          "\"DeleteFolderIfExists\", \"CompareVersion\", \"BoolToNum\")\n"
          "  Err.Clear\n"
          "  Execute \"p.\" & m & \" \"\"x\"\"\"\n"
          "  WScript.Echo m & \" \" & Err.Number\n"
          "Next\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "CopyDefaultSettings 438\nCopyRegistryKey 438\nWriteOutputFile 438\n"
            "WriteUtf8File 438\nDeleteFolderIfExists 438\nCompareVersion 438\nBoolToNum 438\n");
  EXPECT_EQ(userValue(extensionsKey, u"SourceFolder"), "/home/someone/my-extensions");
}

// A script has no declaration node to give: whatever stands in its place makes no entry, also
// for a chart the project does not have, though the extension declares charts and fields and
// holds the table's entry.
TEST_F(ScriptMembers, ExtendedChartAndFieldNeedADeclarationNode) {
  const fs::path extensions = dir_.path() / "extensions";
  writeFile(extensions / "Decl.xml",
            "<Project><Database><Table>\n"
            "  <attribute name=\"Note\" type=\"String\" default=\"\"/>\n"
            "  <Chart><attribute name=\"canvasBgColor\" type=\"String\" default=\"\"/></Chart>\n"
            "  <Field><attribute name=\"Hint\" type=\"String\" default=\"\"/></Field>\n"
            "</Table></Database></Project>\n");
  setUserValue(vantorel::installation().extensionsKey, u"SourceFolder",
               vantorel::fromUtf8(extensions.string()));
  const HostExit r =
      run(std::string(kLoadShop) +
          "p.AddExtension \"Decl\", \"\", \"Decl.xml\"\n"
          "p.DB.Tables.Item(\"Products\").Fields.Add \"Products\", \"Extra\"\n"
          "Set e = p.Extensions.Item(\"Decl\").PROJ.DB.Tables.Item(\"Products\")\n"
          "WScript.Echo e.Fields.FieldExist(\"ProductName\")\n"
          "For Each node In Array(Nothing, \"//Project/Database/Table/Chart\", 1)\n"
          "  WScript.Echo p.AddExtendedChart(\"Decl\", \"Products\", \"NoSuchChart\", "
          "node) & \" \" & p.AddExtendedField(\"Decl\", \"Products\", \"Extra\", "
          "node)\n"
          "Next\n"
          "WScript.Echo e.Charts.Count & \" \" & e.Fields.FieldExist(\"Extra\")\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "True\nFalse False\nFalse False\nFalse False\n0 False\n");
}

// ParseCustomSql reads the sources again from the query as it stands now; a table outside a
// database, or one its database has let go, has nothing to read them against.
TEST_F(ScriptMembers, ParseCustomSqlReadsTheSourcesAgain) {
  const HostExit r = run(
      std::string(kLoadShop) +
      "p.LoadCustomView \"cv\", \"SELECT p.ProductName, c.CategoryName FROM Products p JOIN "
      "Categories c ON c.CategoryID = p.CategoryID\", False\n"
      "Set v = p.DB.Tables.Item(\"cv\")\n"
      "Sub Show\n"
      "  For Each f In v.Fields\n"
      "    WScript.Echo f.FldName & \" \" & f.FldSourceTable & \".\" & f.FldSourceField & \" \" & "
      "f.FldAlias\n"
      "  Next\n"
      "End Sub\n"
      "Show\n"
      "v.TblCustomSQL = \"SELECT c.CategoryName AS ProductName, c.Description AS CategoryName FROM "
      "Products p JOIN Categories c ON c.CategoryID = p.CategoryID\"\n"
      "v.ParseCustomSql\n"
      "Show\n"
      "Set lone = CreateObject(\"vantorel4.AGPTable\")\n"
      "lone.TblCustomSQL = \"SELECT CategoryName FROM Categories\"\n"
      "lone.ParseCustomSql\n"
      "p.UnLoadDB\n"
      "v.ParseCustomSql\n"
      "WScript.Echo lone.Fields.Count & \" \" & v.Fields.Count\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "ProductName Products.ProductName False\nCategoryName Categories.CategoryName False\n"
            "ProductName Categories.CategoryName True\nCategoryName Categories.Description True\n"
            "0 0\n");
}

}  // namespace
