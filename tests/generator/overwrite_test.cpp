/*
 * Checks BackupFile and BackupFolder, which decide whether an existing target may be written over
 * and copy it first to a ".bak" sibling. When asked to, they put the question through the engine's
 * question asker. A run's "overwrite all" answer is kept as "O" in overwriteAllAnswer and "skip
 * all" as "S", so later targets are decided without asking. The tests drive the prompt with
 * answers queued on the recording backend or read from a scripted answers file, and prompts()
 * counts the questions asked. The last test checks ShortenPath, which fits the prompt's path into
 * kPromptPathWidth.
 */
#include "generator/overwrite.hpp"
#include "foundation/engine_session.hpp"
#include "generator/run_end.hpp"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/installed.hpp"
#include "foundation/product.hpp"
#include "foundation/question.hpp"
#include "generator/overwrite_prompt.hpp"
#include "generator_test_support.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/ui/scripted_backend.hpp"
#include "support/test_files.hpp"

namespace vantorel::test {
namespace {

namespace fsys = std::filesystem;
using Kind = ui::RecordingBackend::Event::Kind;

class OverwriteTest : public GeneratorTest {
 protected:
  // Writes a target into the site folder and returns its path in the generator's string form.
  std::u16string file(std::string_view name, std::string_view content = "old") {
    test::writeFile(site_ / name, content);
    return u16(site_ / name);
  }
  std::size_t prompts() const { return ui_->events(Kind::Asked).size(); }
};

TEST_F(OverwriteTest, DecidesWithoutAsking) {
  struct Case {
    const char* what;
    bool exists, overwrite, ask, existsOnly;
    std::u16string all;
    bool expected;
  };
  // A new file is always written. An existing file needs the overwrite flag, and "S" skips it even
  // with the flag. "O" writes only where the flag is set. With existsOnly, the result only says
  // whether the target exists.
  const std::vector<Case> cases = {
      {"new file", false, false, false, false, u"", true},
      {"overwrite flag", true, true, false, false, u"", true},
      {"no overwrite flag", true, false, false, false, u"", false},
      {"ask without overwrite", true, false, true, false, u"", false},
      {"skip all", true, true, false, false, u"S", false},
      {"overwrite all, flag on", true, true, true, false, u"O", true},
      {"overwrite all, flag off", true, false, true, false, u"O", false},
      {"exists only", true, false, false, true, u"", true},
      {"exists only, missing", false, true, true, true, u"", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "f" + std::to_string(n++) + ".asp";
    // Each case gets its own file name, so earlier backups cannot affect later cases.
    const std::u16string path = c.exists ? file(name) : u16(site_ / name);
    run().overwriteAllAnswer = c.all;
    EXPECT_EQ(BackupFile(run(), path, c.overwrite, c.ask, c.existsOnly, true), c.expected);
    // Deciding without a prompt never changes the stored all-answer.
    EXPECT_EQ(u8(run().overwriteAllAnswer), u8(c.all));
    // A backup only ever comes with a write over an existing file.
    EXPECT_EQ(fsys::exists(site_ / (name + ".bak")), c.exists && c.expected && !c.existsOnly);
  }
  // Every case is settled without a question, including those with ask set, because the flag or a
  // stored answer already decides them.
  EXPECT_EQ(prompts(), 0u);
}

TEST_F(OverwriteTest, BacksUpFilesAndFolders) {
  const std::u16string index = file("index.asp", "first");
  test::writeFile(site_ / "index.asp.bak", "older");
  // An older .bak is replaced by the file's current contents ("first"), not kept.
  EXPECT_TRUE(BackupFile(run(), index, true, false, false, true));
  EXPECT_EQ(test::readFile(site_ / "index.asp.bak"), "first");

  test::writeFile(site_ / "img" / "a.gif", "a");
  test::writeFile(site_ / "img" / "sub" / "b.gif", "b");
  test::writeFile(site_ / "img.bak" / "stale.gif", "stale");
  // The folder backup replaces img.bak completely: stale files go and subfolders are copied. The
  // trailing slash on the source does not produce an "img/.bak" inside it.
  EXPECT_TRUE(BackupFolder(run(), u16(site_ / "img") + u"/", true, false, false, true));
  EXPECT_EQ(test::readFile(site_ / "img.bak" / "a.gif"), "a");
  EXPECT_EQ(test::readFile(site_ / "img.bak" / "sub" / "b.gif"), "b");
  EXPECT_FALSE(fsys::exists(site_ / "img.bak" / "stale.gif"));
  EXPECT_FALSE(fsys::exists(site_ / "img" / ".bak"));
  // A folder that does not exist yet may simply be written.
  EXPECT_TRUE(BackupFolder(run(), u16(site_ / "newdir"), false, false, false, true));
  // existsOnly on an existing folder returns true without needing the overwrite flag.
  EXPECT_TRUE(BackupFolder(run(), u16(site_ / "img"), false, false, true, true));
}

TEST_F(OverwriteTest, AFailedBackupKeepsTheTarget) {
  const std::u16string target = file("page.asp", "keep me");
  // A non-empty directory named page.asp.bak blocks the copy, so the backup fails.
  fsys::create_directories(site_ / "page.asp.bak" / "blocker");
  EXPECT_FALSE(BackupFile(run(), target, true, false, false, true));
  EXPECT_EQ(test::readFile(site_ / "page.asp"), "keep me");
  const auto asked = ui_->events(Kind::Asked);
  ASSERT_EQ(asked.size(), 1u);
  // The failure is shown once as an error question with an exclamation icon and the product title,
  // and its text starts with the target's path.
  EXPECT_EQ(
      u8(asked[0].question.text).rfind("Error in open \"" + u8(target) + "\", description:", 0),
      0u);
  EXPECT_EQ(asked[0].question.icon, ui::Icon::Exclamation);
  EXPECT_EQ(asked[0].question.title, productTitle());
}

// The kept target used to be lost with the message box of an unattended run.
TEST_F(OverwriteTest, AFailedBackupReportsTheTargetUnwritten) {
  const std::u16string page = file("page.asp", "keep me");
  fsys::create_directories(site_ / "page.asp.bak" / "blocker");
  const std::u16string img = u16(site_ / "img");
  test::writeFile(site_ / "img" / "a.gif", "a");
  // A named pipe cannot be copied, so the folder's backup fails half way.
  ASSERT_EQ(::mkfifo((site_ / "img" / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(BackupFile(run(), page, true, false, false, true));
  EXPECT_FALSE(BackupFolder(run(), img, true, false, false, true));
  const std::vector<Notice> unwritten = run().notices.incomplete();
  ASSERT_EQ(unwritten.size(), 2u);
  // Both failures are recorded as unwritten notices in call order. The file's reason joins "no
  // backup: " with the system's text for copying onto a directory.
  EXPECT_EQ(unwritten[0], Notice::unwritten(page, u"no backup: Is a directory"));
  EXPECT_EQ(unwritten[1].form, Notice::Form::Unwritten);
  EXPECT_EQ(unwritten[1].text, img);
  EXPECT_TRUE(unwritten[1].reason.starts_with(u"no backup: ")) << u8(unwritten[1].reason);
}

// The generator puts its question through the engine's asker, never to the box service itself:
// a host that installs another asker meets every question, and one with none takes the default.
TEST_F(OverwriteTest, PromptGoesThroughTheInstalledAsker) {
  struct Recording final : QuestionAsker {
    std::vector<ui::Question> asked;
    Expected<ui::Reply> ask(const ui::Question& question) override {
      asked.push_back(question);
      return ui::Reply{ui::Answer::YesToAll};
    }
  } recording;
  // install returns the asker it replaces, so the original can be put back at the end.
  QuestionAsker* const before = Installed<QuestionAsker>::install(&recording);
  EXPECT_TRUE(ShowOverwritePrompt(run()).ok());
  ASSERT_EQ(recording.asked.size(), 1u);
  EXPECT_EQ(recording.asked[0].kind, ui::QuestionKind::Overwrite);
  // YesToAll both stores "O" for the run and approves this one target.
  EXPECT_EQ(u8(run().overwriteAllAnswer), "O");
  EXPECT_TRUE(run().overwriteAnswer);

  // With no asker installed, the question takes its default: nothing is stored and the overwrite
  // answer is false.
  Installed<QuestionAsker>::install(nullptr);
  run().overwriteAllAnswer.clear();
  EXPECT_TRUE(ShowOverwritePrompt(run()).ok());
  EXPECT_EQ(u8(run().overwriteAllAnswer), "");
  EXPECT_FALSE(run().overwriteAnswer);
  Installed<QuestionAsker>::install(before);
  // The recording backend never sees a question, so every question went through the asker.
  EXPECT_EQ(prompts(), 0u);
}

TEST_F(OverwriteTest, PromptAnswersApplyAsTheUserChose) {
  struct Step {
    std::optional<ui::Answer> answer;  // queued for this step's prompt; nothing: no prompt
    bool overwrite;
    bool expected;
    std::u16string allAfter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Each case lists steps run in order against one fresh run. The stored all-answer after each
  // step shows what the next target inherits.
  const std::vector<Case> cases = {
      {"overwrite once", {{ui::Answer::Yes, true, true, u""}, {ui::Answer::No, true, false, u""}}},
      {"overwrite all",
       {{ui::Answer::YesToAll, true, true, u"O"},
        {std::nullopt, true, true, u"O"},
        // The control's own flag still counts.
        {std::nullopt, false, false, u"O"}}},
      {"skip all", {{ui::Answer::NoToAll, true, false, u"S"}, {std::nullopt, true, false, u"S"}}},
      // Closed without an answer: the default, skip.
      {"no answer", {{ui::Answer::None, true, false, u""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emplacing a new run drops the old one, so no answer from the previous case carries over.
    run_.emplace(*proj_);
    ui_->clearEvents();
    std::size_t expectedPrompts = 0;
    int n = 0;
    for (const Step& s : c.steps) {
      // None is never queued, so that prompt finds no answer and closes without one, which gives
      // the default, skip.
      if (s.answer && *s.answer != ui::Answer::None) ui_->queueAnswer(*s.answer);
      if (s.answer) ++expectedPrompts;
      const std::u16string path = file(std::string(c.what) + std::to_string(n++) + ".asp");
      EXPECT_EQ(BackupFile(run(), path, s.overwrite, true, false, false), s.expected);
      EXPECT_EQ(u8(run().overwriteAllAnswer), u8(s.allAfter));
    }
    EXPECT_EQ(prompts(), expectedPrompts);
  }
  // The next run asks again.
  run_.emplace(*proj_);
  ui_->clearEvents();
  // A new run asks again even though earlier runs stored "O" and "S". With no answer queued, the
  // target is skipped.
  EXPECT_FALSE(BackupFile(run(), file("again.asp"), true, true, false, false));
  ASSERT_EQ(prompts(), 1u);
  const ui::Question q = ui_->events(Kind::Asked)[0].question;
  EXPECT_EQ(q.kind, ui::QuestionKind::Overwrite);
  EXPECT_EQ(q.title, productTitle());
  // The question names the target through ShortenPath, and No is the default button.
  EXPECT_EQ(u8(q.text), "File " + u8(ShortenPath(u16(site_ / "again.asp"))) + " already exists!");
  EXPECT_EQ(q.defaultButton, ui::Answer::No);

  std::filesystem::create_directories(site_ / "css");
  ui_->queueAnswer(ui::Answer::Yes);
  // A folder gets the same prompt worded with "Folder", and Yes lets it be written.
  EXPECT_TRUE(BackupFolder(run(), u16(site_ / "css"), true, true, false, false));
  EXPECT_EQ(u8(ui_->events(Kind::Asked)[1].question.text),
            "Folder " + u8(ShortenPath(u16(site_ / "css"))) + " already exists!");
}

TEST_F(OverwriteTest, CancelEndsTheRun) {
  ui_->queueAnswer(ui::Answer::Cancel);
  const std::u16string path = file("c.asp");
  try {
    // Cancel raises GenerationStopped marked as cancelled, with number -1, before any backup is
    // made.
    BackupFile(run(), path, true, true, false, true);
    ADD_FAILURE() << "no raise";
  } catch (const GenerationStopped& e) {
    EXPECT_TRUE(e.cancelled());
    EXPECT_EQ(e.number(), -1);
    EXPECT_EQ(u8(e.description()), "Generation cancelled by user!");
  }
  EXPECT_FALSE(fsys::exists(site_ / "c.asp.bak"));
  // The cancel answer stays for the run: every later existing target ends it too.
  EXPECT_THROW(BackupFile(run(), file("d.asp"), true, false, false, false), AutomationError);
}

TEST_F(OverwriteTest, ScriptedAnswersDrivePrompt) {
  const fsys::path answers = dir_.path() / "answers.txt";
  // The "#" line is skipped. "Yes" approves s1, and "no to all" skips s2, stores "S", and so
  // decides s3 without a third answer.
  test::writeFile(answers, "# overwrite the first, then skip the rest\nYes\nno to all\n");
  ui::setBackendForTesting(std::make_shared<ui::ScriptedBackend>(u16(answers), false));
  EXPECT_TRUE(BackupFile(run(), file("s1.asp"), true, true, false, false));
  EXPECT_FALSE(BackupFile(run(), file("s2.asp"), true, true, false, false));
  EXPECT_FALSE(BackupFile(run(), file("s3.asp"), true, true, false, false));
  EXPECT_EQ(u8(run().overwriteAllAnswer), "S");

  // An answer the prompt does not offer stops an unattended run instead of guessing.
  run_.emplace(*proj_);
  test::writeFile(answers, "Keep\n");
  ui::setBackendForTesting(std::make_shared<ui::ScriptedBackend>(u16(answers), false));
  const std::u16string path = file("s4.asp", "untouched");
  EXPECT_NE(u8(stopMessage([&] {
              BackupFile(run(), path, true, true, false, true);
            })).find("Generation aborted."),
            std::string::npos);
  // The run stops before backing up or writing, so the target keeps its old content.
  EXPECT_FALSE(fsys::exists(site_ / "s4.asp.bak"));
  EXPECT_EQ(test::readFile(site_ / "s4.asp"), "untouched");
}

// Answers the prompt cannot take end the run with the message the answers give; the target is
// left as it was.
TEST_F(OverwriteTest, AnswersThePromptCannotTakeEndTheRun) {
  struct Case {
    const char* what;
    std::optional<std::string> answers;  // nothing: the answers file is missing
    // Only the start of the message is fixed; the rest quotes the question, so comparison is by
    // prefix plus the closing " Generation aborted.".
    std::string message;                 // after the file's path
  };
  const std::vector<Case> cases = {
      {"an answer the prompt does not offer", "Keep\n",
       ":1: \"Keep\" does not answer \"" + u8(productTitle()) + ": File "},
      {"an answers file that cannot be read", std::nullopt,
       "\" named by VANTOREL_ANSWERS cannot be read: No such file or directory Generation "
       "aborted."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run_.emplace(*proj_);
    // Each case uses its own answers file name, so a file written by one case cannot answer the
    // missing-file case.
    const fsys::path answers = dir_.path() / ("answers" + std::to_string(n) + ".txt");
    if (c.answers) test::writeFile(answers, *c.answers);
    ui::setBackendForTesting(std::make_shared<ui::ScriptedBackend>(u16(answers), false));
    const std::string name = "p" + std::to_string(n++) + ".asp";
    const std::u16string path = file(name, "untouched");
    const std::string message =
        u8(stopMessage([&] { BackupFile(run(), path, true, true, false, true); }));
    // A bad answer is reported with the answers file's path and a line number (":1:"). An
    // unreadable file is reported in the wording that names the VANTOREL_ANSWERS variable.
    const std::string head =
        u8(productTitle()) + ": " +
        (c.answers ? u8(u16(answers)) : "The answers file \"" + answers.string());
    EXPECT_EQ(message.substr(0, head.size() + c.message.size()), head + c.message) << message;
    EXPECT_TRUE(message.ends_with(" Generation aborted.")) << message;
    EXPECT_FALSE(fsys::exists(site_ / (name + ".bak")));
    EXPECT_EQ(test::readFile(site_ / name), "untouched");
  }
}

// A failed backup keeps its target whether or not its message can be shown: an answers file that
// cannot be read fails the message box, and the run goes on.
TEST_F(OverwriteTest, AFailedBackupWhoseMessageCannotBeShownKeepsTheTarget) {
  // The answers file does not exist, so showing the backup's error fails. Even so, BackupFile
  // returns false and the run is not stopped.
  ui::setBackendForTesting(
      std::make_shared<ui::ScriptedBackend>(u16(dir_.path() / "missing.txt"), false));
  const std::u16string page = file("page.asp", "keep me");
  fsys::create_directories(site_ / "page.asp.bak" / "blocker");
  EXPECT_FALSE(BackupFile(run(), page, true, false, false, true));
  EXPECT_EQ(test::readFile(site_ / "page.asp"), "keep me");
  // The unwritten notice is recorded even though no message could be shown.
  EXPECT_EQ(run().notices.incomplete(),
            std::vector<Notice>{Notice::unwritten(page, u"no backup: Is a directory")});
}

TEST(ShortenPathTest, KeepsTheHeadAndTheTail) {
  struct Case {
    std::u16string path, expected;
  };
  // A 55-character path is within kPromptPathWidth, so it comes back unchanged.
  const std::u16string fits(55, u'a');
  // The folders after the first element are replaced by "..." and as many trailing elements are
  // kept as fit. The 63-character Windows case becomes 41 characters, and the 60-character
  // "/home/..." case becomes 28 characters.
  const std::vector<Case> cases = {
      {u"C:\\site\\index.asp", u"C:\\site\\index.asp"},
      {fits, fits},
      {u"C:\\" + std::u16string(25, u'x') + u"\\" + std::u16string(25, u'y') + u"\\page.asp",
       u"C:\\...\\" + std::u16string(25, u'y') + u"\\page.asp"},
      {u"/home/" + std::u16string(30, u'u') + u"/site/css/" + std::u16string(10, u'n') + u".css",
       u"/.../site/css/" + std::u16string(10, u'n') + u".css"},
      // A tail that cannot fit leaves the first element alone.
      {u"C:\\" + std::u16string(60, u'z'), u"C:\\..."},
      {u"D:\\a\\" + std::u16string(52, u'w'), u"D:\\..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.path));
    const std::u16string shown = ShortenPath(c.path);
    EXPECT_EQ(u8(shown), u8(c.expected));
    // Whatever the input, the result never exceeds the prompt's width.
    EXPECT_LE(shown.size(), kPromptPathWidth);
  }
}

}  // namespace
}  // namespace vantorel::test
