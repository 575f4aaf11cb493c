/*
 * Tests the ui service functions against a RecordingBackend that logs every event and hands out
 * queued answers. SetUp installs a fresh recorder and clears the interrupt flag, and TearDown
 * undoes both. The tests cover default and filtered answers for message boxes, engine questions
 * and picks, and messages said in unattended runs, which takeNotices counts. They also cover
 * progress handles, the end of progress displays, SIGINT and SIGTERM cancellation including a
 * second signal ending the process, use from several threads, and the decoding of MsgBox style
 * numbers.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/ui/interrupt.hpp"
#include "platform/ui/questions.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"

namespace vantorel::ui {
namespace {

using Kind = RecordingBackend::Event::Kind;

class UiServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearInterrupt();
    setBackendForTesting(rec);
  }
  void TearDown() override {
    setBackendForTesting(nullptr);
    clearInterrupt();
  }
  // Shared with the service through setBackendForTesting; each test gets a new recorder, so events
  // and queues start empty.
  std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
};

// A default position past the last button falls back to the first button. A queued answer the box
// does not offer is replaced by the default, so OKCancel at position 1 gives Cancel instead of
// Yes.
TEST_F(UiServiceTest, MessageBoxDefaultsAndQueuedAnswers) {
  struct Case {
    Buttons buttons;
    int defaultPos;
    std::optional<Answer> queued;
    Answer expected;
  } cases[] = {
      {Buttons::OK, 0, {}, Answer::OK},
      {Buttons::YesNo, 1, {}, Answer::No},
      {Buttons::YesNoCancel, 2, {}, Answer::Cancel},
      {Buttons::YesNoCancel, 7, {}, Answer::Yes},  // past the last button: the first
      {Buttons::AbortRetryIgnore, 0, Answer::Ignore, Answer::Ignore},
      {Buttons::RetryCancel, 0, Answer::Cancel, Answer::Cancel},
      // An answer the box does not offer cannot reach the caller.
      {Buttons::OKCancel, 1, Answer::Yes, Answer::Cancel},
  };
  for (const Case& c : cases) {
    // Events are cleared per case so that exactly one Asked event belongs to this box.
    rec->clearEvents();
    if (c.queued) rec->queueAnswer(*c.queued);
    EXPECT_EQ(messageBox(u"Text", u"Title", c.buttons, Icon::Question, c.defaultPos), c.expected)
        << static_cast<int>(c.buttons) << " " << c.defaultPos;
    auto asked = rec->events(Kind::Asked);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].question.title, u"Title");
    EXPECT_EQ(asked[0].question.text, u"Text");
    EXPECT_EQ(asked[0].question.icon, Icon::Question);
    EXPECT_EQ(asked[0].question.buttons, buttonsOf(c.buttons));
  }
  // Yes and No carry the numbers 6 and 7, the values VBScript's MsgBox returns for them.
  EXPECT_EQ(static_cast<int>(Answer::Yes), 6);
  EXPECT_EQ(static_cast<int>(Answer::No), 7);
}

TEST_F(UiServiceTest, EngineQuestions) {
  // Without a queued answer, each question takes its default: No for overwrite and Keep for
  // keep-or-update and keep-or-overwrite.
  EXPECT_EQ(ask(overwriteQuestion(u"Overwrite a.asp?", u"Files")).button, Answer::No);
  rec->queueAnswer(Answer::YesToAll);
  EXPECT_EQ(ask(overwriteQuestion(u"Overwrite b.asp?", u"Files")).button, Answer::YesToAll);
  EXPECT_EQ(askKeepOrUpdate(u"Keep?", u"Files"), Answer::Keep);
  rec->queueAnswer(Answer::Update);
  EXPECT_EQ(askKeepOrUpdate(u"Keep?", u"Files"), Answer::Update);
  EXPECT_EQ(ask(keepOrOverwriteQuestion(u"Keep?", u"Files")).button, Answer::Keep);
  rec->queueAnswer(Answer::Overwrite);
  EXPECT_EQ(ask(keepOrOverwriteQuestion(u"Keep?", u"Files")).button, Answer::Overwrite);
  EXPECT_EQ(rec->events(Kind::Asked).back().question.buttons,
            (std::vector<Answer>{Answer::Keep, Answer::Overwrite, Answer::Cancel}));
  EXPECT_EQ(parseAnswerName(u"overwrite"), std::optional<Answer>(Answer::Overwrite));

  std::vector<std::u16string> items{u"one", u"two", u"three"};
  EXPECT_EQ(pickedItem(ask(pickQuestion(u"Pick", u"", items, 1))), std::optional<std::size_t>(1));
  rec->queuePick(2);
  EXPECT_EQ(pickedItem(ask(pickQuestion(u"Pick", u"", items, 1))), std::optional<std::size_t>(2));
  rec->queueAnswer(Answer::Cancel);
  // Cancel on a pick gives no item, even though the question had a default item.
  EXPECT_EQ(pickedItem(ask(pickQuestion(u"Pick", u"", items, 1))), std::nullopt);
  // Item 9 is past the three items, so the default item 1 is used.
  rec->queuePick(9);  // out of range: the default item
  EXPECT_EQ(pickedItem(ask(pickQuestion(u"Pick", u"", items, 1))), std::optional<std::size_t>(1));
}

// An unattended run used to drop OK-only message boxes without a trace.
TEST_F(UiServiceTest, UnattendedRunsSayEveryMessageAndCountIt) {
  // Discards counts left by earlier tests so that the total below covers only this test.
  takeNotices();
  rec->setUnattended(true);
  struct Case {
    std::u16string title;
    Buttons buttons;
    std::u16string said;
  } cases[] = {
      {u"", Buttons::OK, u"Error in open \"a.asp\", description:Is a directory"},
      {u"Vantorel", Buttons::OK, u"Vantorel: Error in open \"a.asp\", description:Is a directory"},
      {u"Vantorel", Buttons::YesNo,
       u"Vantorel: Error in open \"a.asp\", description:Is a directory [answered Yes]"},
  };
  for (const Case& c : cases) {
    rec->clearEvents();
    messageBox(u"Error in open \"a.asp\", description:Is a directory", c.title, c.buttons);
    auto said = rec->events(Kind::Said);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, c.said);
  }
  EXPECT_EQ(ask(keepOrUpdateQuestion(u"Archive changed.", u"T")).button, Answer::Keep);
  EXPECT_EQ(rec->events(Kind::Said).back().text, u"T: Archive changed. [answered Keep]");
  warn(u"Two controls share the id \"x\"");
  // Three boxes, one keep-or-update question and one warning make 5; taking the notices resets the
  // count, so the next call sees 0.
  EXPECT_EQ(takeNotices().said, 5u);
  EXPECT_EQ(takeNotices().said, 0u);

  // With someone at the terminal the box is the message; only warnings are said.
  rec->setUnattended(false);
  rec->clearEvents();
  messageBox(u"Shown", u"", Buttons::OK);
  warn(u"Said");
  // Only the warning is said; the OK box at the terminal is not.
  ASSERT_EQ(rec->events(Kind::Said).size(), 1u);
  EXPECT_EQ(takeNotices().said, 1u);
}

// The back-end chosen without a terminal and without answers writes to standard error.
TEST(UiUnattendedTest, SilentBackendWritesToStandardError) {
  // A default BackendEnvironment has no terminal and no answers file, which selects the back-end
  // that writes to standard error.
  setBackendForTesting(makeBackend(BackendEnvironment{}));
  takeNotices();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(messageBox(u"Disk full", u"Vantorel"), Answer::OK);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // This test has no fixture, so it removes the back-end itself before checking.
  setBackendForTesting(nullptr);
  EXPECT_EQ(err, "Vantorel: Disk full\n");
  EXPECT_EQ(takeNotices().said, 1u);
}

// Percentages are clamped to 0..100, so 150 and -3 are recorded as 100 and 0. The second close,
// the status after close and handle 0 add no events, which leaves exactly five. A closed handle no
// longer reports its cancellation.
TEST_F(UiServiceTest, ProgressCallsAreRecordedAndClosedHandlesIgnored) {
  int h = openProgress(u"Caption", ProgressLook::Cancellable);
  ASSERT_GT(h, 0);
  setProgressStatus(h, u"Step");
  setProgressPercent(h, 150);
  setProgressPercent(h, -3);
  EXPECT_FALSE(isProgressCancelled(h));
  rec->cancel(h);
  EXPECT_TRUE(isProgressCancelled(h));
  closeProgress(h);
  closeProgress(h);
  setProgressStatus(h, u"after close");
  setProgressPercent(0, 10);
  EXPECT_FALSE(isProgressCancelled(h));

  auto ev = rec->events();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].kind, Kind::Opened);
  EXPECT_EQ(ev[0].text, u"Caption");
  EXPECT_EQ(ev[0].look, ProgressLook::Cancellable);
  EXPECT_EQ(ev[1].text, u"Step");
  EXPECT_EQ(ev[2].percent, 100);
  EXPECT_EQ(ev[3].percent, 0);
  EXPECT_EQ(ev[4].kind, Kind::Closed);

  int h2 = openProgress(u"Next");
  // A new display gets a different handle from the closed one.
  EXPECT_NE(h2, h);
  closeProgress(h2);
}

// Once a host's output is complete, the displays still open close and no new one shows, while
// questions are still put.
TEST_F(UiServiceTest, EndedDisplaysCloseAndNoneOpens) {
  // After endProgressDisplays, the open display is closed and later opens return 0. Calls on
  // handle 0 are dropped, while messageBox still asks and takes the default Yes.
  const int open = openProgress(u"Work");
  ASSERT_GT(open, 0);
  endProgressDisplays();
  ASSERT_EQ(rec->events(Kind::Closed).size(), 1u);
  EXPECT_EQ(rec->events(Kind::Closed)[0].handle, open);
  const int later = openProgress(u"Unloading");
  EXPECT_EQ(later, 0);
  setProgressPercent(later, 50);
  closeProgress(later);
  EXPECT_EQ(rec->events(Kind::Opened).size(), 1u);
  EXPECT_EQ(rec->events(Kind::Percent).size(), 0u);
  EXPECT_EQ(messageBox(u"Still asked", u"", Buttons::YesNo), Answer::Yes);
}

TEST_F(UiServiceTest, CtrlCCancelsEveryDisplay) {
  ProgressDisplay d(u"Work");
  EXPECT_FALSE(d.isCancelled());
  installInterruptHandler();
  // With the handler installed, SIGINT sets the interrupt flag. Every display then reports
  // cancelled, even handle 0, until clearInterrupt.
  raise(SIGINT);
  EXPECT_TRUE(interruptRequested());
  EXPECT_TRUE(d.isCancelled());
  EXPECT_TRUE(isProgressCancelled(0));
  clearInterrupt();
  EXPECT_FALSE(d.isCancelled());
  // Both signals are reset because the handler takes SIGTERM as well, as the next test shows.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

// A service manager's or kill's SIGTERM ends a run as cleanly as Ctrl-C does (it used to end the
// program at once, leaving temporaries behind); the host tells the two apart by the signal.
TEST_F(UiServiceTest, SigtermCancelsAsCtrlCDoes) {
  // Both signals cancel a display, and interruptSignal reports which one arrived.
  for (const int sig : {SIGTERM, SIGINT}) {
    ProgressDisplay d(u"Work");
    installInterruptHandler();
    raise(sig);
    EXPECT_TRUE(d.isCancelled()) << sig;
    EXPECT_EQ(interruptSignal(), sig);
    clearInterrupt();
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
  }
}

TEST(UiInterruptDeathTest, SecondSigtermEndsTheProgram) {
  // The threadsafe style runs the child in a freshly started process, not a plain fork of this
  // one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        installInterruptHandler();
        raise(SIGTERM);
        raise(SIGTERM);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(UiInterruptDeathTest, SecondCtrlCEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        installInterruptHandler();
        raise(SIGINT);
        raise(SIGINT);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

// Four threads each open and destroy 200 displays, so 800 Opened and 800 Closed events are
// expected, all with distinct positive handles. The Closed events come only from ProgressDisplay's
// destruction.
TEST_F(UiServiceTest, SafeFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        ProgressDisplay d(u"T");
        d.percent(i % 101);
        d.status(u"s");
        yieldToHost();
      }
    });
  }
  for (auto& t : threads) t.join();
  auto opened = rec->events(Kind::Opened);
  EXPECT_EQ(opened.size(), 800u);
  EXPECT_EQ(rec->events(Kind::Closed).size(), 800u);
  std::set<int> handles;
  for (const auto& e : opened) handles.insert(e.handle);
  EXPECT_EQ(handles.size(), 800u);
  EXPECT_GT(*handles.begin(), 0);
}

// The cases read the style as a sum: 0, 2, 3 and 4 pick the buttons, 16, 32 and 48 pick the icon,
// and 256 and 512 make the second or third button the default. A button value of 9 and an icon
// value of 80 match nothing and give OK and no icon.
TEST(UiMessageBoxStyle, DecodesMsgBoxNumbers) {
  struct Case {
    int style;
    Buttons buttons;
    Icon icon;
    int def;
  } cases[] = {
      {0, Buttons::OK, Icon::None, 0},
      {4 + 32 + 256, Buttons::YesNo, Icon::Question, 1},
      {3 + 48 + 512, Buttons::YesNoCancel, Icon::Exclamation, 2},
      {2 + 16, Buttons::AbortRetryIgnore, Icon::Critical, 0},
      {9 + 80, Buttons::OK, Icon::None, 0},  // unknown buttons and icon
  };
  for (const Case& c : cases) {
    MessageBoxStyle s = decodeMessageBoxStyle(c.style);
    EXPECT_EQ(s.buttons, c.buttons) << c.style;
    EXPECT_EQ(s.icon, c.icon) << c.style;
    EXPECT_EQ(s.defaultButton, c.def) << c.style;
  }
}

}  // namespace
}  // namespace vantorel::ui
