// The built-in system and validation code, compiled into the engine, exercised through the
// script host as compiled templates use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/script_host.hpp"
#include "templates/script_host_support.hpp"
#include "templates/script_translation.hpp"

namespace vantorel {
namespace {

class BuiltinCodeTest : public test::ScriptHostTest {
 protected:
  // The function a template compiles to: the frame around the translated text.
  std::u16string compiled(const std::u16string& name, const std::u16string& text) {
    // translateTemplateText fills two builders: arrays goes ahead of body in the frame, and count
    // becomes the bound of ztAr.
    Ref<AGPStringBuilder> arrays = makeRef<AGPStringBuilder>();
    Ref<AGPStringBuilder> body = makeRef<AGPStringBuilder>();
    std::int32_t count = 0;
    EXPECT_TRUE(
        templates::translateTemplateText(project_->session(), text, *arrays, *body, count).ok());
    // The order matters: ztSB, the locale, SYSTEMFUNCTIONS and zt_LoadCurrent are set up before
    // the body uses them, and the function's value is read from ztSB only after the body has run.
    // A count of 3, for example, gives the line Dim ztAr(3).
    return u"Function " + name + u"()\r\nIf bHandleTemplateError Then On Error Resume Next\r\n" +
           u"Dim ztAr(" + toString(Variant(count)) + u")\r\nDim ztSB\r\n" +
           u"Set ztSB = New StringBuilder\r\nCall zt_SetLocale()\r\nDim SYSTEMFUNCTIONS\r\n" +
           u"Set SYSTEMFUNCTIONS = New cSystemFunctions\r\nCall zt_LoadCurrent()\r\n" +
           toString(arrays->toString()) + u"\r\n" + toString(body->toString()) + u"\r\n" + name +
           u" = ztSB.ToString()\r\nSet SYSTEMFUNCTIONS = Nothing\r\nEnd Function\r\n";
  }
  // Wraps the template as function ztExT, builds it in the host and returns its value as UTF-8. An
  // error is not returned here: it is left in the session's lastErrorText, which each test checks
  // on its own.
  std::string run(AGScript& host, const std::u16string& text) {
    return toUtf8(hostBuildNewCode(host, u"ztExT", compiled(u"ztExT", text), 0, 5000));
  }
};

TEST_F(BuiltinCodeTest, TheBuiltInTextsAreThereAndCompile) {
  // Both built-in texts are fetched by their keys (VB and VL) and only checked for one marker
  // each. Compiling them is left to initializedHost below.
  EXPECT_NE(toString(Status(project_->session()).GetSysCode(Variant(u"VB")))
                .find(u"Class cSystemFunctions"),
            std::u16string::npos);
  EXPECT_NE(toString(Status(project_->session()).GetSysCode(Variant(u"VL")))
                .find(u"Function zt_Validate"),
            std::u16string::npos);
  // A compile failure in the built-in code shows up as lastErrorText, so the assert stops the test
  // before any module lookups.
  Ref<AGScript> host = initializedHost();
  ASSERT_EQ(toUtf8(project_->session().lastErrorText), "");
  for (const char16_t* name : {u"zt_SetLocale", u"zt_LoadCurrent"}) {
    EXPECT_TRUE(host->ModuleExist(name)) << toUtf8(name);
  }
  // The four validation procedures must come back in exactly this order.
  EXPECT_EQ(host->validationProcedures(),
            (std::vector<std::u16string>{u"zt_ValidateDestination", u"zt_ValidateAppRootFolder",
                                         u"zt_ValidateOutputName", u"zt_ValidateTableVars"}));
}

TEST_F(BuiltinCodeTest, CompiledTemplatesRunOnTheBuiltInNames) {
  addDatabase();
  // Adding Orders gives TABLE.TblName a table to name in the second case.
  project_->DB()->tables().setItem(Variant(u"Orders"));
  Ref<AGScript> host = initializedHost();
  ASSERT_EQ(toUtf8(project_->session().lastErrorText), "");
  struct Case {
    std::u16string text;
    std::string output;
  };
  // In the IIf case, the output joins "n", False, 1033 from GetLocale() and 1.5. In the last case,
  // Clear drops True, Empty and 2.5. What remains is True, nothing for Empty, -7 and the date
  // written as 2/3/2001.
  const std::vector<Case> cases = {
      {u"plain \"text\"\r\nline 2\r\n", "plain \"text\"\r\nline 2\r\n"},
      {u"<!--##=PROJ.ProjName##--> <!--##=TABLE.TblName##-->", "Shop Site Orders"},
      // The text in front of a "~" block is written, and then its indentation once more.
      {u"  <!--##~\"a\" & vbCrLf & \"b\"##-->|<!--##=Len(zt_IndentWrk)##-->", "    a\r\nb|2"},
      {u"<!--##@Title##--><!--##$\"T\" & 1##-->",
       "<%= ReportLanguage.Phrase(\"Title\") %><%= ReportLanguage.Phrase(\"T1\") %>"},
      {u"<!--##@ say \"hi\" ##-->", "<%= ReportLanguage.Phrase(\"say \"\"hi\"\"\") %>"},
      {u"<!--##=SYSTEMFUNCTIONS.IncludeFile(\"a.asp\",\"\")##-->"
       u"<!--##=SYSTEMFUNCTIONS.IncludeFile(\"/x/b.asp\",\"Virtual\")##-->",
       "<!--#include file=\"a.asp\"--><!--#include virtual=\"/x/b.asp\"-->"},
      {u"<!--##=SYSTEMFUNCTIONS.ScriptString(\"a\"\"b\" & vbCrLf & \"c\")##-->",
       "\"a\"\"b\" & vbCrLf & \"c\""},
      {u"<!--##=SYSTEMFUNCTIONS.JsString(\"a\\\"\"\" & vbLf & \"</b>\")##-->",
       "\"a\\\\\\\"\\n<\\/b>\""},
      {u"<!--##=SYSTEMFUNCTIONS.HtmlEncode(\"<a href=\"\"x\"\">&</a>\")##-->",
       "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;"},
      {u"<!--##=SYSTEMFUNCTIONS.IIf(1 > 2, \"y\", \"n\")##--><!--##=bHandleTemplateError##-->"
       u"<!--##=GetLocale()##--><!--##=1.5##-->",
       "nFalse10331.5"},
      {u"<!--##=SYSTEMFUNCTIONS.IndentLines(\"a\" & vbCrLf & \"b\", \"  \")##-->", "a\r\n  b"},
      // Null appends nothing; ToString can be read in between and appending goes on.
      {u"<!--## ztSB.Append Null: ztSB.Append \"x\": ztSB.Append ztSB.ToString()##-->"
       u"<!--##=ztSB.Length##-->",
       "xx2"},
      // Pieces take the text assignment gives them; Clear starts again.
      {u"<!--## ztSB.Append True: ztSB.Append Empty: ztSB.Append 2.5: ztSB.Clear##-->"
       u"<!--##=True##--><!--##=Empty##--><!--##=-7##--><!--##=CDate(\"2001-02-03\")##-->",
       "True-72/3/2001"},
  };
  // One host serves every case, and lastErrorText is never cleared between them, so an error in
  // one case also fails the checks of every case after it.
  for (const Case& c : cases) {
    EXPECT_EQ(run(*host, c.text), c.output) << toUtf8(c.text);
    EXPECT_EQ(toUtf8(project_->session().lastErrorText), "");
  }
  // Tens of thousands of pieces, past every growth of the piece array, with Null pieces and a
  // read in between.
  EXPECT_EQ(run(*host,
                u"<!--## Dim i: For i = 1 To 70000: ztSB.Append \"ab\": If i Mod 4000 = 0 "
                u"Then ztSB.Append Null\r\nIf i = 3 Then ztSB.Append Left(ztSB.ToString(), "
                u"0)\r\nNext##-->")
                .size(),
            140000u);
  // The 140000 is 70000 appends of two characters. The Null pieces and the empty Left(..., 0) add
  // nothing to the length.
  EXPECT_EQ(toUtf8(project_->session().lastErrorText), "");
}

// An array has no text: appending one stops the template where it stands, rather than the page
// coming out empty.
TEST_F(BuiltinCodeTest, AnArrayAppendedToThePageIsAnError) {
  addDatabase();
  Ref<AGScript> host = initializedHost();
  ASSERT_EQ(toUtf8(project_->session().lastErrorText), "");
  // bHandleTemplateError printed False above, so the error ends the function before ztExT is set
  // from ztSB. Neither "before" nor "after" is returned.
  EXPECT_EQ(run(*host, u"before<!--## ztSB.Append Array(1, 2) ##-->after"), "");
  EXPECT_NE(toUtf8(project_->session().lastErrorText).find("Type mismatch"), std::string::npos)
      << toUtf8(project_->session().lastErrorText);
}

// Each case resets the project to settings that pass validation and then changes a single one. A
// new host is initialized per case, so validation reads that case's settings.
TEST_F(BuiltinCodeTest, BuiltInValidationChecksTheSettingsGenerationNeeds) {
  addDatabase();
  AGPTables& tables = project_->DB()->tables();
  struct Case {
    const char* what;
    std::u16string setting;
    Variant value;
    std::string error;  // empty: passes
  };
  // A destination of a single space counts as empty, as the expected message shows.
  const std::vector<Case> cases = {
      {"all set", u"", Variant(), ""},
      {"no destination", u"Destination", Variant(u" "),
       "Project setting 'Destination' is empty: no output folder for the site. Generation "
       "aborted."},
      {"upload folder without root", u"UploadPath", Variant(u"uploads"),
       "Project setting 'AppRootFolder' is empty, but the upload folder lies below the "
       "application root. Generation aborted."},
      {"name word with a slash", u"OutputNameExt", Variant(u"a/b"),
       "Project setting 'OutputNameExt' (a/b) holds the character '/', which a file name "
       "cannot hold. Generation aborted."},
      {"same variable twice", u"TblVar", Variant(u"ORDERS"),
       "Tables 'Orders' and 'Customers' have the same script variable name (ORDERS). "
       "Generation aborted."},
  };
  for (const Case& c : cases) {
    project_->session().lastErrorText.clear();
    // The baseline is a destination of "out", no upload folder, no root folder and a suffix of
    // "_x". The upload-folder case needs the root folder to be empty here.
    project_->SetV(u"Destination", Variant(u"out"));
    project_->SetV(u"UploadPath", Variant(u""));
    project_->SetV(u"AppRootFolder", Variant(u""));
    project_->SetV(u"OutputNameType", Variant(u"suffix"));
    project_->SetV(u"OutputNameExt", Variant(u"_x"));
    // Both tables are generated, and each takes its own name as its variable, so the baseline has
    // no clash.
    for (const char16_t* name : {u"Orders", u"Customers"}) {
      Ref<AGPTable> t = tables.item(Variant(name));
      t->setTblGen(true);
      t->setTblVar(name);
    }
    // Customers gets ORDERS while Orders keeps "Orders". The expected message reports the clash,
    // so names differing only in case count as the same.
    if (c.setting == u"TblVar") {
      tables.item(Variant(u"Customers"))->setTblVar(toString(c.value));
    } else if (!c.setting.empty()) {
      project_->SetV(c.setting, c.value);
    }
    Ref<AGScript> host = initializedHost();
    ASSERT_EQ(toUtf8(project_->session().lastErrorText), "") << c.what;
    // hostValidate must return true exactly when no message is expected, and lastErrorText must
    // then hold that exact message or nothing.
    EXPECT_EQ(hostValidate(*host), c.error.empty()) << c.what;
    EXPECT_EQ(toUtf8(project_->session().lastErrorText), c.error) << c.what;
  }
}

}  // namespace
}  // namespace vantorel
