// The code base: its file format, the keys' case rule, line ends, a bad file keeping the last
// good snippets, the project object's functions, and fuzzed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "agp/agp.hpp"
#include "extensions/code_base.hpp"
#include "extensions/script_functions.hpp"
#include "foundation/c_registry.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/text/unicode.hpp"
#include "support/random_edits.hpp"
#include "support/temp_home.hpp"
#include "surface/project_extension_members.hpp"

namespace vantorel {
namespace {

// Wraps a body in the XML declaration and the <Vantorel.CodeBase> root that every good code base
// file here has, so each case need only write its <code> elements.
std::string root(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<Vantorel.CodeBase>" + body + "</Vantorel.CodeBase>";
}

// Each test gets its own temporary folder and a fresh engine session, and reaches the code base
// through SharedCodeBase on that session.
class CodeBaseTest : public ::testing::Test {
 protected:
  // Writes the text byte for byte (binary, so line ends stay as given) to a file in the test's
  // folder, and returns its path as UTF-16, the form Load and the registry value take.
  std::u16string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return fromUtf8(path.string());
  }
  test::TempDir dir_;
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
};

// ReadCodeBase works on text alone, with no file: attribute names and values are matched in any
// case, and elements other than <code>, and comments, are passed over.
TEST_F(CodeBaseTest, ReadsSnippetsByTheirKeys) {
  const CodeBaseRead read = ReadCodeBase(root(
      "<code scripttype=\"VB\" codetype=\"Table\" name=\"Header\"><![CDATA[one]]></code>"
      "<other/><!-- note -->"
      "<code SCRIPTTYPE=\"vb\" codetype=\"table\" NAME=\"header\"><![CDATA[two]]></code>"
      "<code scripttype=\"JS\" codetype=\"Field\" name=\"Lines\"><![CDATA[a\nb\r\nc]]></code>"));
  // An empty error is a good read; the detail is printed only when the read failed.
  ASSERT_EQ(read.error, u"") << toUtf8(read.detail);
  // Three <code> elements, but the first two have the same keys up to case, so two snippets
  // remain.
  ASSERT_EQ(read.snippets.size(), 2u);
  // The later text in the earlier place, under the earlier keys.
  EXPECT_EQ(read.snippets[0].scriptType, u"VB");
  EXPECT_EQ(read.snippets[0].codeName, u"Header");
  EXPECT_EQ(read.snippets[0].source, u"two");
  // CDATA text with mixed line ends comes out with "\n" alone: "a\nb\r\nc" reads as "a\nb\nc".
  EXPECT_EQ(read.snippets[1].source, u"a\nb\nc");
}

TEST_F(CodeBaseTest, ABadFileKeepsTheLastGoodSnippets) {
  AGPCodeBase& base = SharedCodeBase(*session_);
  EXPECT_FALSE(base.CodeExist(u"VB", u"Table", u"Header"));
  // Pretty-printed: blank text around the CDATA section is layout.
  ASSERT_TRUE(base.Load(write("good.xml", root("\n  <code scripttype=\"VB\" codetype=\"Table\" "
                                               "name=\"Header\">\n    <![CDATA[x\ny]]>\n  "
                                               "</code>\n"))));
  // CodeExist matches all three keys in any case.
  EXPECT_TRUE(base.CodeExist(u"vb", u"TABLE", u"header"));
  // CodeSource joins the lines with "\r\n", so the file's "x\ny" comes back as "x\r\ny"; a key
  // with no snippet gives the empty text.
  EXPECT_EQ(base.CodeSource(u"VB", u"Table", u"Header"), u"x\r\ny");
  EXPECT_EQ(base.CodeSource(u"VB", u"Table", u"Footer"), u"");

  struct Case {
    const char* name;
    std::string text;
    const char16_t* error;
  };
  // A file that is missing or not well formed gives the load failure; a well-formed file with
  // another root, or a <code> holding an element, gives the invalid-file error.
  const Case cases[] = {
      {"missing.xml", "", u"Load code base file failed!"},
      {"broken.xml", "<Vantorel.codebase><code>", u"Load code base file failed!"},
      {"wrong-root.xml", "<Vantorel.codebase2/>", u"Code base file is invalid!"},
      {"element.xml", root("<code name=\"A\"><b/></code>"), u"Code base file is invalid!"},
  };
  for (const Case& c : cases) {
    // An empty text stands for a file never written, so the path names nothing.
    const std::u16string path =
        c.text.empty() ? fromUtf8((dir_.path() / c.name).string()) : write(c.name, c.text);
    EXPECT_FALSE(base.Load(path)) << c.name;
    EXPECT_EQ(base.loadErrorText(), c.error) << c.name;
    // After every refusal the snippet loaded from good.xml is still served.
    EXPECT_EQ(base.CodeSource(u"VB", u"Table", u"Header"), u"x\r\ny") << c.name;
  }
  // Plain text is the code as a CDATA section is; blank text beside a section is layout.
  ASSERT_TRUE(base.Load(write("plain.xml", root("<code scripttype=\"a\" codetype=\"b\" name=\"c\">"
                                                "x &lt; 1\ny</code><code scripttype=\"a\" "
                                                "codetype=\"b\" name=\"d\">\n <![CDATA[z]]>\n"
                                                "</code>"))));
  EXPECT_EQ(base.CodeSource(u"a", u"b", u"c"), u"x < 1\r\ny");
  EXPECT_EQ(base.CodeSource(u"a", u"b", u"d"), u"z");
  // An element without content has the empty text.
  ASSERT_TRUE(base.Load(write("empty.xml", root("<code scripttype=\"a\" codetype=\"b\" "
                                                "name=\"c\"/>"))));
  EXPECT_TRUE(base.CodeExist(u"a", u"b", u"c"));
  // A good load replaces the whole base: the snippets of plain.xml are gone and only empty.xml's
  // one is counted.
  EXPECT_EQ(base.Count(), 1);
}

// The code base the machine defaults name is shipped, empty, so that generation finds it.
TEST_F(CodeBaseTest, TheShippedCodeBaseLoads) {
  // The shipped file lies in the source tree's data folder, two levels above the test data folder.
  const std::filesystem::path shipped =
      std::filesystem::path(VANTOREL_TEST_DATA).parent_path().parent_path() / "data" /
      "codebase.xml";
  AGPCodeBase& base = SharedCodeBase(*session_);
  EXPECT_TRUE(base.Load(fromUtf8(shipped.string()))) << toUtf8(base.loadErrorText());
  EXPECT_EQ(base.Count(), 0);
}

TEST_F(CodeBaseTest, CustomScriptCodeLoadsTheUsersFile) {
  Ref<AGP> proj = makeRef<AGP>(session_);
  cRegistry registry;
  registry.ClassKey(kHkeyCurrentUser);
  registry.SectionKey(installation().generalKey);
  registry.ValueKey(u"CodeBase");
  // The value may not be there; deleting it then raises, and that is ignored, so the test starts
  // with no CodeBase value either way.
  try {
    registry.DeleteValue();
  } catch (const AutomationError&) {
  }

  // With no CodeBase value the call gives the empty text and clears the "old" error text set just
  // before it.
  proj->session().lastErrorText = u"old";
  EXPECT_EQ(LoadCustomScriptCode(*proj, u"VB", u"Table", u"Header", u"", u"", u""), u"");
  EXPECT_EQ(proj->session().lastErrorText, u"");

  // Now the value is a string naming a file with one snippet.
  registry.ValueType(kRegSz);
  registry.Value(Variant(write("base.xml", root("<code scripttype=\"VB\" codetype=\"Table\" "
                                                "name=\"Header\"><![CDATA[<head>\n</head>]]>"
                                                "</code>"))));
  const std::u16string code =
      LoadCustomScriptCode(*proj, u"VB", u"Table", u"Header", u"list", u"Orders", u"");
  // Only that the snippet's text is in the result is checked, not that the result equals it.
  EXPECT_NE(code.find(u"</head>"), std::u16string::npos);
  // CodeBaseExist matches keys in any case, and LoadCodeBase of a name with no snippet gives the
  // empty text.
  EXPECT_TRUE(CodeBaseExist(*proj, u"vb", u"table", u"HEADER"));
  EXPECT_EQ(LoadCodeBase(*proj, u"VB", u"Table", u"Nothing"), u"");
}

// Random damage to a good file never raises, and a file that is refused leaves the snippets.
TEST_F(CodeBaseTest, FuzzedFilesNeverRaise) {
  const std::string good = root(
      "<code scripttype=\"VB\" codetype=\"Table\" name=\"A\"><![CDATA[x]]></code>"
      "<code scripttype=\"VB\" codetype=\"Field\" name=\"B\"><![CDATA[y]]></code>");
  // A fixed seed, so the 400 damaged files are the same on every run.
  std::mt19937 random(15);
  for (int round = 0; round < 400; ++round) {
    const std::string text = test::randomlyEdited(good, random, "<>&\"]![/x", 5);
    CodeBaseRead read;
    EXPECT_NO_THROW(read = ReadCodeBase(text)) << text;
    // A read that reports an error must carry no snippets; a read without an error is not checked
    // further.
    if (!read.error.empty()) {
      EXPECT_TRUE(read.snippets.empty()) << text;
    }
  }
}

}  // namespace
}  // namespace vantorel
