/*
 * Tests how extensions are merged into a generation. The cases are an extension archive whose
 * control file adds, deletes or leaves controls, an installed extension whose archive is missing,
 * and the session merge that applies each session's action. The fixture points the extensions
 * folder into the test's folder and installs its own extension list as generation's view. TearDown
 * puts the previous view back, so the entries a test sets are exactly what generation sees, and
 * their enabled flags can be read back afterwards.
 */
#include "generator/extension_merge.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"

#include <vector>

#include "extension_list.hpp"
#include "generation_run_support.hpp"
#include "generator/generation_extensions.hpp"
#include "support/test_files.hpp"
#include "surface/generation_entries.hpp"
#include "templates/control_session.hpp"
#include "templates/stamp_cache.hpp"

namespace vantorel::test {
namespace {

class ExtensionMergeTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    session().extensionsFolder = u16(dir_.path() / "exts");
    fsys::create_directories(dir_.path() / "exts");
    // install returns the view it replaces, which is kept so TearDown can restore it before the
    // list goes away with the fixture.
    previous_ = Installed<GenerationExtensions>::install(&list_);
  }
  void TearDown() override {
    Installed<GenerationExtensions>::install(previous_);
    GenerationRunTest::TearDown();
  }

  ExtensionList list_;
  GenerationExtensions* previous_ = nullptr;
};

TEST_F(ExtensionMergeTest, AddsAndDeletesControlsAndDisablesAMissingExtension) {
  const std::string root = u8(installation().productName);
  // The root element is the product name with the short version, as in the template's own control
  // file. "extra" is added, "report" is deleted, and "menu", with an empty action, is left as it
  // was.
  const std::string control =
      "<" + root + " date=\"\" version=\"" + u8(installation().shortVersion) +
      "\" author=\"\" desc=\"\">" +
      "<control id=\"extra\" type=\"other\" ifiles=\"extra.htm\" ofile=\"extra\" oext=\"asp\" "
      "overwrite=\"true\" action=\"add\"/><control id=\"report\" action=\"delete\"/>"
      "<control id=\"menu\" action=\"\"/></" +
      root + ">";
  const std::string page = "extra page\r\n";
  int error = 0;
  zip_t* archive = zip_open((dir_.path() / "exts" / "ext1.zip").c_str(), ZIP_CREATE, &error);
  ASSERT_NE(archive, nullptr);
  zip_file_add(archive, "control.xml",
               zip_source_buffer(archive, control.data(), control.size(), 0), 0);
  zip_file_add(archive, "extra.htm", zip_source_buffer(archive, page.data(), page.size(), 0), 0);
  ASSERT_EQ(zip_close(archive), 0);
  // "gone" is listed as installed, but no gone.zip is written.
  list_.entries = {{u"ext1", u"ext1.zip", true}, {u"gone", u"gone.zip", true}};
  ui_->queueAnswer(ui::Answer::Yes);  // ignore the missing extension

  ASSERT_EQ(checkSite(*proj_), 0);
  generate();
  // Answering Yes to the missing extension leaves it disabled in the list.
  EXPECT_FALSE(list_.entries[1].enabled);
  EXPECT_EQ(test::readFile(site_ / "extra.asp"), "extra page\r\n");
  // Deleting the "report" control means no report page is written for Summary.
  EXPECT_FALSE(fsys::exists(site_ / "Summaryreport.asp"));
  EXPECT_TRUE(fsys::exists(site_ / "menu.asp"));
  // These calls use the run's template cache, which is set only around them and cleared
  // afterwards.
  run().templateCache = makeRef<AGPCache>(proj_->session(), proj_->templateInUse());
  EXPECT_TRUE(ExtFilesUnchanged(run(), u"ext1"));
  // Not unpacked (no control file) counts as unchanged; not installed as changed.
  EXPECT_TRUE(ExtFilesUnchanged(run(), u"gone"));
  EXPECT_FALSE(ExtFilesUnchanged(run(), u"unknown"));
  run().templateCache = nullptr;

  // Nothing changed: the compiled templates, the extension's included, are kept.
  const auto compiled = compiledTemplates();
  ASSERT_TRUE(compiled.count("extra.tpl"));
  checkSite(*proj_);
  generate();
  EXPECT_EQ(compiledTemplates(), compiled);
}

// Sessions are matched by value. delete removes b. change gives c its new condition and marks it
// with the extension's name. A change for "C" leaves c as it is and adds nothing. add appends d.
// An unknown action is ignored. Untouched sessions keep an empty extension.
TEST_F(ExtensionMergeTest, MergesSessionsByTheirAction) {
  auto session = [](std::u16string value, std::u16string action, std::u16string cond = {}) {
    Ref<AGPSession> s = makeRef<AGPSession>();
    s->fields() = {.SessType = u"key", .SessValue = value, .SessCond = cond, .SessAction = action};
    return s;
  };
  Ref<AGPControl> target = makeControl(u"page", u"other", u"page");
  for (const char16_t* v : {u"a", u"b", u"c"})
    target->Sessions()->AddSession(session(v, u""), u"", u"");
  Ref<AGPControl> ext = makeControl(u"page", u"other", u"page");
  ext->setCtrlExt(u"ext1");
  ext->Sessions()->AddSession(session(u"b", u"delete"), u"", u"");
  ext->Sessions()->AddSession(session(u"c", u"change", u"new"), u"", u"");
  ext->Sessions()->AddSession(session(u"C", u"change", u"case"), u"", u"");
  ext->Sessions()->AddSession(session(u"d", u"add"), u"", u"");
  ext->Sessions()->AddSession(session(u"e", u"ignored"), u"", u"");
  MergeCtrlSessions(*target, *ext);

  std::vector<std::string> merged;
  for (const Ref<AGPSession>& s : target->Sessions()->items()) {
    merged.push_back(u8(s->SessValue() + u"/" + s->SessCond() + u"/" + s->SessExt()));
  }
  EXPECT_EQ(merged, (std::vector<std::string>{"a//", "c/new/ext1", "d//ext1"}));
  // Merging the controls of an extension that is not in the list fails as an unloadable control
  // file.
  const Expected<> unknown = MergeExtControls(run(), u"unknown");
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.failure().number, kControlFileUnloadable);
}

}  // namespace
}  // namespace vantorel::test
