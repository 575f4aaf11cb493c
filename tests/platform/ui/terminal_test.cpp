/*
 * Tests the terminal back-end by running it over pipes. parseTypedAnswer maps one typed line to a
 * reply, or to nothing when the question must be asked again. TerminalBackend::ask prints the
 * question, asks again after an unusable line and takes the default at end of input. SIGINT, once
 * installInterruptHandler is in place, turns into Cancel or, where no Cancel is offered, into an
 * AutomationError. progressLine and TerminalProgress draw progress within a width. Interrupt tests
 * clear the flag before and after and restore SIGINT's default handling so that no state carries
 * into later tests.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/vb_errors.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"
#include "platform/ui/terminal_backend.hpp"
#include "platform/ui/terminal_progress.hpp"

namespace vantorel::ui {
namespace {

// A pipe standing in for the terminal.
struct Pipe {
  // fd[0] is the read end and fd[1] the write end.
  int fd[2];
  Pipe() {
    EXPECT_EQ(pipe(fd), 0);
    // A non-blocking read end lets drain stop when the pipe is empty; tests that read input
    // through the back-end switch it back to blocking.
    fcntl(fd[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close(fd[0]);
    // closeWriter may already have closed the write end; -1 marks that case so it is not closed
    // twice.
    if (fd[1] >= 0) close(fd[1]);
  }
  void write(std::string_view s) { writeAll(fd[1], s); }
  void closeWriter() {
    close(fd[1]);
    fd[1] = -1;
  }
  // Reads until read returns 0 (end of input) or -1 (empty non-blocking pipe), collecting
  // everything written so far.
  std::string drain() {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
};

// A local overwrite question whose default is No; its five buttons are numbered 1 to 5 when typed.
Question overwriteQuestion() {
  Question q;
  q.kind = QuestionKind::Overwrite;
  q.text = u"Overwrite a.asp?";
  q.buttons = {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll, Answer::Cancel};
  q.defaultButton = Answer::No;
  return q;
}

// Typed-answer rules as the table expects them. An empty line gives the default. Text is trimmed
// and compared without regard to case. A unique prefix is enough, while "y" matches both Yes and
// Yes to all and is refused. A number chooses a button when nothing is listed and an item, counted
// from 1, when items are listed. Cancel keeps the default item. An OK-only box accepts anything.
// Only a typable pick takes free text, which is trimmed and paired with item 0.
TEST(TerminalTest, TypedAnswers) {
  Question ow = overwriteQuestion();
  Question pick;
  pick.kind = QuestionKind::PickOne;
  pick.buttons = {Answer::OK, Answer::Cancel};
  pick.items = {u"a", u"b", u"c"};
  pick.defaultItem = 2;
  Question ok;
  ok.buttons = {Answer::OK};
  Question typable = pick;
  typable.typable = true;
  Question none = typable;
  none.items.clear();

  struct Case {
    const Question* q;
    std::u16string typed;
    std::optional<Reply> expected;
  } cases[] = {
      {&ow, u"", Reply{Answer::No}},
      {&ow, u"  2 ", Reply{Answer::YesToAll}},
      {&ow, u"yes to all", Reply{Answer::YesToAll}},
      {&ow, u"YES", Reply{Answer::Yes}},
      {&ow, u"c", Reply{Answer::Cancel}},
      {&ow, u"no t", Reply{Answer::NoToAll}},
      {&ow, u"y", std::nullopt},  // Yes and Yes to all
      {&ow, u"6", std::nullopt},
      {&ow, u"Retry", std::nullopt},
      {&pick, u"1", Reply{Answer::OK, 0}},
      {&pick, u"", Reply{Answer::OK, 2}},
      {&pick, u"cancel", Reply{Answer::Cancel, 2}},
      {&pick, u"4", std::nullopt},
      {&ok, u"whatever", Reply{Answer::OK}},
      {&pick, u"HR", std::nullopt},
      {&typable, u" HR ", Reply{Answer::OK, 0, u"HR"}},
      {&typable, u"2", Reply{Answer::OK, 1}},
      {&typable, u"cancel", Reply{Answer::Cancel, 2}},
      {&none, u"SALES", Reply{Answer::OK, 0, u"SALES"}},
      {&none, u"", std::nullopt},  // nothing listed, nothing typed: asked again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseTypedAnswer(*c.q, c.typed), c.expected)
        << std::string(c.typed.begin(), c.typed.end());
  }
}

TEST(TerminalTest, PromptReasksThenAnswersAndEndOfInputTakesDefault) {
  Pipe in, out;
  TerminalBackend term(in.fd[0], out.fd[1]);
  // Input is made blocking so that ask waits for a line instead of finding the pipe empty.
  fcntl(in.fd[0], F_SETFL, 0);
  // "maybe" fits no button, so the prompt is shown again with "Please choose". "4" then picks the
  // fourth button, NoToAll, and the CR before LF is ignored.
  in.write("maybe\r\n4\n");
  EXPECT_EQ(term.ask(overwriteQuestion())->button, Answer::NoToAll);
  std::string shown = out.drain();
  EXPECT_NE(shown.find("Overwrite a.asp?"), std::string::npos);
  EXPECT_NE(shown.find("2) Yes to all"), std::string::npos);
  EXPECT_NE(shown.find("Please choose"), std::string::npos);

  // With the writer closed, ask reads end of input and takes the default, No.
  in.closeWriter();
  EXPECT_EQ(term.ask(overwriteQuestion())->button, Answer::No);
}

TEST(TerminalTest, CtrlCAtAPromptCancels) {
  clearInterrupt();
  installInterruptHandler();
  Pipe in, out;
  fcntl(in.fd[0], F_SETFL, 0);
  TerminalBackend term(in.fd[0], out.fd[1]);
  pthread_t self = pthread_self();
  // After 50 ms the helper sends SIGINT to the test thread while it is waiting inside ask for
  // input that never comes.
  std::thread presser([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(self, SIGINT);
  });
  // The overwrite question offers Cancel, so the interrupt becomes that answer.
  EXPECT_EQ(term.ask(overwriteQuestion())->button, Answer::Cancel);
  presser.join();
  clearInterrupt();
  // Clears the flag and restores the default SIGINT action so that later tests start without the
  // handler.
  signal(SIGINT, SIG_DFL);
}

// Without a Cancel to press, Ctrl-C ends the run: the default would go on as if nothing happened.
TEST(TerminalTest, CtrlCAtAQuestionWithoutCancelEndsTheRun) {
  clearInterrupt();
  installInterruptHandler();
  Pipe in, out;
  fcntl(in.fd[0], F_SETFL, 0);
  TerminalBackend term(in.fd[0], out.fd[1]);
  Question q;
  q.kind = QuestionKind::Message;
  q.text = u"Continue without the language file?";
  q.buttons = {Answer::Yes, Answer::No};
  q.defaultButton = Answer::Yes;
  pthread_t self = pthread_self();
  std::thread presser([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(self, SIGINT);
  });
  try {
    // Yes/No offers no Cancel, so ask must raise kUserInterrupt; reaching the next line means it
    // returned the default.
    term.ask(q).value();
    ADD_FAILURE() << "the default was taken";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), vberr::kUserInterrupt);
    EXPECT_EQ(e.description(), u"Interrupted (Ctrl-C) at the question; nothing more was done.");
  }
  presser.join();
  clearInterrupt();
  signal(SIGINT, SIG_DFL);
}

// Layouts as expected. Standard is "caption: status [bar] n%" with a 20-cell bar, so 50% fills 10
// cells. Compact is "caption n%". A tab in the status becomes a space, and Cancellable adds a
// hint. At width 40 the long caption is cut with "...", and at width 20 the bar is dropped.
TEST(TerminalTest, ProgressLineFitsTheWidth) {
  struct Case {
    std::u16string caption, status;
    ProgressLook look;
    int percent, width;
    std::string expected;
  } cases[] = {
      {u"Gen", u"a.asp", ProgressLook::Standard, 50, 80, "Gen: a.asp [##########----------] 50%"},
      {u"Gen", u"", ProgressLook::Compact, 7, 80, "Gen 7%"},
      {u"Gen", u"x\ty", ProgressLook::Cancellable, 100, 80,
       "Gen: x y [####################] 100%  (Ctrl-C cancels)"},
      {u"Generating the application", u"", ProgressLook::Standard, 0, 40,
       "Generating... [--------------------] 0%"},
      {u"Generating", u"", ProgressLook::Standard, 0, 20, "Generating 0%"},
  };
  for (const Case& c : cases) {
    std::string line = progressLine(c.caption, c.status, c.look, c.percent, c.width);
    EXPECT_EQ(line, c.expected);
    // Every line must be strictly shorter than the width it was given.
    EXPECT_LT(line.size(), static_cast<std::size_t>(c.width));
  }
}

// The display moves with the work however short its phase: each new percentage is drawn at
// once, a repeated one is not, and status lines are drawn at most ten times a second.
TEST(TerminalTest, EveryPercentageIsDrawnAndStatusLinesTenTimesASecond) {
  Pipe out;
  TerminalProgress p(out.fd[1]);
  p.opened(1, u"Work", ProgressLook::Compact);
  // Each percentage is set twice; the 101 distinct values give 101 redraws, each starting with
  // '\r', and the repeats draw nothing.
  for (int i = 0; i <= 100; ++i) {
    p.percent(1, i);
    p.percent(1, i);
  }
  const std::string drawn = out.drain();
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\r'), 101);
  for (const int percent : {0, 1, 37, 99, 100}) {
    // Every drawn line ends with the ESC [K erase-to-end-of-line sequence.
    EXPECT_NE(drawn.find("Work " + std::to_string(percent) + "%\x1b[K"), std::string::npos)
        << percent;
  }
  // Beneath another display a percentage waits for its turn on screen.
  p.opened(2, u"Inner", ProgressLook::Compact);
  // Discards the inner display's own drawing so that only what follows is checked.
  static_cast<void>(out.drain());
  p.percent(1, 50);
  EXPECT_EQ(out.drain().find("Work"), std::string::npos);
  // Closing the inner display brings the outer one back on screen, drawn with the 50% it was given
  // meanwhile.
  p.closed(2);
  EXPECT_NE(out.drain().find("Work 50%"), std::string::npos);

  for (int i = 0; i < 50; ++i) p.status(1, u"step " + fromUtf8(std::to_string(i)));
  const std::string statuses = out.drain();
  // Fifty quick status changes draw at most one line, because status lines are limited to ten a
  // second.
  EXPECT_LE(std::count(statuses.begin(), statuses.end(), '\r'), 1);
  // After 120 ms, more than the 100 ms gap, idle() draws the latest status, step 49, together with
  // the current 50%.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  p.idle();
  EXPECT_NE(out.drain().find("Work: step 49 50%"), std::string::npos);
  p.closed(1);
  // Closing the last display erases its line and writes nothing more.
  EXPECT_EQ(out.drain(), "\r\x1b[K");
}

}  // namespace
}  // namespace vantorel::ui
