// What a well-formed document cannot hold, though pugixml would take it as written, is refused
// with its line and column by the document reader in every read mode and by the pull parser; what
// a well-formed document may hold is read by both.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/unicode.hpp"
#include "platform/xml/pull_parser.hpp"
#include "platform/xml/text_position.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel::xml {
namespace {

constexpr ReadMode kModes[] = {ReadMode::Exact, ReadMode::ExactWithProlog, ReadMode::Verbatim,
                               ReadMode::Normalised, ReadMode::NormalisedFragment};

// The pull parser's error, "line L, column C: what", or "" when it reads to the end.
std::string pulledError(std::string_view text) {
  PullParser parser(text);
  PullParser::Event event = parser.next();
  while (event != PullParser::Event::Error && event != PullParser::Event::End) {
    event = parser.next();
  }
  if (event == PullParser::Event::End) return {};
  return toUtf8(positionText(text, static_cast<std::ptrdiff_t>(parser.offset()))) + ": " +
         parser.error();
}

TEST(WellFormedness, WhatNoDocumentHoldsIsRefusedWhereItStands) {
  const std::string undefined =
      " is not defined (XML defines &amp;, &lt;, &gt;, &quot; and &apos;)";
  const std::string noCharacter = " refers to a character no XML document can hold";
  struct Case {
    const char* text;
    std::string expected;  // "line L, column C: description"
    bool insideTheRoot;    // also refused where elements and text beside the root are taken
    bool pullRefuses;      // the pull parser refuses it too (else it tells of it)
  } cases[] = {
      {"<a b=\"x<y\"/>", "line 1, column 8: a '<' in an attribute value (write it as \"&lt;\")",
       true, true},
      {"<a>\n  <b c='<'/></a>",
       "line 2, column 9: a '<' in an attribute value (write it as \"&lt;\")", true, true},
      {"<a/>\n<b/>", "line 2, column 1: a second root element (a document has only one)", false,
       true},
      {"<a><b/></a><!-- c --><c>x</c>",
       "line 1, column 22: a second root element (a document has only one)", false, true},
      {"<a/>tail", "line 1, column 5: text outside the root element", false, true},
      {"\r\n lead<a/>", "line 2, column 2: text outside the root element", false, true},
      {"<a>&nbsp;</a>", "line 1, column 4: the entity \"&nbsp;\"" + undefined, true, true},
      {"<a b=\"&amp;&e.f;\"/>", "line 1, column 12: the entity \"&e.f;\"" + undefined, true, true},
      {"<a>x&#0;</a>", "line 1, column 5: \"&#0;\"" + noCharacter, true, true},
      {"<a>&#xD800;</a>", "line 1, column 4: \"&#xD800;\"" + noCharacter, true, true},
      {"<a>&#56320;</a>", "line 1, column 4: \"&#56320;\"" + noCharacter, true, true},
      {"<a>&#x110000;</a>", "line 1, column 4: \"&#x110000;\"" + noCharacter, true, true},
      {"<a b='&#xD800;'/>", "line 1, column 7: \"&#xD800;\"" + noCharacter, true, false},
      {"<a b='&#0;'/>", "line 1, column 7: \"&#0;\"" + noCharacter, true, false},
      {"<a>\n  x & y</a>",
       "line 2, column 5: a '&' in text that begins no reference (write it as \"&amp;\")", true,
       true},
      {"<a>\xC3\xA9\xF0\x9F\x98\x80&amp</a>",
       "line 1, column 7: a '&' in text that begins no reference (write it as \"&amp;\")", true,
       true},
      {"<a b=\"&\"/>",
       "line 1, column 7: a '&' in an attribute value that begins no reference (write it as "
       "\"&amp;\")",
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const ReadMode mode : kModes) {
      Document doc;
      const Expected<> parsed = parseBuffer(doc, c.text, mode);
      if (mode == ReadMode::NormalisedFragment && !c.insideTheRoot) {
        EXPECT_TRUE(parsed) << toUtf8(parsed.failure().located());
        continue;
      }
      ASSERT_FALSE(parsed) << static_cast<int>(mode);
      EXPECT_EQ(toUtf8(parsed.failure().located()), c.expected) << static_cast<int>(mode);
      EXPECT_FALSE(doc.first_child());
    }
    EXPECT_EQ(pulledError(c.text), c.pullRefuses ? c.expected : "");
  }
}

TEST(WellFormedness, WhatDocumentsMayHoldIsRead) {
  const char* const accepted[] = {
      // Every predefined entity and character references, control characters included (the
      // engine's writers write them so).
      "<a b=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#1;&#xFFFD;\">t &amp; u &#x1F600;&#9;</a>",
      // Entities of other names where a document type may declare them.
      "<!DOCTYPE a [<!ENTITY e \"v\">]><a b=\"&e;\">&e; &other;</a>",
      // Markup where no reference is read; blanks, comments and instructions beside the root.
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- & < --><a><![CDATA[ & < ]]><?p & ?>"
      "<b c='\"&gt;' d=\">\"/></a>\r\n<!-- after -->\r\n<?p after?>\r\n",
  };
  for (const char* text : accepted) {
    for (const ReadMode mode : kModes) {
      Document doc;
      const Expected<> parsed = parseBuffer(doc, text, mode);
      EXPECT_TRUE(parsed) << text << ": " << toUtf8(parsed.failure().located());
    }
    EXPECT_EQ(pulledError(text), "") << text;
  }
  // Beside the root only where the caller asked for a fragment; references are judged there too.
  Document doc;
  EXPECT_TRUE(parseBuffer(doc, "<a/><b/>text", ReadMode::NormalisedFragment).ok());
  const Expected<> parsed =
      parseBuffer(doc, "<a/>&bad", ReadMode::NormalisedFragment);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.failure().place.column, 5);
}

}  // namespace
}  // namespace vantorel::xml
