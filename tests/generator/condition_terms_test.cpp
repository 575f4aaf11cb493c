#include "generator/condition_terms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel::test {
namespace {

TEST(ConditionTermsTest, TakesATextApartOnceAndKeepsEachTermAsWritten) {
  ConditionTerms terms;
  const std::u16string cond = u" Function/Pick/boolean/eq/true|x ,table/TblType/in/a/b,";
  const std::vector<ConditionTerm>& first = terms.of(cond);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].raw, u" Function/Pick/boolean/eq/true|x ");
  EXPECT_TRUE(first[0].function);
  EXPECT_EQ(first[0].parts, (std::vector<std::u16string>{u"Pick", u"boolean", u"eq", u"true|x"}));
  EXPECT_EQ(first[0].values, (std::vector<std::u16string>{u"true", u"x"}));
  // Five parts: not a term the evaluator reads, so no values.
  EXPECT_FALSE(first[1].function);
  EXPECT_EQ(first[1].parts.size(), 5u);
  EXPECT_TRUE(first[1].values.empty());
  EXPECT_EQ(first[2].raw, u"");
  // The same text gives the pieces kept, another text its own.
  EXPECT_EQ(&terms.of(std::u16string_view(cond)), &first);
  EXPECT_EQ(terms.of(u"proj/Flag/eq/1").at(0).values, std::vector<std::u16string>{u"1"});
  EXPECT_EQ(&terms.of(cond), &first);
}

}  // namespace
}  // namespace vantorel::test
