// An operation's list of notices: every notice is kept in the order it came, and shown, once,
// when the list has its way to show them, whenever that was given.
#include "foundation/notice.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

const Notice kBox{u"box", u"Title", ui::Icon::Exclamation};
const Notice kWarning = Notice::warning(u"warning");
const Notice kUnwritten = Notice::unwritten(u"/site/a.asp", u"Is a directory");
const Notice kLeftOut = Notice::leftOut(u"the extension 'X'", u"its archive is not found");

TEST(NoticeList, KeepsEveryNoticeAndShowsEachOnceInItsOrder) {
  struct Case {
    const char* name;
    // How many notices are added before the list is given its way to show them; -1: never.
    int shownFrom;
  };
  const Case cases[] = {
      {"shown from the start", 0},
      {"shown from the middle: the kept ones first", 2},
      {"shown from the end", 4},
      {"never shown: kept for the owner", -1},
  };
  const std::vector<Notice> added{kBox, kUnwritten, kWarning, kLeftOut};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> shown;
    NoticeList list;
    for (int i = 0; i <= static_cast<int>(added.size()); ++i) {
      if (i == c.shownFrom) {
        EXPECT_TRUE(list.showEachWith([&shown](const Notice& n) -> Expected<> {
          shown.push_back(n.text);
          return {};
        }));
      }
      if (i < static_cast<int>(added.size())) list.add(added[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(list.items(), added);
    EXPECT_EQ(list.incomplete(), (std::vector<Notice>{kUnwritten, kLeftOut}));
    if (c.shownFrom < 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      EXPECT_EQ(shown, (std::vector<std::u16string>{u"box", u"/site/a.asp", u"warning",
                                                    u"the extension 'X'"}));
    }
  }
}

// A question stopped at Ctrl-C while a notice was shown: the notice is kept, and not shown again
// by a later way to show them.
TEST(NoticeList, ANoticeWhoseShowingFailedIsKeptAndNotShownAgain) {
  NoticeList list([](const Notice& n) -> Expected<> {
    if (n.text == u"box") return Failure{u"stopped"};
    return {};
  });
  const Expected<> added = list.tryAdd(kBox);
  ASSERT_FALSE(added);
  EXPECT_EQ(added.failure().text, u"stopped");
  list.add(kWarning);
  std::vector<std::u16string> shown;
  EXPECT_TRUE(list.showEachWith([&shown](const Notice& n) -> Expected<> {
    shown.push_back(n.text);
    return {};
  }));
  list.add(kLeftOut);
  EXPECT_EQ(list.items(), (std::vector<Notice>{kBox, kWarning, kLeftOut}));
  EXPECT_EQ(shown, std::vector<std::u16string>{u"the extension 'X'"});
}

// A list handed on gives each notice to the other list as it comes, keeping its own copy.
TEST(NoticeList, AListHandedOnGivesEachNoticeToTheOther) {
  NoticeList session;
  NoticeList run;
  run.add(kBox);
  run.handEachTo(session);
  run.add(kUnwritten);
  EXPECT_EQ(session.items(), (std::vector<Notice>{kBox, kUnwritten}));
  EXPECT_EQ(run.items(), session.items());

  NoticeList load;
  load.add(kWarning);
  session.addAll(load);
  EXPECT_EQ(session.items(), (std::vector<Notice>{kBox, kUnwritten, kWarning}));
}

}  // namespace
}  // namespace vantorel
