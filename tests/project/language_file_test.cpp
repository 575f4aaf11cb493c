/*
 * Tests how AGPLanguage loads language files and how parseLanguageFileHeader reads them. Load
 * reads the root's id and desc attributes. On success it appends a FileEntry with id, desc and
 * bare file name; on failure it sets lastLoadError and appends nothing. LoadExtension appends to
 * the same list. GetFileId and GetFileDesc look entries up by bare file name, and ResetFiles
 * clears the list. The cases cover declared and marked encodings, malformed XML, the shape of
 * error text, lookup by name, random mutations and deep nesting.
 */
#include "project/language_file.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/text/unicode.hpp"
#include "project/language.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// Prefixes the FF FE mark and writes each code unit low byte first; characters outside the BMP
// would pass through as their two surrogate units.
std::string utf16le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// A loaded file adds exactly one entry and leaves lastLoadError empty, while a refused one adds
// nothing and must say why. Attribute names match regardless of case (ID, Desc), the root
// element's name does not matter, and a missing desc gives "".
TEST(LanguageFileTest, LoadListsIdDescAndFileName) {
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    std::u16string id, desc;
  };
  // The NUL row is built with length 13, so the NUL and the '<' after it stay in the bytes. The
  // odd UTF-16 row adds one byte, which leaves half a code unit at the end.
  const std::vector<Case> cases = {
      {"plain", "<language id=\"en\" desc=\"English\"><phrase id=\"a\"/></language>", true, u"en",
       u"English"},
      {"no desc", "<?xml version=\"1.0\"?>\n<lang id=\"de\"/>", true, u"de", u""},
      {"attribute case", "<l ID=\"fr\" Desc=\"Fran&#231;ais\"/>", true, u"fr", u"Fran\u00E7ais"},
      {"utf-8 mark", "\xEF\xBB\xBF<l id=\"ru\" desc=\"\xD0\xAF\"/>", true, u"ru", u"\u042F"},
      {"utf-16 mark",
       utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><l id=\"el\" desc=\"\u03A9\"/>"), true,
       u"el", u"\u03A9"},
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><l id=\"es\" desc=\"Espa\xF1ol \x80\"/>",
       true, u"es", u"Espa\u00F1ol \u20AC"},
      {"empty", "", false, u"", u""},
      {"blank", " \r\n", false, u"", u""},
      {"truncated", "<language id=\"en\" desc=\"Eng", false, u"", u""},
      {"unclosed", "<language id=\"en\"><phrase/>", false, u"", u""},
      {"two roots", "<a id=\"1\"/><b/>", false, u"", u""},
      {"text after root", "<a id=\"1\"/>junk", false, u"", u""},
      {"repeated attribute", "<a id=\"1\"><b x=\"1\" x=\"2\"/></a>", false, u"", u""},
      {"NUL", std::string("<a id=\"1\"/>\0<", 13), false, u"", u""},
      {"bad UTF-8", "<a id=\"\xC3\"/>", false, u"", u""},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"klingon\"?><a/>", false, u"", u""},
      {"odd UTF-16", utf16le(u"<a/>") + "x", false, u"", u""},
  };
  test::TempDir dir;
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  // One AGPLanguage serves every case, so each case compares the list size with its size before
  // that case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(dir.path() / "lang.xml", c.bytes);
    const auto before = lang->files().size();
    EXPECT_EQ(lang->Load(fromUtf8((dir.path() / "lang.xml").string())), c.loads);
    EXPECT_EQ(lang->lastLoadError().empty(), c.loads) << toUtf8(lang->lastLoadError());
    ASSERT_EQ(lang->files().size(), before + (c.loads ? 1 : 0));
    if (c.loads) {
      // The entry holds only the bare name lang.xml, without the directory.
      EXPECT_EQ(lang->files().back(), (AGPLanguage::FileEntry{c.id, c.desc, u"lang.xml"}));
    }
  }
}

// A refusal names the file with its place in the one shape editors and terminals jump to.
TEST(LanguageFileTest, ARefusalNamesTheFileAndItsPlace) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string after;  // what follows the file's name
  } cases[] = {
      {"bad UTF-8", "<a id=\"\xC3\"/>", u":1:8: invalid UTF-8 byte sequence"},
      {"unclosed", "<a>\r\n  <b></a>", u":2:8: Start-end tags mismatch"},
      {"two roots", "<a id=\"1\"/><b/>", u": more than one root element"},
  };
  test::TempDir dir;
  const std::u16string path = fromUtf8((dir.path() / "lang.xml").string());
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(dir.path() / "lang.xml", c.bytes);
    EXPECT_FALSE(lang->Load(path));
    EXPECT_EQ(toUtf8(lang->lastLoadError()), toUtf8(path + c.after));
  }
}

// Loading en.xml twice keeps both entries. A missing file and an empty path add none, and a
// backslash path is split like a slash one. The LoadExtension entry joins the same list in call
// order, as files()[1] shows.
TEST(LanguageFileTest, FileListByName) {
  test::TempDir dir;
  test::writeFile(dir.path() / "en.xml", "<l id=\"en\" desc=\"English\"/>");
  test::writeFile(dir.path() / "de.xml", "<l id=\"de\"/>");
  const std::u16string folder = fromUtf8(dir.str());
  Ref<AGPLanguage> lang = makeRef<AGPLanguage>();
  EXPECT_TRUE(lang->Load(folder + u"/en.xml"));
  EXPECT_TRUE(lang->LoadExtension(folder + u"\\de.xml"));
  EXPECT_TRUE(lang->Load(folder + u"/en.xml"));
  EXPECT_FALSE(lang->Load(folder + u"/missing.xml"));
  EXPECT_FALSE(lang->Load(u""));
  EXPECT_EQ(lang->files().size(), 3u);
  EXPECT_EQ(lang->files()[1], (AGPLanguage::FileEntry{u"de", u"", u"de.xml"}));
  struct Case {
    std::u16string fileName, id, desc;
  };
  // Lookup takes the bare name only and is case-sensitive, so "EN.xml", a full path and "" all
  // give empty answers.
  const std::vector<Case> cases = {
      {u"en.xml", u"en", u"English"},  {u"de.xml", u"de", u""}, {u"EN.xml", u"", u""},
      {folder + u"/en.xml", u"", u""}, {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lang->GetFileId(c.fileName), c.id) << toUtf8(c.fileName);
    EXPECT_EQ(lang->GetFileDesc(c.fileName), c.desc) << toUtf8(c.fileName);
  }
  lang->ResetFiles();
  EXPECT_EQ(lang->GetFileId(u"en.xml"), u"");
  // Keeps what follows the last slash or backslash, and returns a bare name unchanged.
  EXPECT_EQ(languageFileName(u"C:\\a/b\\lang.xml"), u"lang.xml");
  EXPECT_EQ(languageFileName(u"lang.xml"), u"lang.xml");
}

// 3000 rounds each apply one to four random edits to a valid file: replace a byte, truncate,
// insert one of ten markup characters, or erase up to 8 bytes. Each refusal must carry text.
TEST(LanguageFileTest, MutatedFilesGiveACleanAnswer) {
  const std::string seed =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language id=\"en\" desc=\"English\">\n"
      "  <phrase id=\"Add\" value=\"Add &amp; more\"/><!-- c --><![CDATA[x]]>\n</language>\n";
  // A fixed seed, so the same mutations repeat on every run.
  std::mt19937 random(20261209);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    // Editing stops once the bytes are empty, because random() % bytes.size() would then divide by
    // zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          bytes.resize(at);
          break;
        case 2:
          // The literal's ten characters include the written \0, so an index of 0..9 stays inside
          // it and can insert a NUL byte.
          bytes.insert(at, 1, "<>\"'&/=?!\0"[random() % 10]);
          break;
        default:
          bytes.erase(at, 1 + random() % 8);
          break;
      }
    }
    // A refusal always says why.
    const Expected<LanguageFileHeader> header = parseLanguageFileHeader(bytes);
    if (!header) {
      EXPECT_FALSE(header.failure().text.empty());
    }
  }
  // 200000 bare '<' must be refused, while 100000 properly nested elements must be accepted, so
  // nesting depth alone is no reason to refuse.
  const std::string deep(200000, '<');
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "<a>";
  for (int i = 0; i < 100000; ++i) nested += "</a>";
  EXPECT_TRUE(parseLanguageFileHeader(nested).ok());
  EXPECT_FALSE(parseLanguageFileHeader(deep).ok());
  // The 3000 rounds and both deep inputs together must finish within one second.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace vantorel
