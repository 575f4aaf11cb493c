/*
 * Tests how a control's template files are gathered. GetIncludeFiles lists the names in include
 * directives. LoadCtrlTplFiles reads the control's input files, their includes and its key
 * sessions' files into the shared file cache, where text is found by file and section. The fixture
 * points the template folder at dir/tpl and clears that cache before and after each test, so
 * cachedFiles shows only what one load put there.
 */
#include "generator/template_loading.hpp"
#include "foundation/engine_session.hpp"

#include <set>
#include <vector>

#include "extension_list.hpp"
#include "foundation/template_lookup.hpp"
#include "generator_test_support.hpp"
#include "support/test_files.hpp"
#include "templates/control_session.hpp"
#include "templates/control_sessions.hpp"
#include "templates/file_cache.hpp"

namespace vantorel::test {
namespace {

TEST(IncludeScanTest, ListsIncludedFiles) {
  struct Case {
    std::u16string text, expected;
  };
  // Results join names with commas, in order. A section after a slash is dropped, the directive
  // word matches in any case, and surrounding spaces are trimmed.
  const std::vector<Case> cases = {
      {u"no directives", u""},
      {u"<!--##include a.htm##-->", u"a.htm"},
      {u"<!--##INCLUDE  b.htm/header ##-->", u"b.htm"},
      {u"x<!--##include sub/c.htm/sec##-->y", u"sub/c.htm"},
      {u"<!--##include a.htm##--><!--##Include a.htm/s##-->", u"a.htm,a.htm"},
      // Empty names count, but only after something was listed.
      {u"<!--##include ##--><!--##include b##-->", u"b"},
      {u"<!--##include a##--><!--##include /s##-->", u"a,"},
      // An opener without a closer ends the scan, wherever it stands.
      {u"<!--##include never closed", u""},
      {u"head <!--##include a##--> and <!--##include b", u"a"},
      {u"<!--##include<!--##include z##-->", u"<!--##include z"},
      // False starts of the opener and the closer, and a closer cut short at the end.
      {u"<<!-<!--#<!--##include a#-##->##-->#", u"a#-##->"},
      {u"<!--##include a##-", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.text));
    EXPECT_EQ(u8(GetIncludeFiles(c.text)), u8(c.expected));
  }
}

class TemplateLoadingTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    tpl_ = dir_.path() / "tpl";
    run().folders.templateFolder = u16(tpl_);
    SharedFileCache(session()).Clear();
  }
  void TearDown() override {
    SharedFileCache(session()).Clear();
    GeneratorTest::TearDown();
  }
  // Writes a file holding one session named s, whose text is the file's own name, followed by
  // extra.
  void tplFile(const std::string& name, const std::string& extra = "") {
    test::writeFile(tpl_ / name, "<!--##session s##-->" + name + "<!--##/session##-->" + extra);
  }
  static void addSession(AGPControl& control, std::u16string type, std::u16string file) {
    Ref<AGPSession> session = makeRef<AGPSession>();
    session->fields().SessType = std::move(type);
    session->fields().SessIFile = std::move(file);
    control.Sessions()->AddSession(session, u"", u"");
  }
  std::set<std::string> cachedFiles() {
    std::set<std::string> files;
    for (const AGPFileCache::Entry& e : SharedFileCache(session()).entries())
      files.insert(u8(e.file));
    return files;
  }

  std::filesystem::path tpl_;
};

TEST_F(TemplateLoadingTest, LoadsInputsIncludesAndKeySessions) {
  tplFile("list.htm",
          "<!--##include common.htm/header##--><!--##include gone.htm##-->"
          "<!--##include ../escape.htm##-->");
  tplFile("common.htm");
  tplFile("key.htm", "<!--##include keyinc.htm##-->");
  tplFile("keyinc.htm");
  tplFile("other.htm");  // found by its trimmed name, cached as the control file writes it
  tplFile("other2.htm");
  test::writeFile(dir_.path() / "escape.htm", "<!--##session s##-->out<!--##/session##-->");
  test::writeFile(dir_.path() / "outside.htm", "<!--##session s##-->out<!--##/session##-->");

  Ref<AGPControl> control = makeControl(u"list", u"table", u"list", u"*",
                                        u"list.htm, missing.htm,../outside.htm, other.htm ");
  addSession(*control, u"key", u"key.htm");
  addSession(*control, u"Key", u"other2.htm");
  addSession(*control, u"key", u"");
  LoadCtrlTplFiles(session(), *run().fileCache, run().folders, *control);
  // The cache holds the listed inputs that exist, their existing includes and the lower-case key
  // session's file with its include. Missing files, names leading outside tpl, the session typed
  // Key and the one without a file add nothing.
  EXPECT_EQ(cachedFiles(), (std::set<std::string>{"list.htm", "common.htm", " other.htm ",
                                                  "key.htm", "keyinc.htm"}));
  EXPECT_EQ(u8(run().folders.currentSourceFolder), u8(run().folders.templateFolder));
  // Lookups take the file name and the section name, here s, and return that session's text or
  // null.
  const std::u16string* text = SharedFileCache(session()).find(u"common.htm", u"s");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(u8(*text), "common.htm");
}

// Other is enabled but has no folder under the extensions' folder. The included common.htm is read
// from Theme's folder rather than the set's.
TEST_F(TemplateLoadingTest, AnEnabledExtensionReplacesAnIncludedFileOfTheSet) {
  tplFile("list.htm", "<!--##include common.htm/s##-->");
  tplFile("common.htm");
  test::writeFile(dir_.path() / "extensions" / "Theme" / "common.htm",
                  "<!--##session s##-->the extension's<!--##/session##-->");
  session().extensionWorkFolder = u16(dir_.path() / "extensions");
  {
    // The extension list lives only within this block, and the work folder is cleared once the
    // block ends.
    InstalledExtensionList extensions;
    extensions.entries = {{u"Other", u"", true}, {u"Theme", u"", true}};
    LoadCtrlTplFiles(session(), *run().fileCache, run().folders,
                     *makeControl(u"list", u"table", u"list", u"*", u"list.htm"));
  }
  session().extensionWorkFolder.clear();
  const std::u16string* text = SharedFileCache(session()).find(u"common.htm", u"s");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(u8(*text), "the extension's");
}

TEST_F(TemplateLoadingTest, AControlWithoutInputsLoadsNothing) {
  tplFile("key.htm");
  // With an empty input list, even the key session's file is not read.
  Ref<AGPControl> control = makeControl(u"f", u"other", u"f", u"*", u"");
  addSession(*control, u"key", u"key.htm");
  LoadCtrlTplFiles(session(), *run().fileCache, run().folders, *control);
  EXPECT_TRUE(cachedFiles().empty());
  EXPECT_EQ(u8(run().folders.currentSourceFolder), u8(run().folders.templateFolder));
}

}  // namespace
}  // namespace vantorel::test
