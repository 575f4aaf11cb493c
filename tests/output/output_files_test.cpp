// Whole-file writing: encodings, replacement of existing files and their capitalisation,
// read-only targets, and failures that come back as notices and keep the old file. The writes
// show nothing themselves: what goes wrong is for their caller to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/registry_test_support.hpp"
#include "output/output_files.hpp"
#include "output/write_target.hpp"
#include "output/xml_file.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "support/file_size_limit.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

namespace fsys = std::filesystem;

class OutputFilesTest : public test::RegistryTest {
 protected:
  void SetUp() override {
    ui::setBackendForTesting(ui_);
    ui::takeNotices();
  }
  void TearDown() override {
    // Nothing below the generation shows a message or says one on standard error.
    EXPECT_TRUE(ui_->events().empty());
    EXPECT_EQ(ui::takeNotices().said, 0u);
    ui::setBackendForTesting(nullptr);
  }

  fsys::path work() const { return dir_.path() / "work"; }
  // The session whose registry the writes read the user's option from.
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  std::u16string workFile(const std::string& name) const {
    fsys::create_directories(work());
    return fromUtf8((work() / name).string());
  }
  void setUtf8Project(const char16_t* value) {
    SetRegValue(*session_, Variant(u"HKCU"), Variant(installation().generalKey),
                Variant(u"UTF8Project"), 1, Variant(value));
  }
  static void makeReadOnly(const fsys::path& p) {
    fsys::permissions(
        p, fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
        fsys::perm_options::remove);
  }
  static std::vector<std::u16string> messages(const std::vector<OutputWrite>& writes) {
    std::vector<std::u16string> out;
    for (const OutputWrite& w : writes) {
      for (const Notice& n : w.notices) {
        if (n.form == Notice::Form::Box) out.push_back(n.text);
      }
    }
    return out;
  }

  std::shared_ptr<ui::RecordingBackend> ui_ = std::make_shared<ui::RecordingBackend>();
};

TEST_F(OutputFilesTest, EncodingFollowsTheUsersOption) {
  struct Case {
    const char16_t* option;  // nullptr: not set
    bool plainOnly;
    std::u16string text;
    std::string expected;
  } cases[] = {
      {nullptr, false, u"caf\u00E9\r\n", "caf\xE9\r\n"},
      {u"nonsense", false, u"caf\u00E9\r\n", "caf\xE9\r\n"},
      {u"True", false, u"caf\u00E9\r\n",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\r\n"},
      {u"True", true, u"caf\u00E9\r\n", "caf\xE9\r\n"},
      {u"True", false, u"", "\xEF\xBB\xBF"},
      {u"False", false, u"", ""},
  };
  std::vector<OutputWrite> writes;
  for (const Case& c : cases) {
    if (c.option) setUtf8Project(c.option);
    writes.push_back(WriteOutputFile(*session_, workFile("page.asp"), c.text, c.plainOnly));
    EXPECT_TRUE(writes.back());
    EXPECT_EQ(test::readFile(work() / "page.asp"), c.expected);
  }
  writes.push_back(WriteUtf8File(workFile("page.asp"), u"new \U0001F600"));
  EXPECT_TRUE(writes.back());
  EXPECT_EQ(test::readFile(work() / "page.asp"), "\xEF\xBB\xBFnew \xF0\x9F\x98\x80");
  EXPECT_TRUE(messages(writes).empty());
}

// A text the system code page cannot hold is not written with '?' in its place: the write fails,
// naming the character, its code and the line it stands in, and the old file stays.
TEST_F(OutputFilesTest, ATextTheCodePageCannotHoldIsRefusedByName) {
  struct Case {
    std::u16string text;
    std::u16string named;  // a part of the notice
  } cases[] = {
      {u"x = QName(\"\u00D8\u540D\")\r\nnext line", u"\"\u540D\" (U+540D)"},
      {u"x = QName(\"\u00D8\u540D\")\r\nnext line", u"the text \"x = QName(\"\u00D8\u540D\")\""},
      {u"smile \U0001F600", u"\"\U0001F600\" (U+1F600)"},
      {u"caf\u00E9 \u6771", u"code page 1252"},
  };
  setUtf8Project(u"False");
  const std::u16string path = workFile("page.asp");
  ASSERT_TRUE(WriteOutputFile(*session_, path, u"old", false));
  for (const Case& c : cases) {
    const OutputWrite write = WriteOutputFile(*session_, path, c.text, false);
    EXPECT_FALSE(write);
    ASSERT_EQ(messages({write}).size(), 1U);
    const std::u16string message = messages({write}).front();
    EXPECT_NE(message.find(path), std::u16string::npos) << toUtf8(message);
    EXPECT_NE(message.find(c.named), std::u16string::npos) << toUtf8(message);
    EXPECT_EQ(test::readFile(work() / "page.asp"), "old");
  }
  // Turned on, the same texts are written as they are.
  setUtf8Project(u"True");
  for (const Case& c : cases) EXPECT_TRUE(WriteOutputFile(*session_, path, c.text, false));
  EXPECT_EQ(test::readFile(work() / "page.asp"), "\xEF\xBB\xBF" + toUtf8(cases[3].text));
}

// Each write on its own looks at the folder afresh; a run's writes share one listing of it.
TEST_F(OutputFilesTest, OutputTakesTheRequestedCapitalisation) {
  test::writeFile(work() / "Default.asp", "old");
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("default.asp"), u"new", false));
  // A file another program puts into a folder written before is found as well.
  test::writeFile(work() / "EDIT.ASP", "old");
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("edit.asp"), u"new", false));
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("Edit.asp"), u"newer", false));
  OutputFolderNames run;
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("list.asp"), u"list", false, run, nullptr));
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("List.asp"), u"List", false, run, nullptr));
  std::vector<std::string> names;
  for (const auto& e : fsys::directory_iterator(work())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Edit.asp", "List.asp", "default.asp"}));
  EXPECT_EQ(test::readFile(work() / "Edit.asp"), "newer");
  EXPECT_EQ(test::readFile(work() / "List.asp"), "List");
}

TEST_F(OutputFilesTest, FailedWritesAreReportedAndKeepTheOldFile) {
  const std::u16string missing = workFile("no/such/folder/x.txt");
  std::vector<OutputWrite> writes;
  writes.push_back(WriteUtf8File(missing, u"x"));
  writes.push_back(WriteOutputFile(*session_, missing, u"x", false));
  test::writeFile(work() / "locked.asp", "old");
  makeReadOnly(work() / "locked.asp");
  writes.push_back(WriteOutputFile(*session_, workFile("locked.asp"), u"new", false));
  setUtf8Project(u"True");
  writes.push_back(WriteOutputFile(*session_, workFile("locked.asp"), u"new", false));
  for (const OutputWrite& w : writes) EXPECT_FALSE(w);
  EXPECT_EQ(test::readFile(work() / "locked.asp"), "old");
  const std::vector<std::u16string> shown = messages(writes);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[0].starts_with(u"Error in writing utf8 data to file '" + missing +
                                   u"', error description: "));
  EXPECT_TRUE(shown[1].starts_with(u"Error in writing text data to file '" + missing));
  EXPECT_TRUE(
      shown[2].starts_with(u"Error in writing text data to file '" + workFile("locked.asp")));
  EXPECT_TRUE(
      shown[3].starts_with(u"Error in writing utf8 data to file '" + workFile("locked.asp")));

  xml::Document doc;
  doc.append_child("root").append_child(xml::kTextNode).set_value("\r\n");
  EXPECT_TRUE(SaveXmlFile(workFile("d.xml"), doc, Variant(true)));
  EXPECT_EQ(test::readFile(work() / "d.xml"), "\xEF\xBB\xBF<root>\r\n</root>");
  makeReadOnly(work() / "d.xml");
  const Expected<> refused = SaveXmlFile(workFile("d.xml"), doc, Variant(false));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().number, vberr::kPermissionDenied);
  EXPECT_EQ(toUtf8(refused.failure().text), toUtf8(readOnlyDescription(workFile("d.xml"))));
}

// The old output comes into the requested spelling first, and is then refused as read-only.
TEST_F(OutputFilesTest, AReadOnlyOutputSpelledOtherwiseStaysUnwritten) {
  test::writeFile(work() / "LOCKED.ASP", "old");
  makeReadOnly(work() / "LOCKED.ASP");
  const OutputWrite write = WriteOutputFile(*session_, workFile("locked.asp"), u"new", false);
  EXPECT_FALSE(write);
  EXPECT_EQ(test::readFile(work() / "locked.asp"), "old");
  ASSERT_EQ(write.notices.size(), 2u);
  EXPECT_EQ(write.notices[0], Notice::unwritten(workFile("locked.asp"),
                                                u"Permission denied (the file is read-only)"));
  EXPECT_EQ(messages({write}).size(), 1u);
}

// Unattended runs used to lose these failures with the message box: each output that stays
// unwritten comes with the system's reason alone, for the host to name at the end.
TEST_F(OutputFilesTest, UnwrittenOutputsComeWithTheSystemsReason) {
  fsys::create_directories(work() / "taken.asp");
  test::writeFile(work() / "full.asp", "old page");
  std::vector<OutputWrite> writes;
  {
    const test::FileSizeLimit limit(10);
    writes.push_back(
        WriteOutputFile(*session_, workFile("full.asp"), u"a page longer than ten", false));
  }
  EXPECT_EQ(test::readFile(work() / "full.asp"), "old page");
  writes.push_back(WriteOutputFile(*session_, workFile("taken.asp"), u"x", false));
  writes.push_back(WriteUtf8File(workFile("no/folder/x.asp"), u"x"));
  for (const OutputWrite& w : writes) EXPECT_FALSE(w);
  EXPECT_TRUE(WriteOutputFile(*session_, workFile("fine.asp"), u"x", false));
  std::vector<Notice> unwritten;
  for (const OutputWrite& w : writes) {
    for (const Notice& n : w.notices) {
      if (n.leavesRunIncomplete()) unwritten.push_back(n);
    }
  }
  EXPECT_EQ(unwritten,
            (std::vector<Notice>{
                Notice::unwritten(workFile("full.asp"), u"File too large"),
                Notice::unwritten(workFile("taken.asp"), u"Is a directory"),
                Notice::unwritten(workFile("no/folder/x.asp"), u"No such file or directory"),
            }));
  EXPECT_EQ(messages(writes).size(), 3u);
}

}  // namespace
}  // namespace vantorel
