#include "projectfile/attribute_texts.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/unicode.hpp"

namespace vantorel::test {
namespace {

TEST(AttributeTextsTest, GivesEachTextAsWrittenAndTheSameVariantForAShortOneSeenBefore) {
  AttributeTexts texts;
  const std::string longText(200, 'x');
  for (const std::string& bytes : {std::string(), std::string("0"), std::string("Zo\xC3\xAB"),
                                   longText}) {
    const Variant first = texts.text(bytes);
    const Variant again = texts.text(bytes);
    ASSERT_TRUE(first.isString());
    EXPECT_EQ(first.stringValue(), fromUtf8(bytes));
    EXPECT_EQ(again.stringValue(), first.stringValue());
    // A short text is one string shared; a long one is made each time.
    EXPECT_EQ(&again.stringValue() == &first.stringValue(), bytes.size() <= 64) << bytes;
  }
  EXPECT_EQ(texts.text("1").stringValue(), u"1");
}

}  // namespace
}  // namespace vantorel::test
