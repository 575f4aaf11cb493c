/*
 * Tests the answer-script reader and the back-end that replies to questions from it when a run is
 * unattended. AnswerScript::parse turns text into an ordered list of replies and reports bad lines
 * as errors that name the file and line. answer() hands each question the next fitting reply: a
 * line with a "=>" prefix waits for the question it names, and an exhausted script gives no reply.
 * The fixture installs a back-end built from a BackendEnvironment and removes it afterwards, so
 * that later tests start clean. With that back-end, an empty or used-up script means each question
 * takes its default.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "platform/automation/automation_error.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/answer_script.hpp"
#include "platform/ui/backend.hpp"
#include "platform/ui/questions.hpp"
#include "platform/ui/ui.hpp"
#include "support/temp_home.hpp"

namespace vantorel::ui {
namespace {

// Builds a message box from a Buttons set; def is a position in buttonsOf(b) and is not checked,
// so it must be below the button count. For example, RetryCancel with def 1 makes Cancel the
// default.
Question box(std::u16string title, std::u16string text, Buttons b, int def = 0) {
  Question q;
  q.title = std::move(title);
  q.text = std::move(text);
  q.buttons = buttonsOf(b);
  q.defaultButton = q.buttons[static_cast<std::size_t>(def)];
  return q;
}

// An overwrite question offering all five overwrite buttons, with No as the default.
Question overwrite(std::u16string text) {
  Question q;
  q.kind = QuestionKind::Overwrite;
  q.title = u"Overwrite";
  q.text = std::move(text);
  q.buttons = {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll, Answer::Cancel};
  q.defaultButton = Answer::No;
  return q;
}

// A pick-one question with n identical items, default item def, and OK/Cancel buttons.
Question pick(std::size_t n, std::size_t def) {
  Question q;
  q.kind = QuestionKind::PickOne;
  q.title = u"Pick";
  q.text = u"Which one?";
  q.buttons = {Answer::OK, Answer::Cancel};
  for (std::size_t i = 0; i < n; ++i) q.items.push_back(u"item");
  q.defaultItem = def;
  return q;
}

// One script, a run of questions, the replies expected in order.
TEST(AnswerScriptTest, AnswersInOrderWithPrefixesAndDefaults) {
  // The byte-order mark, the comment, the blank line, CRLF endings and the spaces around "no" are
  // all skipped or trimmed. That leaves the answers Yes, the overwrite-prefixed line, no, 2 and
  // Default; dereferencing the result assumes the parse succeeded.
  AnswerScript s = *AnswerScript::parse(
      "\xEF\xBB\xBF# unattended run\r\n"
      "Yes\r\n"
      "\n"
      "overwrite => yes to all\n"
      "  no  \n"
      "2\n"
      "Default\n",
      u"answers.txt");
  // Five answers are counted, and the prefixed line is one of them even though it waits for its
  // question.
  EXPECT_EQ(s.remaining(), 5u);
  struct Step {
    Question q;
    std::optional<Reply> expected;
  } steps[] = {
      {box(u"Save", u"Save changes?", Buttons::YesNoCancel), Reply{Answer::Yes}},
      // The prefixed line waits for its question; the next plain line answers this one.
      {box(u"Delete", u"Delete it?", Buttons::YesNo), Reply{Answer::No}},
      {overwrite(u"a.asp exists"), Reply{Answer::YesToAll}},
      {pick(3, 0), Reply{Answer::OK, 1}},
      {box(u"Retry", u"Failed", Buttons::RetryCancel, 1), Reply{Answer::Cancel}},
      {box(u"More", u"Again?", Buttons::YesNo, 1), std::nullopt},
  };
  // The trace runs as follows: Save gets Yes; Delete skips the waiting prefixed line and gets no;
  // the overwrite question takes it as YesToAll; "2" picks item index 1; "Default" gives
  // RetryCancel's position 1, Cancel. The last box finds nothing left. Titles are narrowed to char
  // only for the failure message.
  for (const Step& st : steps) {
    EXPECT_EQ(s.answer(st.q).value(), st.expected)
        << std::string(st.q.title.begin(), st.q.title.end());
  }
  // Nothing is left, so the prefixed line was used by its question and not skipped over.
  EXPECT_EQ(s.remaining(), 0u);
}

TEST(AnswerScriptTest, MalformedLinesAndMisfitsAreClearErrors) {
  struct Case {
    const char* script;
    const char* mentions;
  } bad[] = {
      {"Yes\nMaybe\n", "a.txt:2: "}, {"=> Yes\n", "nothing before"}, {"Title =>\n", "no answer"},
      {"0\n", "numbered from 1"},    {"12345678901\n", "too large"},
  };
  for (const Case& c : bad) {
    const Expected<AnswerScript> parsed = AnswerScript::parse(c.script, u"a.txt");
    ASSERT_FALSE(parsed.ok()) << c.script;
    const std::string text = toUtf8(parsed.failure().text);
    EXPECT_TRUE(text.starts_with("a.txt:")) << text;
    EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
    EXPECT_EQ(parsed.failure().number, vberr::kInvalidProcedureCall);
  }
  // These scripts parse, but the answer does not fit the question: Retry is not offered, 4 is past
  // three items, and a number given to a box without items is refused.
  struct Misfit {
    const char* script;
    Question q;
  } misfits[] = {
      {"Retry\n", box(u"T", u"Sure?", Buttons::YesNo)},
      {"4\n", pick(3, 0)},
      {"2\n", box(u"T", u"Sure?", Buttons::YesNo)},
  };
  for (Misfit& m : misfits) {
    AnswerScript s = AnswerScript::parse(m.script, u"a.txt").value();
    EXPECT_THROW(s.answer(m.q).value(), AutomationError) << m.script;
  }
}

// The fixed seed 7 makes every run build the same 2000 scripts. Scripts that fail to parse are
// skipped; an answer may raise AutomationError, but nothing else may escape.
TEST(AnswerScriptTest, RandomInputNeverCrashes) {
  std::mt19937 rng(7);
  const std::string pieces[] = {"Yes",  "No",     "=>",       "\n",      "\r",
                                " ",    "#",      "3",        "Default", "\xEF\xBB\xBF",
                                "\xFF", "Cancel", "YesToAll", "x",       "0"};
  Question q = overwrite(u"x");
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    // Each script has from zero to eleven pieces, which can include a lone 0xFF byte or a BOM in
    // mid-text.
    int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) text += pieces[rng() % std::size(pieces)];
    Expected<AnswerScript> s = AnswerScript::parse(text, u"fuzz");
    if (!s) continue;
    // Each script gets four questions, alternating pick (even k) and overwrite (odd k), so that
    // leftover and prefixed lines meet both kinds.
    for (int k = 0; k < 4; ++k) {
      try {
        (void)s->answer(k % 2 ? q : pick(2, 0));
      } catch (const AutomationError&) {
      }
    }
  }
}

class ScriptedBackendTest : public ::testing::Test {
 protected:
  // Clears the installed back-end so that the next test does not inherit a script or its position
  // in it.
  void TearDown() override { setBackendForTesting(nullptr); }
  // Builds the back-end the way the program would from its environment; the third field names the
  // answers file.
  void use(const BackendEnvironment& env) { setBackendForTesting(makeBackend(env)); }
  test::TempDir dir;
};

TEST_F(ScriptedBackendTest, FileAnswersThenDefaultsWhenExhausted) {
  auto path = dir.path() / "answers.txt";
  // The file has two answers: a plain No, and one that waits for an overwrite question.
  std::ofstream(path) << "No\nOverwrite => NoToAll\n";
  use({false, false, fromUtf8(path.string())});

  // A box with only OK takes no line from the file, so No stays for the next question.
  EXPECT_EQ(messageBox(u"Just so you know"), Answer::OK);  // takes no answer
  EXPECT_EQ(messageBox(u"Continue?", u"Go", Buttons::YesNo), Answer::No);
  EXPECT_EQ(ask(overwriteQuestion(u"Overwrite x.asp?", u"Files", Answer::Yes)).button,
            Answer::NoToAll);
  // The file is used up, so the default position is taken: 0 gives Yes here, and 1 on OKCancel
  // gives Cancel below.
  EXPECT_EQ(messageBox(u"Continue?", u"Go", Buttons::YesNo, Icon::None, 0), Answer::Yes);
  EXPECT_EQ(messageBox(u"Continue?", u"Go", Buttons::OKCancel, Icon::None, 1), Answer::Cancel);
  // Progress goes nowhere but still hands out open handles.
  int h = openProgress(u"Quiet");
  EXPECT_GT(h, 0);
  closeProgress(h);
}

TEST_F(ScriptedBackendTest, UnreadableFileStopsTheRunAtTheFirstQuestion) {
  // Formats a raised error as "source number: description", or "no error" if the question
  // returned.
  const auto raised = [] {
    try {
      messageBox(u"Sure?", u"", Buttons::YesNo);
    } catch (const AutomationError& e) {
      return toUtf8(e.source()) + " " + std::to_string(e.number()) + ": " + toUtf8(e.description());
    }
    return std::string("no error");
  };
  const std::string missing = (dir.path() / "missing.txt").string();
  // Installing the back-end with a missing file does not fail; the error, number 53, appears only
  // when the first question is asked.
  use({false, false, fromUtf8(missing)});
  EXPECT_EQ(raised(), "Vantorel answers 53: The answers file \"" + missing +
                          "\" named by VANTOREL_ANSWERS cannot be read: No such file or directory");
  auto bad = dir.path() / "bad.txt";
  std::ofstream(bad) << "Yes\nperhaps\n";
  use({false, false, fromUtf8(bad.string())});
  EXPECT_TRUE(raised().starts_with("Vantorel answers 5: " + bad.string() + ":2: unknown answer"))
      << raised();
}

// A question that takes a listed item or a typed name, as the engine asks for a schema.
std::optional<std::u16string> pickOrType(const std::vector<std::u16string>& items) {
  // Asks a typable pick with default item 0; pickedName turns the reply into the typed name or the
  // chosen item's text.
  return pickedName(ask(pickQuestion(u"Schema?", u"", items, 0, true)), items);
}

TEST_F(ScriptedBackendTest, TypedNamesAnswerOnlyQuestionsThatTakeThem) {
  auto path = dir.path() / "answers.txt";
  // The file holds a typed name, an item number, and the same typed name again, used in that
  // order.
  std::ofstream(path) << "\"HR\"\n2\n\"HR\"\n";
  use({false, false, fromUtf8(path.string())});
  EXPECT_EQ(pickOrType({}), std::optional<std::u16string>(u"HR"));
  EXPECT_EQ(pickOrType({u"A", u"B"}), std::optional<std::u16string>(u"B"));
  // This pick is not typable, so the quoted name on the third line is refused with an error.
  EXPECT_THROW(ask(pickQuestion(u"Pick", u"", {u"a", u"b"})), AutomationError);
  // Exhausted, unattended: the first listed, and nothing when nothing is listed.
  EXPECT_EQ(pickOrType({u"A"}), std::optional<std::u16string>(u"A"));
  EXPECT_EQ(pickOrType({}), std::nullopt);
}

TEST_F(ScriptedBackendTest, NoTerminalNoAnswersTakesDefaults) {
  // With no answers file, every question takes its default: position 1 of YesNoCancel is No,
  // keep-or-update gives Keep, and the pick gives item 1.
  use({false, false, std::nullopt});
  EXPECT_EQ(messageBox(u"Sure?", u"", Buttons::YesNoCancel, Icon::Question, 1), Answer::No);
  EXPECT_EQ(askKeepOrUpdate(u"Keep?", u""), Answer::Keep);
  EXPECT_EQ(pickedItem(ask(pickQuestion(u"Pick", u"", {u"a", u"b"}, 1))),
            std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace vantorel::ui
