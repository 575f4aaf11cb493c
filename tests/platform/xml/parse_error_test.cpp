/*
 * Checks that each XML fault is reported with a place. parseBuffer and parseFile return an
 * Expected whose Failure holds a place (file, line, column, offset) and a text. located() joins
 * these as "line L, column C: text", or as "file:L:C: text" once a file name is set. The ampersand
 * test also runs each input through PullParser and converts its byte offset with positionOf, so
 * both readers must report the same place. A seeded loop damages a valid text at random and checks
 * that every failure stays inside the text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text/unicode.hpp"
#include "platform/xml/pull_parser.hpp"
#include "platform/xml/text_position.hpp"
#include "platform/xml/xml_document.hpp"
#include "support/temp_home.hpp"

namespace vantorel::xml {
namespace {

TEST(XmlParseErrors, NameTheLineAndColumnOfTheFault) {
  struct Case {
    const char* text;
    std::int64_t line;
    // Columns count UTF-16 units: in the last case "<a>" fills 1–3, the two-byte é fills 4, the
    // four-byte emoji fills 5–6 and the first '<' fills 7, so the expected place is the '<' after
    // it, at 8.
    std::int64_t column;
  } cases[] = {
      {"", 1, 1},
      {"<a>", 1, 3},
      {"<a>\n  <b></a>", 2, 8},
      {"<a>\n\n  <b x=1/></a>", 3, 8},
      {"<a>\r\n<b c=\"x></b></a>", 2, 7},
      {"<a><![CDATA[never closed</a>", 1, 28},
      {"<a>\xC3\xA9\xF0\x9F\x98\x80<</a>", 1, 8},  // e-acute, then a surrogate pair: two units
  };
  for (const Case& c : cases) {
    Document doc;
    const Expected<> parsed = parseBuffer(doc, c.text, ReadMode::Exact);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.failure().place.line, c.line) << c.text;
    EXPECT_EQ(parsed.failure().place.column, c.column) << c.text;
    EXPECT_FALSE(parsed.failure().text.empty()) << c.text;
    // A failed parse must leave the document with no children, not a partly built tree.
    EXPECT_FALSE(doc.first_child()) << c.text;
    // With no file name set, located() puts "line L, column C: " before the text.
    const std::u16string expected = u"line " + fromUtf8(std::to_string(c.line)) + u", column " +
                                    fromUtf8(std::to_string(c.column)) + u": " + parsed.failure().text;
    EXPECT_EQ(parsed.failure().located(), expected) << c.text;
    // The failure is copied and given a file name, and located() then switches to the compact
    // "file:line:column: " form.
    Failure inFile = parsed.failure();
    inFile.place.file = u"dir/f.xml";
    EXPECT_EQ(inFile.located(), u"dir/f.xml:" + fromUtf8(std::to_string(c.line)) + u":" +
                                 fromUtf8(std::to_string(c.column)) + u": " + parsed.failure().text)
        << c.text;
  }
}

// A file's bytes that do not fit its encoding are placed in the one shape of a place in a file,
// as a markup fault is; a fault without a place keeps the file's name before it.
TEST(XmlParseErrors, AnEncodingFaultIsPlacedAfterTheFileName) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"<a>\n<b v='\xFF'/></a>", u"dir/f.xml:2:7: invalid UTF-8 byte sequence"},
      {"<a v='\x01'/>", u"dir/f.xml:1:7: invalid character U+0001"},
      {"<?xml version='1.0' encoding='x-nothing'?><a/>",
       u"dir/f.xml: unsupported encoding \"x-nothing\""},
  };
  for (const Case& c : cases) {
    Document doc;
    Expected<> parsed =
        parseBuffer(doc, c.bytes, ReadMode::Exact, Encoding::Declared);
    ASSERT_FALSE(parsed) << c.bytes;
    // The file name is set after the parse, and located() reads it whenever it is called.
    parsed.failure().place.file = u"dir/f.xml";
    EXPECT_EQ(parsed.failure().located(), c.expected) << c.bytes;
  }
  // inFile puts the name and ": " before a message; a message that only resembles a place, with a
  // column that is not a number, is kept as it is.
  EXPECT_EQ(inFile(u"f.xml", u"line 3, column x: not a place"),
            u"f.xml: line 3, column x: not a place");
}

TEST(XmlParseErrors, AnUnreadableFileIsNamedWithoutAPosition) {
  test::TempDir dir;
  const std::u16string path = fromUtf8((dir.path() / "missing.xml").string());
  Document doc;
  const Expected<> parsed = parseFile(doc, path, ReadMode::ExactWithProlog);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.failure().place.line, 0);
  EXPECT_EQ(parsed.failure().located(), path + u": the file cannot be read");
}

// A '&' that begins no reference is refused in an attribute value in every read mode, and by
// the streamed reader, at its place; references of every form, and a '&' in a CDATA section, a
// comment or a processing instruction, are read as before (well_formed_test.cpp has the rest).
TEST(XmlParseErrors, AnAmpersandThatBeginsNoReferenceIsRefusedInAValue) {
  struct Case {
    const char* text;
    std::int64_t line, column;
  } refused[] = {
      {"<a b=\"x & y\"/>", 1, 9},      {"<a>\n  <b c='&'/></a>", 2, 9},
      {"<a b=\"&amp;&\"/>", 1, 12},    {"<a b=\"&#;\"/>", 1, 7},
      {"<a b=\"&#x;\"/>", 1, 7},       {"<a b=\"&#12a;\"/>", 1, 7},
      {"<a b=\"&1a;\"/>", 1, 7},       {"<a b=\"&amp\"/>", 1, 7},
      {"<a b=\"\xC3\xA9 &\"/>", 1, 9}, {"<!-- & --><a><?p & ?><b c='' d=\"&\"/></a>", 1, 33},
  };
  // The same inputs must be refused at the same place in all five modes.
  const ReadMode modes[] = {ReadMode::Exact, ReadMode::ExactWithProlog, ReadMode::Verbatim,
                            ReadMode::Normalised, ReadMode::NormalisedFragment};
  for (const Case& c : refused) {
    for (const ReadMode mode : modes) {
      Document doc;
      const Expected<> parsed = parseBuffer(doc, c.text, mode);
      ASSERT_FALSE(parsed) << c.text;
      EXPECT_EQ(parsed.failure().place.line, c.line) << c.text;
      EXPECT_EQ(parsed.failure().place.column, c.column) << c.text;
      EXPECT_NE(parsed.failure().located().find(u"a '&' in an attribute value that begins no reference"),
                std::u16string::npos);
      EXPECT_FALSE(doc.first_child()) << c.text;
    }
    // The streamed reader runs until Error or End; its offset is a byte index into c.text, which
    // positionOf turns into the expected line and column.
    PullParser parser(c.text);
    PullParser::Event event = parser.next();
    while (event != PullParser::Event::Error && event != PullParser::Event::End) {
      event = parser.next();
    }
    ASSERT_EQ(event, PullParser::Event::Error) << c.text;
    const TextPosition at = positionOf(c.text, static_cast<std::ptrdiff_t>(parser.offset()));
    EXPECT_EQ(at.line, c.line) << c.text;
    EXPECT_EQ(at.column, c.column) << c.text;
  }
  // The same fault in a UTF-16 file is placed in its characters.
  std::string utf16 = "\xFF\xFE";
  for (const char ch : std::string("<a>\n<b c=\"&\"/></a>")) utf16 += std::string{ch, '\0'};
  Document doc;
  const Expected<> parsed = parseBuffer(doc, utf16, ReadMode::Exact);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.failure().place.line, 2);
  EXPECT_EQ(parsed.failure().place.column, 7);

  // Every reference form here, including a declared entity and a name with '.', '-' and '.', must
  // pass in all modes and in the streamed reader.
  const std::string accepted =
      "<!DOCTYPE a [<!ENTITY e \"&#38;\">]><a b=\"&lt;&#65;&#x42;&e;&x.y-z;\" c='&apos;'>"
      "t &amp; u<![CDATA[ & ]]><!-- & --><?p & ?></a>";
  for (const ReadMode mode : modes) {
    // doc is reused for each mode, so each parse must succeed on a document that already holds
    // content.
    EXPECT_TRUE(parseBuffer(doc, accepted, mode).ok()) << static_cast<int>(mode);
  }
  PullParser parser(accepted);
  PullParser::Event event = parser.next();
  while (event != PullParser::Event::Error && event != PullParser::Event::End)
    event = parser.next();
  EXPECT_EQ(event, PullParser::Event::End) << parser.error();
}

// Truncated and corrupted documents, in every read mode: an error with a position inside the
// text, or a document, never a crash.
TEST(XmlParseErrors, RandomDamageNeverCrashes) {
  const std::string valid =
      "<?xml version=\"1.0\"?>\r\n<root a=\"1\" b='x &amp; y'>\r\n  <c><![CDATA[<z>]]></c>\r\n"
      "  <!-- note -->\r\n  <d e=\"\xC3\xA9\">text</d>\r\n</root>\r\n";
  const ReadMode modes[] = {ReadMode::Exact, ReadMode::ExactWithProlog, ReadMode::Verbatim,
                            ReadMode::Normalised, ReadMode::NormalisedFragment};
  // A fixed seed makes the 2000 rounds the same on every run.
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    // The text is cut at a random length from 0 to the full size, and up to three of its bytes are
    // then overwritten with random values.
    std::string text = valid.substr(0, rng() % (valid.size() + 1));
    for (int i = static_cast<int>(rng() % 4); i > 0 && !text.empty(); --i) {
      text[rng() % text.size()] = static_cast<char>(rng() % 256);
    }
    Document doc;
    const Expected<> parsed =
        parseBuffer(doc, text, modes[round % std::size(modes)], Encoding::Utf8);
    if (parsed) continue;
    EXPECT_GE(parsed.failure().place.line, 1) << text;
    EXPECT_GE(parsed.failure().place.column, 1) << text;
    EXPECT_LE(parsed.failure().place.offset, static_cast<std::ptrdiff_t>(text.size())) << text;
    EXPECT_FALSE(parsed.failure().text.empty()) << text;
  }
}

}  // namespace
}  // namespace vantorel::xml
