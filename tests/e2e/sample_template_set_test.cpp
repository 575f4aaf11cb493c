// The bundled template set holds together before any generation: its control file loads, every
// section a session or an include names exists, every block parses, and it uses every kind of
// control, session, condition and block there is.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "platform/text/unicode.hpp"
#include "support/test_files.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/control.hpp"
#include "templates/control_session.hpp"
#include "templates/control_sessions.hpp"
#include "templates/controls.hpp"
#include "templates/file_cache.hpp"
#include "templates/template_parser.hpp"

namespace fs = std::filesystem;
using vantorel::fromUtf8;
using vantorel::toUtf8;
using vantorel::test::readFile;

namespace {

// The sample set lies two folders above the test data folder, under templates/sample.
const fs::path kTemplates =
    fs::path(VANTOREL_TEST_DATA).parent_path().parent_path() / "templates" / "sample";

class SampleTemplateSet : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the control file fails to load, SetUp stops, and no test body runs on an empty control
    // list.
    ASSERT_TRUE(controls_->LoadControls(fromUtf8((kTemplates / "control.xml").string())));
    vantorel::AGPFileCache& cache = vantorel::SharedFileCache(session());
    // Clearing first leaves only the five files below registered. Each file is registered under
    // its bare name, which is how sessions and includes name it later.
    cache.Clear();
    for (const char* file : {"page.asp", "list.asp", "record.asp", "report.asp", "login.asp"}) {
      cache.AddFile(fromUtf8((kTemplates / file).string()), fromUtf8(file));
    }
  }

  // The block types of a text, checked to parse.
  std::set<int> blockTypes(const std::u16string& text, const std::string& where) {
    // Cleared so the check after parsing sees only errors from this text.
    session().lastErrorText.clear();
    // The parser reports into the project's session, which is where lastErrorText is read back.
    const vantorel::Ref<vantorel::AGParser> parser =
        vantorel::makeRef<vantorel::AGParser>(vantorel::Ref<vantorel::EngineSession>(&session()));
    parserParse(*parser, text);
    EXPECT_EQ(toUtf8(session().lastErrorText), "") << where;
    std::set<int> types;
    // Block IDs run from 1 to Count(); setBlockID selects the block that BlockType then reads.
    for (int i = 1; i <= parser->Count(); ++i) {
      parser->setBlockID(i);
      types.insert(parser->BlockType());
    }
    return types;
  }

  // The session the parser reports into, and the product strings the control file is checked by.
  vantorel::EngineSession& session() const { return project_->session(); }

  // The project owns the session that both the parser and the shared file cache work through.
  const vantorel::Ref<vantorel::AGP> project_ = vantorel::makeRef<vantorel::AGP>();
  vantorel::Ref<vantorel::AGPControls> controls_ = vantorel::makeRef<vantorel::AGPControls>();
};

TEST_F(SampleTemplateSet, EverySectionResolvesAndParses) {
  // For example, "<!--##include list.asp/header##-->" captures "list.asp" as group 1 and "header"
  // as group 2, since neither part may contain '#' and the file part may contain no '/'.
  static const std::regex include(R"re(<!--##include\s*([^/#]+)/([^#]+)##-->)re",
                                  std::regex::icase);
  std::set<int> blocks;
  for (const auto& control : controls_->items()) {
    const std::string id = toUtf8(control->CtrlID());
    // A control without sessions uses its whole file. Folder and copy controls are skipped.
    // Function files are only checked to be non-empty and are not parsed.
    if (control->Sessions()->Count() == 0) {
      if (control->CtrlType() == u"folder" || control->CtrlType() == u"copy") continue;
      const std::string text = readFile(kTemplates / toUtf8(control->CtrlIFiles()));
      ASSERT_FALSE(text.empty()) << id;
      if (control->CtrlType() != u"function") blocks.merge(blockTypes(fromUtf8(text), id));
      continue;
    }
    for (const auto& session : control->Sessions()->items()) {
      // Only key sessions name a section to resolve; include sessions are skipped here.
      if (session->SessType() != u"key") continue;
      // A session's own file, when set, takes precedence over its control's file.
      const std::u16string file =
          session->SessIFile().empty() ? control->CtrlIFiles() : session->SessIFile();
      const std::u16string section =
          vantorel::SharedFileCache(this->session()).GetSession(file, session->SessValue());
      const std::string where = id + ": " + toUtf8(file) + "/" + toUtf8(session->SessValue());
      ASSERT_FALSE(section.empty()) << where;
      blocks.merge(blockTypes(section, where));
      const std::string text = toUtf8(section);
      // Only includes written directly in the section are followed; includes inside included text
      // are not scanned.
      for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
        const std::u16string included =
            vantorel::SharedFileCache(this->session())
                .GetSession(fromUtf8((*it)[1].str()), fromUtf8((*it)[2].str()));
        // EXPECT rather than ASSERT, so one missing include is reported and the loop goes on,
        // still parsing the empty text.
        EXPECT_FALSE(included.empty()) << where << " includes " << (*it)[0];
        blocks.merge(blockTypes(included, (*it)[0]));
      }
    }
  }
  // Code, "=", "~", "@", "$" and text blocks.
  EXPECT_EQ(blocks, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SampleTemplateSet, UsesEveryKindOfControlSessionAndCondition) {
  std::set<std::string> types, sessions, conditions;
  for (const auto& control : controls_->items()) {
    types.insert(toUtf8(control->CtrlType()));
    // The control's condition and each session's condition are joined with commas. An empty one
    // leaves an empty term, which is dropped below.
    std::string cond = toUtf8(control->CtrlCond());
    for (const auto& session : control->Sessions()->items()) {
      sessions.insert(toUtf8(session->SessType()));
      cond += "," + toUtf8(session->SessCond());
    }
    std::stringstream terms(cond);
    for (std::string term; std::getline(terms, term, ',');) {
      // Only the part before the first '/' is kept, so "table/x" counts as "table". A term without
      // '/' is kept whole, because substr runs to npos.
      if (!term.empty()) conditions.insert(term.substr(0, term.find('/')));
    }
  }
  EXPECT_EQ(types, (std::set<std::string>{"copy", "field", "folder", "function", "other", "report",
                                          "simple", "table"}));
  EXPECT_EQ(sessions, (std::set<std::string>{"include", "key"}));
  EXPECT_EQ(conditions, (std::set<std::string>{"field", "function", "proj", "table"}));
}

// The engine splits template text at CR LF only: a bare LF would end up inside a script string.
TEST(SampleTemplateFiles, KeepWindowsLineEnds) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kTemplates)) {
    if (!entry.is_regular_file() || entry.path().filename() == ".gitattributes") continue;
    const std::string text = readFile(entry.path());
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
      // Every LF must directly follow a CR, and an LF at byte 0 fails because it has nothing
      // before it. ASSERT stops at the first such byte.
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << entry.path() << " at byte " << i;
    }
  }
}

}  // namespace
