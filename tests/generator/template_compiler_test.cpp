/*
 * Tests the template compiler. ParseToScript turns template text into literal array lines and
 * script body lines, BuildTemplateScript wraps a control's sessions in a frame function and writes
 * it to the cache, and WriteTempTemplate merges a control's input files. CheckCompiledNames keeps
 * compiled names from colliding. Expected frames are built from three fixed pieces around a Dim
 * ztAr(n) line, where n is the number of literal entries. Failures are read through stopMessage,
 * as the message the run ended with.
 */
#include "generator/template_compiler.hpp"
#include "foundation/engine_session.hpp"

#include <vector>

#include "foundation/product.hpp"
#include "generation_fixture.hpp"
#include "generator/template_loading.hpp"
#include "platform/automation/automation_error.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"
#include "templates/control_session.hpp"

namespace vantorel::test {
namespace {

// Frame pieces shared by every compiled file. Tests join them around the Dim ztAr line, which sits
// between kFrameTop and kFrameSetup.
const std::string kFrameTop =
    "Function ztExpage()\r\n"
    "If bHandleTemplateError Then On Error Resume Next\r\n";
const std::string kFrameSetup =
    "Dim ztSB\r\n"
    "Set ztSB = New StringBuilder\r\n"
    "Call zt_SetLocale()\r\n"
    "Dim SYSTEMFUNCTIONS\r\n"
    "Set SYSTEMFUNCTIONS = New cSystemFunctions\r\n"
    "Call zt_LoadCurrent()\r\n";
const std::string kFrameEnd =
    "ztExpage = ztSB.ToString()\r\n"
    "Set SYSTEMFUNCTIONS = Nothing\r\n"
    "End Function\r\n";

// Builds a session from its fields, with cond, parm and file empty unless given. A cond such as
// ctrl/ctrlid/eq/other decides whether the session is compiled.
Ref<AGPSession> templateSession(std::u16string type, std::u16string value, std::u16string cond = {},
                                std::u16string parm = {}, std::u16string file = {}) {
  Ref<AGPSession> s = makeRef<AGPSession>();
  s->fields() = {
      .SessType = type, .SessValue = value, .SessParm = parm, .SessIFile = file, .SessCond = cond};
  return s;
}

class TemplateCompilerTest : public GenerationFixture {
 protected:
  // Compiles into cache/page.tpl and reads that same file back, so the test sees exactly what was
  // written.
  std::string compile(const Ref<AGPControl>& control) {
    const std::u16string out = u16(dir_.path() / "cache" / "page.tpl");
    BuildTemplateScript(run(), *control, out);
    return test::readFile(dir_.path() / "cache" / "page.tpl");
  }
};

TEST_F(TemplateCompilerTest, TranslatesEachBlockKind) {
  struct Case {
    std::u16string text;
    std::string arrayLines, bodyLines;
  };
  // Literal text becomes one numbered array entry, with quotes doubled and each CRLF spelled
  // &vbCrLf&. A = directive appends an expression, and a plain directive passes through with its
  // spaces. A ~ directive first appends and records the indentation before it. @ and $ emit a
  // phrase lookup whose key is literal or an expression.
  const std::vector<Case> cases = {
      {u"a\r\n", "ztAr(1) = \"a\"&vbCrLf&\"\"\r\n", "ztSB.Append(ztAr(1))\r\n"},
      {u"say \"hi\"", "ztAr(1) = \"say \"\"hi\"\"\"\r\n", "ztSB.Append(ztAr(1))\r\n"},
      {u"<!--##= x ##-->", "", "ztSB.Append(x)\r\n"},
      {u"<!--## If a Then b ##-->", "", " If a Then b \r\n"},
      {u"  <!--##~y##-->", "ztAr(1) = \"  \"\r\n",
       "ztSB.Append(ztAr(1))\r\nzt_IndentWrk = \"  \"\r\nztSB.Append(zt_IndentWrk)\r\n"
       "ztSB.Append(y)\r\n"},
      {u"<!--##@Save##-->", "", "ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"Save\"\") %>\")\r\n"},
      {u"<!--##$k##-->", "",
       "ztSB.Append(\"<%= ReportLanguage.Phrase(\"\"\" & k & \"\"\") %>\")\r\n"},
  };
  for (const Case& c : cases) {
    // Resets the shared compile state so each case numbers its array from 1 and starts with no
    // body lines.
    run().compileState.reset();
    EXPECT_TRUE(ParseToScript(proj_->session(), run().compileState, c.text, run().notices).ok())
        << u8(c.text);
    EXPECT_EQ(u8(run().compileState.arrayText()), c.arrayLines) << u8(c.text);
    EXPECT_EQ(u8(run().compileState.bodyText()), c.bodyLines) << u8(c.text);
  }
}

TEST_F(TemplateCompilerTest, CompilesAControlWithoutSessions) {
  test::writeFile(tplPath("page.htm"), "a\r\n");
  // One literal line gives one entry, hence Dim ztAr(1). The array and body sections each end with
  // an extra blank line.
  EXPECT_EQ(compile(makeControl(u"page", u"other", u"page", u"*", u"page.htm")),
            kFrameTop + "Dim ztAr(1)\r\n" + kFrameSetup +
                "ztAr(1) = \"a\"&vbCrLf&\"\"\r\n\r\n"
                "ztSB.Append(ztAr(1))\r\n\r\n" +
                kFrameEnd);
}

TEST_F(TemplateCompilerTest, CompilesSessionsWhoseConditionsHold) {
  test::writeFile(tplPath("page.htm"),
                  "<!--##session head##-->H<!--##/session##--><!--##session body##-->"
                  "<!--##=TABLE.TblName##--><!--##/session##-->");
  // Of the four sessions, head compiles to the literal H and the include becomes an IncludeFile
  // call with its value and parm. Body's condition fails here, and the note adds no text.
  Ref<AGPControl> control = makeControl(u"page", u"table", u"page", u"*", u"page.htm");
  control->Sessions()->AddSession(templateSession(u"key", u"head"), u"", u"");
  control->Sessions()->AddSession(templateSession(u"include", u"v", u"", u"p"), u"", u"");
  control->Sessions()->AddSession(templateSession(u"key", u"body", u"ctrl/ctrlid/eq/other"), u"",
                                  u"");
  control->Sessions()->AddSession(templateSession(u"note", u"n"), u"", u"");
  // Loads page.htm's sessions into the run's file cache ahead of the compile.
  LoadCtrlTplFiles(proj_->session(), *run().fileCache, run().folders, *control);
  run().compileProgressTotal = 10;
  EXPECT_EQ(compile(control), kFrameTop + "Dim ztAr(2)\r\n" + kFrameSetup +
                                  "ztAr(1) = \"H\"\r\n"
                                  "ztAr(2) = \"\"&vbCrLf&\"\"\r\n\r\n"
                                  "ztSB.Append(ztAr(1))\r\n"
                                  "ztSB.Append(SYSTEMFUNCTIONS.IncludeFile(\"v\",\"p\"))\r\n"
                                  "ztSB.Append(ztAr(2))\r\n\r\n" +
                                  kFrameEnd);
  // The session whose condition fails is not counted; the one without text is.
  EXPECT_EQ(run().compileProgressCount, 3);
}

TEST_F(TemplateCompilerTest, MarksAndTimesSessionsWhenAsked) {
  setGeneral(u"ShowSession", u"True");
  setGeneral(u"ShowSessionTime", u"1");
  test::writeFile(tplPath("page.htm"), "");
  Ref<AGPControl> control = makeControl(u"page", u"table", u"page", u"*", u"page.htm");
  control->Sessions()->AddSession(templateSession(u"note", u"n"), u"", u"");
  const std::string text = compile(control);
  // The timer variables are declared right after the error-handling line and before Dim ztAr(0).
  // The note session has no literal text, so the array has no entries.
  EXPECT_NE(text.find("If bHandleTemplateError Then On Error Resume Next\r\n"
                      "Dim ztStartTime, ztStopTime\r\nztStartTime = Timer\r\nDim ztAr(0)\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("' *** Start Session n (note, "), std::string::npos);
  EXPECT_NE(text.find("' *** End Session n (note, "), std::string::npos);
  EXPECT_NE(text.find(")\r\nztStopTime = Timer\r\nztSB.Append(\"*** n: \" & "
                      "(ztStopTime-ztStartTime) & \" ms\")\r\n"),
            std::string::npos);
}

TEST_F(TemplateCompilerTest, NoSessionHoldingGivesAnEmptyFrame) {
  test::writeFile(tplPath("page.htm"), "ignored");
  Ref<AGPControl> control = makeControl(u"page", u"table", u"page", u"*", u"page.htm");
  // The only session's condition fails, so nothing of page.htm is compiled. The frame holds just
  // the blank section endings with Dim ztAr(0).
  control->Sessions()->AddSession(templateSession(u"key", u"x", u"proj/Nothing/eq/1"), u"", u"");
  EXPECT_EQ(compile(control), kFrameTop + "Dim ztAr(0)\r\n" + kFrameSetup + "\r\n\r\n" + kFrameEnd);
}

TEST_F(TemplateCompilerTest, MergesListedInputFiles) {
  test::writeFile(tplPath("a.htm"), "A");
  test::writeFile(tplPath("b.htm"), "B");
  // A single input name comes back as its own path in the template folder, and no merged file is
  // written.
  EXPECT_EQ(u8(WriteTempTemplate(run().session(), run().folders, u"a.htm", u"", run().notices)),
            u8(u16(tplPath("a.htm"))));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "cache" / "~tmp.tpl"));
  // Several names are joined into cache/~tmp.tpl in order, skipping the missing file and the one
  // that climbs out of the folder, so a.htm and b.htm give AB.
  const std::u16string merged = WriteTempTemplate(
      run().session(), run().folders, u"a.htm,missing.htm,b.htm,../a.htm", u"", run().notices);
  EXPECT_EQ(u8(merged), u8(u16(dir_.path() / "cache" / "~tmp.tpl")));
  EXPECT_EQ(test::readFile(dir_.path() / "cache" / "~tmp.tpl"), "AB");
  EXPECT_EQ(u8(run().folders.currentSourceFolder), u8(run().folders.templateFolder));
  // An input file outside the template folder is never read.
  EXPECT_EQ(u8(WriteTempTemplate(run().session(), run().folders, u"../a.htm", u"", run().notices)),
            "");
}

TEST_F(TemplateCompilerTest, FailuresEndTheRunWithTheirMessage) {
  // An include session on a control whose input file does not exist ends the run before any
  // compiled file is written.
  Ref<AGPControl> missing = makeControl(u"page", u"table", u"page", u"*", u"none.htm");
  missing->Sessions()->AddSession(templateSession(u"include", u"v"), u"", u"");
  EXPECT_EQ(u8(stopMessage([&] { compile(missing); })),
            "Error in merging none.htm. Generation aborted.");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "cache" / "page.tpl"));

  // An opener without its closer fails the parse. The message starts with the file's path, and the
  // compiled file is still written, beginning with the raw text.
  test::writeFile(tplPath("bad.htm"), "x<!--##= y");
  const std::u16string message =
      stopMessage([&] { compile(makeControl(u"page", u"table", u"page", u"*", u"bad.htm")); });
  EXPECT_EQ(message.rfind(u16(tplPath("bad.htm")) + u": ", 0), 0u) << u8(message);
  EXPECT_EQ(test::readFile(dir_.path() / "cache" / "page.tpl").rfind("x<!--##= y", 0), 0u);
}

// The compiled files go through the run's listing of the cache folder: an old file spelled
// otherwise takes the requested name. One that cannot be written is shown and named to the host
// as it happens, before the run ends.
TEST_F(TemplateCompilerTest, CompiledFileWritesAreShownAsTheyHappen) {
  const std::filesystem::path cache = dir_.path() / "cache";
  test::writeFile(tplPath("page.htm"), "x");
  test::writeFile(cache / "PAGE.tpl", "old");
  const Ref<AGPControl> control = makeControl(u"page", u"table", u"page", u"*", u"page.htm");
  EXPECT_NE(compile(control).find("ztAr(1) = \"x\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(cache / "PAGE.tpl"));

  // A folder standing where the compiled file goes makes the write fail.
  std::filesystem::remove(cache / "page.tpl");
  std::filesystem::create_directories(cache / "page.tpl");
  const std::u16string target = u16(cache / "page.tpl");
  EXPECT_EQ(u8(stopMessage([&] { compile(control); })),
            u8(productTitle() + u": Cannot write the compiled template " + target +
               u". Generation aborted."));
  // The failure is shown once, as a question naming the target and the error description. The
  // run's notices also record the target as unwritten, with the reason the system gave.
  const auto shown = ui_->events(ui::RecordingBackend::Event::Kind::Asked);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].question.text.starts_with(u"Error in writing text data to file '" + target +
                                                 u"', error description: "))
      << u8(shown[0].question.text);
  EXPECT_EQ(run().notices.incomplete(),
            std::vector<Notice>{Notice::unwritten(target, u"Is a directory")});
}

TEST(CompiledNamesTest, NamesFunctionsAndFiles) {
  Ref<AGPControl> control = makeControl(u"a.b", u"table", u"x");
  // The function name is ztEx plus the control id with dots turned into underscores. So a.b gives
  // ztExa_b, and a tag extension .v2 adds _v2.
  EXPECT_EQ(u8(GetCtrlFuncName(*control)), "ztExa_b");
  control->fields().CtrlTagExt = u".v2";
  EXPECT_EQ(u8(GetCtrlFuncName(*control)), "ztExa_b_v2");
}

TEST(CompiledNamesTest, ReportsControlsThatWouldOverwriteEachOther) {
  struct Case {
    std::vector<std::pair<std::u16string, std::u16string>> controls;  // id and type
    bool ok;
  };
  // Names collide when ids differ only by dot versus underscore or by letter case. Copy and Folder
  // controls are left out of the check, and an id that climbs out with ../ fails on its own.
  const std::vector<Case> cases = {
      {{{u"list", u"table"}, {u"view", u"table"}}, true},
      {{{u"a.b", u"table"}, {u"a_b", u"other"}}, false},
      {{{u"List", u"table"}, {u"list", u"field"}}, false},
      // Copy and folder controls compile nothing.
      {{{u"x.y", u"copy"}, {u"x_y", u"other"}, {u"X_y", u"Folder"}}, true},
      {{{u"../x", u"other"}}, false},
  };
  for (const Case& c : cases) {
    Ref<AGPControls> controls = makeRef<AGPControls>();
    for (const auto& [id, type] : c.controls) {
      ASSERT_TRUE(controls->AddControl(makeControl(id, type, id)));
    }
    const Expected<> distinct = CheckCompiledNames(*controls);
    EXPECT_EQ(distinct.ok(), c.ok) << u8(c.controls.front().first);
    // A failure carries text, and a pass carries none.
    EXPECT_EQ(failureText(distinct).empty(), c.ok);
  }
}

}  // namespace
}  // namespace vantorel::test
