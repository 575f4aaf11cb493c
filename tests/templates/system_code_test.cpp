/*
 * Tests how template sources become VBScript. translateSystemSource turns each block into one
 * statement that appends to a named function's result, wrapSystemFunction frames that code as a
 * Function with an optional user override line, and translateTemplateText splits text into
 * numbered ztAr array literals and ztSB.Append statements. The host tests then point the SYSCODE
 * and VALIDATECODE settings at XML list files, build a host and check the files it writes to the
 * site folder, the session's LastErrorText and which modules or procedures exist. For validation,
 * each listed procedure runs in order until one fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "foundation/string_builder.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "support/test_files.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/script_host.hpp"
#include "templates/script_host_support.hpp"
#include "templates/script_translation.hpp"

namespace vantorel {
namespace {

using test::ScriptHostTest;

// Plain text is appended as a quoted literal. "@" becomes Language.Phrase of a quoted key, "$"
// passes its key unquoted, "=" appends the expression and a code block is copied as is. Line
// breaks are dropped unless multiline is set, where they become &vbCrLf&; indent also adds
// zt_IndentWrk after each break. A "~" block appends the blanks before it, saves them in
// zt_IndentWrk and appends that before the value. A lone line break yields nothing.
TEST(SystemSourceTranslationTest, EachBlockKindBecomesOneLine) {
  struct Case {
    std::u16string source;
    bool multiline;
    bool indent;
    std::u16string function;
    std::string lines;
  };
  const std::vector<Case> cases = {
      {u"a", false, false, u"F", "F = F & \"a\"\r\n"},
      {u"<!--##@ Title ##-->", false, false, u"F", "F = F & Language.Phrase(\"Title\")\r\n"},
      {u"<!--##$ key ##-->", false, false, u"F", "F = F & Language.Phrase(key)\r\n"},
      {u"<!--##= x + 1 ##-->", false, false, u"F", "F = F & x + 1\r\n"},
      {u"<!--## If x Then ##-->", false, false, u"F", " If x Then \r\n"},
      {u"l1\r\nl2", false, false, u"F", "F = F & \"l1l2\"\r\n"},
      {u"l1\r\nl2", true, false, u"F", "F = F & \"l1\"&vbCrLf&\"l2\"\r\n"},
      {u"l1\r\nl2", true, true, u"F", "F = F & \"l1\"&vbCrLf&zt_IndentWrk&\"l2\"\r\n"},
      {u"  <!--##~ v ##-->", false, false, u"F",
       "F = F & \"  \"\r\nzt_IndentWrk = \"  \"\r\nF = F & zt_IndentWrk & v\r\n"},
      // Class-level code: a text block is the expression alone.
      {u"<!--##Dim gCount##-->\r\n", false, false, u"", "Dim gCount\r\n"},
      {u"\r\n", false, false, u"F", ""},
  };
  const Ref<EngineSession> session = makeRef<EngineSession>();
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_TRUE(templates::translateSystemSource(*session, c.source, c.multiline, c.indent,
                                                 c.function, out)
                    .ok());
    EXPECT_EQ(toUtf8(out), c.lines) << toUtf8(c.source);
  }
}

// The arguments are name, parameters, body, prefix, suffix and override. The prefix has <name> and
// <parm> replaced, so "' <name>(<parm>)" becomes "' F(x)". With override set, a line break and an
// If line calling USER_F when that user module exists come before End Function.
TEST(SystemSourceTranslationTest, WrappingPutsPrefixSuffixAndTheOverrideLine) {
  EXPECT_EQ(toUtf8(templates::wrapSystemFunction(u"F", u"x", u"F = F & \"a\"\r\n",
                                                 u"' <name>(<parm>)\r\n", u"\r\n", false)),
            "\r\n' F\r\nFunction F(x)\r\n' F(x)\r\nF = F & \"a\"\r\n\r\nEnd Function\r\n");
  EXPECT_EQ(toUtf8(templates::wrapSystemFunction(u"F", u"", u"", u"", u"'end\r\n", true)),
            "\r\n' F\r\nFunction F()\r\n'end\r\n\r\n"
            "If SCRPT.UserModuleExist(\"USER_F\") Then F=USER_F(F)\r\nEnd Function\r\n");
}

// Literal text goes to the arrays builder as ztAr(n), with n counted on from count. Line breaks
// become &vbCrLf&, and double quotes are doubled. The body gets an Append of that element.
// Expressions are trimmed and appended directly. "@" and "$" append text that calls
// ReportLanguage.Phrase inside <%= %> markers, and code blocks are copied.
TEST(TemplateTextTranslationTest, BlocksBecomeArrayLinesAndOutputStatements) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    std::u16string text;
    std::string arrays;
    std::string body;
  };
  const std::vector<Case> cases = {
      {u"a\r\n", "ztAr(1) = \"a\"&vbCrLf&\"\"\r\n", "ztSB.Append(ztAr(1))\r\n"},
      {u"<!--##=  x  ##-->", "", "ztSB.Append(x)\r\n"},
      {u"say \"hi\"", "ztAr(1) = \"say \"\"hi\"\"\"\r\n", "ztSB.Append(ztAr(1))\r\n"},
      {u"<!--##=SYSTEMFUNCTIONS.IncludeFile(\"v\",\"p\")##-->\r\n",
       "ztAr(1) = \"\"&vbCrLf&\"\"\r\n",
       "ztSB.Append(SYSTEMFUNCTIONS.IncludeFile(\"v\",\"p\"))\r\nztSB.Append(ztAr(1))\r\n"},
      {u"<!--##@Title##--><!--##$k##-->", "",
       "ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"Title\"\") %>\")\r\n"
       "ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"\" & k & \"\"\") %>\")\r\n"},
      {u"\t<!--##~v##-->", "ztAr(1) = \"\t\"\r\n",
       "ztSB.Append(ztAr(1))\r\nzt_IndentWrk = \"\t\"\r\nztSB.Append(zt_IndentWrk)\r\n"
       "ztSB.Append(v)\r\n"},
      {u"<!--## If x Then ##-->", "", " If x Then \r\n"},
  };
  for (const Case& c : cases) {
    Ref<AGPStringBuilder> arrays = makeRef<AGPStringBuilder>();
    Ref<AGPStringBuilder> body = makeRef<AGPStringBuilder>();
    std::int32_t count = 0;
    EXPECT_TRUE(templates::translateTemplateText(*session, c.text, *arrays, *body, count).ok());
    EXPECT_EQ(toUtf8(toString(arrays->toString())), c.arrays) << toUtf8(c.text);
    EXPECT_EQ(toUtf8(toString(body->toString())), c.body) << toUtf8(c.text);
  }
  // A malformed text appends nothing and returns the parser's message.
  session->lastErrorText = u"earlier";
  Ref<AGPStringBuilder> arrays = makeRef<AGPStringBuilder>();
  std::int32_t count = 0;
  const Expected<> translated =
      templates::translateTemplateText(*session, u"x<!--##=a", *arrays, *arrays, count);
  ASSERT_FALSE(translated);
  // The failure travels in the returned value; the session's error text is left as it was.
  EXPECT_EQ(toUtf8(session->lastErrorText), "earlier");
  EXPECT_EQ(toUtf8(translated.failure().text.substr(0, 31)), "***Incomplete Block at line 1 c");
  EXPECT_EQ(toUtf8(toString(arrays->toString())), "");
}

class SystemCodeTest : public ScriptHostTest {
 protected:
  // The host writes syscode.txt, validatecode.txt and diagnostic files for failing sources into
  // this folder.
  std::filesystem::path site() const { return dir_.path() / "site"; }
  std::string siteFile(const std::string& name) const { return test::readFile(site() / name); }
  // Wraps the entries in a <syscode> root and points SYSCODE at it. Unless withAffixes is false,
  // the prefix and suffix are each a single line break.
  void useList(const std::string& entries, bool withAffixes = true) {
    setGeneral(u"SYSCODE", writeFile("sys/list.xml", "<syscode>" + entries + "</syscode>"));
    if (withAffixes) {
      setGeneral(u"SYSCODEPREFIX", writeFile("sys/prefix.vbs", "\r\n"));
      setGeneral(u"SYSCODESUFFIX", writeFile("sys/suffix.vbs", "\r\n"));
    }
  }
};

// Element names match in any case, as FILE shows. Entries with an empty value and other elements
// are skipped, and values resolve beside the list file in sys. A function='false' entry is emitted
// before the class as plain code. Its id and parm are trimmed, so ' F ' and ' x ' become F and x.
TEST_F(SystemCodeTest, AListFileBecomesTheClassOfSystemFunctions) {
  writeFile("sys/f.tpl", "a");
  writeFile("sys/g.tpl", "<!--##@Title##-->");
  writeFile("sys/shared.tpl", "<!--##Dim gShared##-->");
  useList(
      "<file value='shared.tpl' function='false'/>"
      "<FILE value='f.tpl' function='true' id=' F ' parm=' x ' override='true'/>"
      "<file value='' function='true' id='Skipped'/><other value='g.tpl'/>");
  Ref<AGScript> host = initializedHost();
  ASSERT_EQ(toUtf8(project_->session().lastErrorText), "");
  // Class-level code comes before "Class cSystemFunctions", then each wrapped function. The file
  // starts with a UTF-8 byte-order mark and ends at "End Class" with no final line break.
  EXPECT_EQ(siteFile("syscode.txt"),
            "\xEF\xBB\xBF"
            "Dim gShared\r\nClass cSystemFunctions\r\n\r\n' F\r\nFunction F(x)\r\n\r\n"
            "F = F & \"a\"\r\n\r\n\r\nIf SCRPT.UserModuleExist(\"USER_F\") Then F=USER_F(F)\r\n"
            "End Function\r\nEnd Class");
  // The compiled class is usable: calling F on a new instance returns "a".
  EXPECT_EQ(toUtf8(hostBuildNewCode(
                *host, u"ztT",
                u"Function ztT()\r\nztT = (New cSystemFunctions).F(1)\r\nEnd Function", 0, 1000)),
            "a");
}

TEST_F(SystemCodeTest, FailuresStopTheLoadingWithTheSourceNamedAndLeaveDiagnostics) {
  writeFile("sys/ok.tpl", "ok");
  writeFile("sys/nested.tpl", "<!--##=a<!--##=b##-->");
  writeFile("nested.tpl", "<!--##=a<!--##=b##-->");
  writeFile("sys/broken.tpl", "<!--##If##-->");
  struct Case {
    std::string entries;
    std::string error;       // the start of LastErrorText
    std::string diagnostic;  // the file written for the failing source
    std::string diagnosticStart;
    std::string sysCode;  // syscode.txt, "-" when not written
  };
  const std::string ok = "<file value='ok.tpl' function='true' id='Ok'/>";
  // Each failure message is prefixed with the list value of the failing source. A source that
  // fails translation leaves a diagnostic with the wrapped text so far, or with the raw source
  // when it is not a function, and no syscode.txt. The broken If translates but fails VBScript
  // compilation, so its diagnostic holds the translated code and syscode.txt holds the functions
  // translated before it.
  const std::vector<Case> cases = {
      {ok + "<file value='nested.tpl' function='true' id='N'/>",
       "nested.tpl: ***Nested Blocks found at line 1 column 9! Generation failed!\r\nError lines:",
       "nested.tpl", "\xEF\xBB\xBF\r\n' N\r\nFunction N()\r\n\r\n<!--##=a<!--##=b##-->", "-"},
      // A value that climbs out of the output folder still writes inside it.
      {"<file value='..\\nested.tpl' function='false'/>", "..\\nested.tpl: ***Nested", "nested.tpl",
       "\xEF\xBB\xBF<!--##=a", "-"},
      {ok + "<file value='broken.tpl' function='false'/>",
       "Vantorel (broken.tpl): Microsoft VBScript compilation error", "broken.tpl",
       "\xEF\xBB\xBFIf\r\n",
       "\xEF\xBB\xBF\r\n' Ok\r\nFunction Ok()\r\n\r\nOk = Ok & \"ok\"\r\n\r\nEnd Function\r\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty site folder and a cleared error text so that files and
    // messages come only from that case.
    std::filesystem::remove_all(site());
    std::filesystem::create_directories(site());
    project_->session().lastErrorText.clear();
    useList(c.entries);
    Ref<AGScript> host = initializedHost();
    EXPECT_EQ(toUtf8(project_->session().lastErrorText.substr(0, c.error.size())), c.error);
    EXPECT_EQ(siteFile(c.diagnostic).substr(0, c.diagnosticStart.size()), c.diagnosticStart);
    // No diagnostic is written one folder above site(), even for the value that climbs there.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "nested.tpl"));
    EXPECT_EQ(std::filesystem::exists(site() / "syscode.txt") ? siteFile("syscode.txt") : "-",
              c.sysCode);
    // After a failure none of the list's functions are loaded, including Ok, which translated
    // without error.
    EXPECT_FALSE(host->ModuleExist(u"Ok"));
  }
}

TEST_F(SystemCodeTest, MissingAffixesListFilesAndBuiltInCode) {
  writeFile("sys/ok.tpl", "ok");
  useList("<file value='ok.tpl' function='true' id='Ok'/>", false);
  Ref<AGScript> host = initializedHost();
  EXPECT_EQ(toUtf8(project_->session().lastErrorText), "");
  // Without a prefix or suffix file, syscode.txt holds only a comment line and no error is
  // reported.
  EXPECT_EQ(siteFile("syscode.txt"), "\xEF\xBB\xBF'missing syscodeprefix or syscodesuffix");

  const std::u16string notXml = writeFile("sys/bad.xml", "<syscode>");
  setGeneral(u"SYSCODE", notXml);
  // A list that is not well-formed XML stops the load with a message naming the list file.
  initializedHost();
  EXPECT_EQ(toUtf8(project_->session().lastErrorText),
            toUtf8(u"Load syscode file " + notXml + u" failed!"));

  // No list file: the built-in code, and no syscode.txt.
  project_->session().lastErrorText.clear();
  std::filesystem::remove(site() / "syscode.txt");
  setGeneral(u"SYSCODE", u"");
  host = initializedHost();
  EXPECT_EQ(toUtf8(project_->session().lastErrorText), "");
  EXPECT_TRUE(host->ModuleExist(u"zt_LoadCurrent"));
  EXPECT_FALSE(std::filesystem::exists(site() / "syscode.txt"));
}

// v1.vbs defines V1 and V2, and v3.vbs defines V3. The list skips its empty value and matches
// "File" in any case. Check2, Own and Divide steer V2, and Ran3 records whether V3 ran.
TEST_F(SystemCodeTest, ValidationRunsItsProceduresInOrderUntilOneFails) {
  const std::string v1 =
      "Function V1()\r\nV1 = True\r\nEnd Function\r\n"
      "Function V2()\r\nV2 = PROJ.GetV(\"Check2\")\r\n"
      "If PROJ.GetV(\"Own\") <> \"\" Then PROJ.ProjErr = PROJ.GetV(\"Own\")\r\n"
      "If PROJ.GetV(\"Divide\") Then V2 = 1 / 0\r\nEnd Function\r\n";
  const std::string v3 =
      "Function V3()\r\nPROJ.SetV \"Ran3\", \"yes\"\r\nV3 = True\r\nEnd Function";
  writeFile("val/v1.vbs", v1);
  writeFile("val/v3.vbs", v3);
  setGeneral(u"VALIDATECODE",
             writeFile("val/list.xml",
                       "<v><file value='v1.vbs'/><file value=''/><File value='v3.vbs'/></v>"));
  struct Case {
    bool check2;
    std::u16string own;
    bool divide;
    bool passed;
    std::string error;
    const char* ran3;
  };
  const std::vector<Case> cases = {
      {true, u"", false, true, "", "yes"},
      {false, u"", false, false, "Vantorel: Validation module (V2) failed", ""},
      {false, u"Tables missing", false, false, "Tables missing", ""},
      {true, u"", true, false,
       "Vantorel (V2): Microsoft VBScript runtime error (11), line 7, column 29\r\n"
       "Description: Division by zero\r\n",
       ""},
  };
  for (const Case& c : cases) {
    project_->session().lastErrorText.clear();
    project_->SetV(u"Check2", Variant(c.check2));
    project_->SetV(u"Own", Variant(c.own));
    project_->SetV(u"Divide", Variant(c.divide));
    project_->SetV(u"Ran3", Variant(u""));
    Ref<AGScript> host = initializedHost();
    ASSERT_EQ(toUtf8(project_->session().lastErrorText), "");
    // Procedure names come from the Function declarations, in list and file order.
    EXPECT_EQ(host->validationProcedures(), (std::vector<std::u16string>{u"V1", u"V2", u"V3"}));
    EXPECT_EQ(hostValidate(*host), c.passed);
    EXPECT_EQ(toUtf8(project_->session().lastErrorText), c.error);
    EXPECT_EQ(toUtf8(toString(project_->GetV(u"Ran3"))), c.ran3);
  }
  // validatecode.txt holds a byte-order mark, a line break, then the listed files joined by line
  // breaks.
  EXPECT_EQ(siteFile("validatecode.txt"), "\xEF\xBB\xBF\r\n" + v1 + "\r\n" + v3);

  // An empty list passes.
  project_->session().lastErrorText.clear();
  setGeneral(u"VALIDATECODE", writeFile("val/empty.xml", "<v/>"));
  Ref<AGScript> host = initializedHost();
  EXPECT_TRUE(host->validationProcedures().empty());
  EXPECT_TRUE(hostValidate(*host));
  // A list that is not XML leaves a "Load validate file" message.
  setGeneral(u"VALIDATECODE", writeFile("val/bad.xml", "not xml"));
  initializedHost();
  EXPECT_EQ(toUtf8(project_->session().lastErrorText.substr(0, 19)), "Load validate file ");
}

}  // namespace
}  // namespace vantorel
