#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "agp/agp_classes.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/notice.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/text/unicode.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/script_host.hpp"
#include "templates/script_host_support.hpp"
#include "templates/template_operations.hpp"

namespace vantorel {
namespace {

using test::ScriptHostTest;

struct Case {
  std::u16string text;
  std::string result;
  std::string error;  // the start of LastErrorText
};

// Each text through BuildExParseFunction on an engine made for the call, which is gone after it.
void expectExParse(AGP& project, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    project.session().lastErrorText.clear();
    EXPECT_EQ(toUtf8(buildExParseFunction(project, c.text)), c.result) << toUtf8(c.text);
    EXPECT_EQ(toUtf8(project.session().lastErrorText.substr(0, c.error.size())), c.error)
        << toUtf8(c.text);
    EXPECT_FALSE(project.exParseEngine());
  }
}

TEST_F(ScriptHostTest, BuildExParseFunctionRunsTemplateTextOnAnEngineOfItsOwn) {
  addDatabase();
  const std::vector<Case> cases = {
      {u"body { color: red; }", "body { color: red; }", ""},
      {u"/* <!--##=PROJ.ProjName##--> on <!--##=DB.DBName##--> */\r\n",
       "/* Shop Site on Shop */\r\n", ""},
      {u"<!--## Dim i: For i = 1 To 3 ##-->.c<!--##=i##--> {}<!--## Next ##-->",
       ".c1 {}.c2 {}.c3 {}", ""},
      // Malformed text comes back unchanged with the parser's message.
      {u"a<!--##=b", "a<!--##=b", "***Incomplete Block at line 1 column 2"},
      {u"<!--##=1 / 0##-->", "",
       "Vantorel (ztExParse): Microsoft VBScript runtime error (11), line 9"},
  };
  expectExParse(*project_, cases);

  // The generation's engine stays, and keeps serving.
  project_->session().lastErrorText.clear();
  project_->exParseEngine() = initializedHost();
  Ref<Object> held = project_->exParseEngine();
  EXPECT_EQ(toUtf8(buildExParseFunction(*project_, u"<!--##=2*3##-->")), "6");
  EXPECT_EQ(project_->exParseEngine(), held);
  EXPECT_EQ(toUtf8(buildExParseFunction(*project_, u"<!--##=7##-->")), "7");
  project_->exParseEngine() = nullptr;
}

// An engine made for the call whose user code does not compile still runs the text; its
// message stands unless the run fails with one of its own.
TEST_F(ScriptHostTest, BuildExParseFunctionReportsAUserCodeThatDoesNotCompile) {
  addDatabase();
  setGeneral(u"USERCODE", writeFile("user.vbs", "Function Broken(\r\n"));
  const std::string userCode = "Vantorel (user.vbs): Microsoft VBScript compilation error";
  const std::vector<Case> cases = {
      {u"body { color: red; }", "body { color: red; }", userCode},
      {u"<!--##=2*3##-->", "6", userCode},
      {u"a<!--##=b", "a<!--##=b", "***Incomplete Block at line 1 column 2"},
      {u"<!--##=1 / 0##-->", "",
       "Vantorel (ztExParse): Microsoft VBScript runtime error (11), line 9"},
  };
  expectExParse(*project_, cases);
}

// A project whose session is not another project's: the project object its template text creates
// belongs to the running project's session.
TEST_F(ScriptHostTest, AProjectObjectATemplateCreatesBelongsToTheRunningProjectsSession) {
  registerAgpClasses(ClassFactory::instance());
  Ref<AGP> project = makeRef<AGP>(makeRef<EngineSession>());
  ASSERT_NE(&project->session(), &project_->session());
  project->session().lastErrorText = u"told in the project's session";
  NoticeList told;
  const ExParseResult result =
      runExParseFunction(*project, u"<!--##=CreateObject(\"vantorel4.AGP\").ProjErr##-->", told);
  ASSERT_TRUE(result.run.outcome.ok()) << toUtf8(result.run.outcome.failure().text);
  EXPECT_EQ(toUtf8(result.run.value), "told in the project's session");
  EXPECT_EQ(project->session().lastErrorText, u"told in the project's session");
  EXPECT_TRUE(project_->session().lastErrorText.empty());
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace vantorel
