// Text that an XML file must hold or refuse: names and values the writers check before a save,
// and bytes read in the encoding their file declares.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/xml_document.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel::xml {
namespace {

TEST(XmlText, CharactersAndNamesAFileCanHold) {
  const struct {
    std::u16string text;
    std::optional<std::size_t> bad;
  } values[] = {
      {u"", std::nullopt},
      {u"tab\tline\r\nend", std::nullopt},
      {u"\U0001F600 \uFFFD", std::nullopt},
      {u"a\x01", 1},
      {std::u16string(u"a\0b", 3), 1},
      {u"\x1F", 0},
      {u"x\xFFFE", 1},
      {u"\xD800z", 0},
      {u"z\xDC00", 1},
      {u"end\xD83D", 3},
  };
  for (const auto& v : values) {
    EXPECT_EQ(firstNonXmlChar(v.text), v.bad) << toUtf8(v.text);
  }
  const struct {
    std::u16string name;
    bool ok;
  } names[] = {
      {u"TblName", true},       {u"_x", true},          {u"My_Setting.2", true},
      {u"\u00E9t\u00E9", true}, {u"a-b", true},         {u"", false},
      {u"My Setting", false},   {u"1", false},          {u"-a", false},
      {u"a:b", false},          {u"a\x01", false},      {u"a\"b", false},
      {u"a\xD800", false},      {u"x\U00010000", true},
  };
  for (const auto& n : names) EXPECT_EQ(isXmlName(n.name), n.ok) << toUtf8(n.name);
}

// Each row is read with ReadMode::Exact and Encoding::Declared, so the bytes are converted by the
// prolog's encoding or byte order mark before parsing. An empty error means the read must succeed
// and attribute v must equal value. The UTF-16 row expects an empty value because its root carries
// no v.
TEST(XmlText, DeclaredEncodingIsHonouredAndInvalidBytesRefused) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string value;  // of attribute v; empty when refused
    // The whole located() text, with "line L, column C: " only when the fault has a place; the
    // unknown-encoding row has none.
    std::u16string error;
  } cases[] = {
      {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?><r v='\x80\xE9'/>",
       u"\u20AC\u00E9", u""},
      {"UTF-8 mark", "\xEF\xBB\xBF<r v='\xC3\xA9'/>", u"\u00E9", u""},
      {"UTF-16", std::string("\xFF\xFE<\0r\0/\0>\0", 10), u"", u""},
      {"undeclared Latin-1", "<r v='\xE9'/>", u"",
       u"line 1, column 7: invalid UTF-8 byte sequence"},
      {"control byte", "<r v='\x01'/>", u"", u"line 1, column 7: invalid character U+0001"},
      {"unknown", "<?xml version='1.0' encoding='klingon'?><r/>", u"",
       u"unsupported encoding \"klingon\""},
  };
  for (const auto& c : cases) {
    Document doc;
    const Expected<> parsed =
        parseBuffer(doc, c.bytes, ReadMode::Exact, Encoding::Declared);
    if (c.error.empty()) {
      ASSERT_TRUE(parsed) << c.what << ": " << toUtf8(parsed.failure().located());
      EXPECT_EQ(attributeText(doc.document_element(), "v"), c.value) << c.what;
    } else {
      ASSERT_FALSE(parsed) << c.what;
      // Each refused row must carry kEncodingFault, whether it is a bad byte sequence, a control
      // byte or an unknown encoding name.
      EXPECT_EQ(parsed.failure().number, kEncodingFault) << c.what;
      EXPECT_EQ(parsed.failure().located(), c.error) << c.what;
    }
  }
}

// Random bytes under a declaration: converted or refused with a reason, never a crash.
TEST(XmlText, RandomBytesAreConvertedOrRefused) {
  // A fixed seed, so each run tries the same 2000 inputs and a failure repeats.
  std::mt19937 rng(22);
  const char* heads[] = {"", "<?xml version='1.0' encoding='iso-8859-1'?>",
                         "<?xml version='1.0' encoding='utf-8'?>", "\xEF\xBB\xBF", "\xFF\xFE"};
  for (int round = 0; round < 2000; ++round) {
    // round % 5 cycles through the five heads (none, Latin-1 declaration, UTF-8 declaration, UTF-8
    // mark, UTF-16 mark), so each head gets 400 rounds.
    std::string bytes = heads[round % std::size(heads)];
    // Zero to 39 random bytes follow the head, since rng() % 40 gives 0..39, and each byte may
    // take any of the 256 values.
    for (int i = static_cast<int>(rng() % 40); i > 0; --i) bytes += static_cast<char>(rng() % 256);
    // Conversion and character checking are separate stages here, so a refusal from either one
    // must give a reason.
    const Expected<std::string> out = textAsUtf8(bytes);
    if (out) {
      const Expected<> checked = checkXmlCharacters(*out);
      if (!checked) {
        // Only the reason is checked, because converted random bytes may well hold characters that
        // XML refuses.
        EXPECT_FALSE(checked.failure().text.empty());
      }
    } else {
      EXPECT_FALSE(out.failure().text.empty());
    }
  }
}

}  // namespace
}  // namespace vantorel::xml
