/*
 * Tests GenerateProjectFiles, which with true only lists the project's own files and with false
 * copies or writes them into the site. The listed files are the style sheet, the user CSS, the
 * logo, the favicon and the language files, recorded as items in the project's control list. SetUp
 * writes the input files, adds the folder controls _css, _images and _language and sets the
 * project settings. TearDown clears the CssFile setting, the template controls and the language
 * folder so later tests start clean. The later tests check which failures stop the run through
 * stopMessage and which let it go on.
 */
#include "generator/project_outputs.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"

#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "generator_test_support.hpp"
#include "output/write_target.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "project/language.hpp"
#include "support/test_files.hpp"
#include "templates/script_host.hpp"

namespace vantorel::test {
namespace {

namespace fsys = std::filesystem;

class ProjectOutputsTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    const fsys::path in = dir_.path() / "in";
    test::writeFile(in / "user.css", "user");
    test::writeFile(in / "logo.png", "logo");
    test::writeFile(in / "fav.ico", "icon");
    test::writeFile(in / "lang" / "english.xml", "<language id=\"en\"><global/></language>");
    run().templateControls = makeRef<AGPControls>();
    // Maps each folder control to a site subfolder, which is why the outputs land in css, img and
    // lang.
    for (const auto& [id, folder] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"_css", u"css"}, {u"_images", u"img"}, {u"_language", u"lang"}}) {
      run().templateControls->AddControl(makeControl(id, u"folder", u"", u"", u"", folder));
    }
    // With OutputNameLCase on, the style sheet of MyShop is named myshop.css.
    proj_->setProjName(u"MyShop");
    set(u"OutputNameLCase", Variant(true));
    set(u"CSS", Variant(u16(in / "user.css")));
    set(u"HeaderLogo", Variant(u16(in / "logo.png")));
    set(u"FavIcon", Variant(u16(in / "fav.ico")));
    set(u"MultiLanguage", Variant(true));
    set(u"LanguageFiles", Variant(u"english.xml, german.xml"));
    // Language files are looked up in this folder. german.xml is not there.
    session().languageFolderPath = u16(in / "lang");
  }
  void TearDown() override {
    setGeneral(u"CssFile", u"");
    run().templateControls = makeRef<AGPControls>();
    session().languageFolderPath.clear();
    GeneratorTest::TearDown();
  }
  // Lists each control list item as "id=filename", for example "@logo=logo.png". Indices run from
  // 1 to Count inclusive.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    AGControlItems& list = proj_->controlList();
    for (std::int32_t i = 1; i <= list.Count(); ++i) {
      const Ref<AGControlItem> item = list.Item(Variant(i));
      out.push_back(
          u8(item->ItemId() + u"=" + fsys::path(u8(item->ItemFn())).filename().u16string()));
    }
    return out;
  }
};

TEST_F(ProjectOutputsTest, ListsThenMakesTheProjectFiles) {
  EXPECT_EQ(GenerateProjectFiles(run(), true), 0);
  // " german.xml" keeps its blank and, missing, gets no item.
  EXPECT_EQ(items(),
            (std::vector<std::string>{"@css=myshop.css", "@cssfile=user.css", "@logo=logo.png",
                                      "@favicon=fav.ico", "@lang_english.xml=english.xml"}));
  // The listing pass wrote nothing to the site.
  EXPECT_TRUE(fsys::is_empty(site_));

  // Without a style-sheet template no style sheet is written.
  EXPECT_EQ(GenerateProjectFiles(run(), false), 1);
  EXPECT_EQ(run().failure.has_value(), false);
  // The user CSS goes to the site root, the logo into img and the favicon to the root.
  EXPECT_EQ(test::readFile(site_ / "user.css"), "user");
  EXPECT_EQ(test::readFile(site_ / "img" / "logo.png"), "logo");
  EXPECT_EQ(test::readFile(site_ / "fav.ico"), "icon");
  EXPECT_TRUE(fsys::exists(site_ / "lang" / "english.xml"));
  EXPECT_FALSE(fsys::exists(site_ / "css" / "myshop.css"));

  // The favicon now exists, so the check reports it.
  EXPECT_EQ(GenerateProjectFiles(run(), true), 1);

  // Items switched off are left alone.
  fsys::remove_all(site_);
  fsys::create_directories(site_);
  // Switches off every copied item, so the following run must make none of them.
  for (const char16_t* id : {u"@logo", u"@favicon", u"@lang_english.xml", u"@cssfile"}) {
    proj_->controlList().Item(Variant(id))->setItemGen(false);
  }
  EXPECT_EQ(GenerateProjectFiles(run(), false), 0);
  for (const char* f : {"fav.ico", "img/logo.png", "user.css", "lang/english.xml"}) {
    EXPECT_FALSE(fsys::exists(site_ / f)) << f;
  }
}

TEST_F(ProjectOutputsTest, StyleSheetFromTheUsersTemplate) {
  test::writeFile(dir_.path() / "tpl.css", "body { color: red; }\r\n");
  // CssFile names a style-sheet template. The sheet written is its text followed by CssStyles, as
  // the find below shows.
  setGeneral(u"CssFile", u16(dir_.path() / "tpl.css"));
  set(u"CssStyles", Variant(u"p { margin: 0; }"));
  set(u"CSS", Variant(u16(site_ / "user.css")));  // already in place: no item
  GenerateProjectFiles(run(), false);
  EXPECT_EQ(run().failure.has_value(), false);
  const std::string css = test::readFile(site_ / "css" / "myshop.css");
  EXPECT_NE(css.find("body { color: red; }\r\np { margin: 0; }"), std::string::npos) << css;
  // The CSS setting already points into the site, so no @cssfile item is listed.
  EXPECT_FALSE(proj_->controlList().ItemExist(Variant(u"@cssfile")));
}

TEST_F(ProjectOutputsTest, FailuresEndTheRunOnlyBeforeTheStyleSheet) {
  // A folder where the logo should go makes its copy fail.
  fsys::create_directories(site_ / "img" / "logo.png");
  // @css is listed but switched off, so no style sheet is made and the copy failure stops the run.
  proj_->controlList().Add(u"@css", u"", false, u"");
  EXPECT_NE(stopMessage([&] { GenerateProjectFiles(run(), false); }).find(u"Copying to file"),
            std::u16string::npos);

  // A fresh run, so nothing from the stopped run carries over.
  run_.emplace(*proj_);
  proj_->controlList().Item(Variant(u"@css"))->setItemGen(true);
  // With @css switched on, the same copy failure no longer stops the run, run().failure stays
  // empty and the favicon is still copied.
  EXPECT_EQ(GenerateProjectFiles(run(), false), 1);
  EXPECT_EQ(run().failure.has_value(), false);
  EXPECT_EQ(test::readFile(site_ / "fav.ico"), "icon");

  // A language file that names a path outside the language folder ends the run either way.
  set(u"LanguageFiles", Variant(u"../in/user.css"));
  EXPECT_NE(stopMessage([&] {
              GenerateProjectFiles(run(), false);
            }).find(u"leads outside the language folder"),
            std::u16string::npos);
}

// A language file whose target cannot be written ends the run with the reason before the style
// sheet is made, or with the failure the run went on after; once the sheet is made it is skipped.
TEST_F(ProjectOutputsTest, AnUnwritableLanguageFileEndsTheRunOnlyBeforeTheStyleSheet) {
  // One row per case: the trace label, whether @css is switched on, a failure already set on the
  // run, and the expected stop message.
  struct Case {
    const char* what;
    bool styleSheet;
    std::optional<std::u16string> earlier;  // the failure the run went on after
    std::u16string message;                 // "" when the run goes on
  };
  const fsys::path target = site_ / "lang" / "english.xml";
  const std::vector<Case> cases = {
      {"before the style sheet", false, std::nullopt,
       productTitle() + u": " + readOnlyDescription(u16(target))},
      {"after a failure the run went on after", false, u"the earlier failure",
       u"the earlier failure"},
      {"once the style sheet is made", true, std::nullopt, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without @css. The non-style-sheet cases then list it switched off.
    if (proj_->controlList().ItemExist(Variant(u"@css")))
      static_cast<void>(proj_->controlList().Delete(Variant(u"@css")));
    if (!c.styleSheet) proj_->controlList().Add(u"@css", u"", false, u"");
    run().failure.reset();
    // Seeds the failure the run had gone on after, which the stop message must repeat.
    if (c.earlier) run().failure = Failure{*c.earlier};
    fsys::remove_all(site_ / "lang");
    test::writeFile(target, "old");
    // Removing all write bits makes writing the language file fail.
    fsys::permissions(
        target, fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
        fsys::perm_options::remove);
    // stopMessage gives an empty text when the run does not stop.
    EXPECT_EQ(u8(stopMessage([&] { GenerateProjectFiles(run(), false); })), u8(c.message));
    // The old text is kept in every case.
    EXPECT_EQ(test::readFile(target), "old");
    // The files before it were made either way.
    EXPECT_EQ(test::readFile(site_ / "fav.ico"), "icon");
  }
}

}  // namespace
}  // namespace vantorel::test
