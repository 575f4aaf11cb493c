// The Oracle schema a whole load reads: the one already chosen, else the user's own when it owns
// a table, else the one the user is asked for; a question that could not be put is the load's
// failure, with its number and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/catalogue_selection.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

TEST(OracleSchema, TheChosenTheUsersOwnOrTheAnswer) {
  const std::vector<data::TableRow> rows = {{u"", u"hr", u"EMP", u"TABLE", u""},
                                            {u"", u"SALES", u"ORDERS", u"TABLE", u""},
                                            {u"", u"SYS", u"V", u"VIEW", u""}};
  const Failure broken{u"Interrupted (Ctrl-C) at the question; nothing more was done.", 18};
  struct Case {
    const char* label;
    std::vector<data::TableRow> rows;
    std::u16string filter, uid;
    const char16_t* answer;  // nullptr: the question is broken off
    // What the chooser was offered ("" when not asked), and the schema (nullptr: the failure).
    std::u16string offered;
    const char16_t* chosen;
  } cases[] = {
      {"chosen before", rows, u"SALES", u"hr", u"x", u"", u"SALES"},
      {"the user's own", rows, u"", u"hr", u"x", u"", u"HR"},
      {"asked", rows, u"", u"scott", u"SALES", u",HR,SALES", u"SALES"},
      {"the question broken off", rows, u"", u"scott", nullptr, u",HR,SALES", nullptr},
      {"no tables", {}, u"KEPT", u"scott", u"x", u"", u"KEPT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::u16string offered;
    const Expected<std::u16string> chosen = ChooseOracleSchema(
        c.rows, c.filter, c.uid,
        [&](const std::vector<std::u16string>& choices) -> Expected<std::u16string> {
          for (std::size_t i = 0; i < choices.size(); ++i) offered += (i ? u"," : u"") + choices[i];
          if (!c.answer) return broken;
          return std::u16string(c.answer);
        });
    EXPECT_EQ(toUtf8(offered), toUtf8(c.offered));
    ASSERT_EQ(chosen.ok(), c.chosen != nullptr);
    if (chosen) {
      EXPECT_EQ(toUtf8(*chosen), toUtf8(c.chosen));
    } else {
      EXPECT_EQ(toUtf8(chosen.failure().text), toUtf8(broken.text));
      EXPECT_EQ(chosen.failure().number, broken.number);
    }
  }
}

}  // namespace
}  // namespace vantorel
