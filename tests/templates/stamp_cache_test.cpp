/*
 * Tests AGPCache, which keeps group/key entries stamped with a date-time text and a size text, and
 * stores them as XML in a per-set cache folder under the documents folder's Vantorel/Templates.
 * The fixture points the documents folder at a fresh temporary folder, so each cache built in a
 * test body reads and writes only there. Group and key lookups ignore case and keep the first
 * spelling stored. CheckCache returns 2 for an unknown entry, 0 for a matching stamp and 1
 * otherwise. WriteCacheFile saves the list, and the constructor loads it back, giving an empty
 * list for unusable files.
 */
#include "templates/stamp_cache.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// Points the documents folder at a fresh folder for one test; the caches are of set_.
class StampCacheTest : public ::testing::Test {
 protected:
  // Every cache in these tests is constructed after this runs, so its folder is placed inside
  // docs_ rather than the real documents folder.
  void SetUp() override { session_->myDocumentsFolder = fromUtf8(docs_.str()); }
  std::filesystem::path templates() const { return docs_.path() / "Vantorel" / "Templates"; }

  test::TempDir docs_;
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  // The name "My Set/1" maps to the folder "MySet1": the blank and the slash are dropped, as the
  // expected cache path shows.
  TemplateInUse set_{u"My Set/1", {}};
};

// Builds a Date variant from calendar fields; the tests use it as the DateTime stamp passed to
// AddCache and CheckCache.
Variant date(int y, int mo, int d, int h, int mi, int s) {
  return Variant::date(*makeDate(y, mo, d, h, mi, s));
}

TEST_F(StampCacheTest, RecordsAndChecksStamps) {
  auto cache = makeRef<AGPCache>(*session_, set_);
  EXPECT_EQ(toUtf8(cache->cacheFile()), (templates() / "MySet1" / "cache" / "cache.xml").string());
  const Variant t = date(2009, 7, 5, 14, 3, 9);
  // Before any AddCache the entry is unknown, which CheckCache reports as 2.
  EXPECT_EQ(cache->CheckCache(Variant(u"tpl"), Variant(u"a.tpl"), t, Variant(std::int32_t{1024})),
            2);
  EXPECT_TRUE(cache->AddCache(Variant(u"Tpl"), Variant(u"A.tpl"), t, Variant(std::int32_t{1024})));
  // This call differs from the previous one only in case, so it updates the same entry instead of
  // adding one; the stored spelling stays "Tpl/A.tpl".
  EXPECT_TRUE(cache->AddCache(Variant(u"tpl"), Variant(u"a.TPL"), t, Variant(std::int32_t{1024})));
  ASSERT_EQ(cache->entries().size(), 1u);
  // The stamp is stored as text: the date as "yyyy/mm/dd hh:mm:ss" and the size as a decimal
  // string.
  EXPECT_EQ(cache->entries()[0].Group + u"/" + cache->entries()[0].Key + u" " +
                cache->entries()[0].DateTime + u" " + cache->entries()[0].Size,
            u"Tpl/A.tpl 2009/07/05 14:03:09 1024");
  struct Case {
    Variant dt;
    Variant size;
    std::int16_t result;
  };
  // Stamps compare as text after conversion. The int32 1024, the double 1024.0 and the string
  // "1024" all become "1024" and match, as does a date given directly as its formatted string. The
  // string "1024.0" stays as written and differs, giving 1, as do a size of 1025 or a date one
  // second later.
  const std::vector<Case> cases = {
      {t, Variant(std::int32_t{1024}), 0},
      {t, Variant(1024.0), 0},
      {t, Variant(u"1024"), 0},
      {Variant(u"2009/07/05 14:03:09"), Variant(std::int16_t{1024}), 0},
      {t, Variant(u"1024.0"), 1},
      {t, Variant(std::int32_t{1025}), 1},
      {date(2009, 7, 5, 14, 3, 10), Variant(std::int32_t{1024}), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cache->CheckCache(Variant(u"TPL"), Variant(u"a.tpl"), c.dt, c.size), c.result)
        << toUtf8(toString(c.dt)) << " " << toUtf8(toString(c.size));
  }
  EXPECT_EQ(toString(cache->GetCacheDate(Variant(u"tpl"), Variant(u"a.tpl"))),
            u"2009/07/05 14:03:09");
  // A missing entry still yields a Date variant, holding 0.0, rather than an empty value.
  const Variant none = cache->GetCacheDate(Variant(u"tpl"), Variant(u"b.tpl"));
  EXPECT_EQ(none.type(), VarType::Date);
  EXPECT_EQ(none.dateValue(), 0.0);
}

TEST_F(StampCacheTest, DeletesAndMatchesGroups) {
  auto cache = makeRef<AGPCache>(*session_, set_);
  const Variant t = date(2020, 1, 1, 0, 0, 0);
  // "g" and "G" fall into one group, so g holds A, B and c while h holds A and B.
  for (const char16_t* entry : {u"g/A", u"g/B", u"h/A", u"G/c", u"h/B"}) {
    const std::u16string e(entry);
    cache->AddCache(Variant(e.substr(0, 1)), Variant(e.substr(2)), t, Variant(std::int32_t{1}));
  }
  // Deleting "G" removes all three g entries; repeating with "g" finds nothing and returns false,
  // leaving the two h entries.
  EXPECT_TRUE(cache->DeleteCacheGroup(Variant(u"G")));
  EXPECT_FALSE(cache->DeleteCacheGroup(Variant(u"g")));
  EXPECT_EQ(cache->entries().size(), 2u);
  // DeleteCache returns false when the key is not in the group.
  EXPECT_FALSE(cache->DeleteCache(Variant(u"h"), Variant(u"c")));
  struct Case {
    std::u16string group, list;
    bool match;
  };
  // A list of CRLF-separated keys matches only when it names each key of the group exactly once,
  // in any order and any case. A missing key, an extra key, a repeat or a trailing line break
  // fails. An unknown group matches only an empty list, and a known group never matches an empty
  // one.
  const std::vector<Case> cases = {
      {u"h", u"a\r\nb", true},       {u"h", u"b\r\nA", true},       {u"h", u"a", false},
      {u"h", u"a\r\nb\r\nc", false}, {u"h", u"a\r\na\r\nb", false}, {u"h", u"", false},
      {u"none", u"", true},          {u"none", u"a", false},        {u"h", u"a\r\nb\r\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cache->MatchCacheGroup(Variant(c.group), Variant(c.list)), c.match)
        << toUtf8(c.group + u": " + c.list);
  }
  // DeleteCache also ignores case in the group; afterwards DeleteAllCache must leave the list
  // empty.
  EXPECT_TRUE(cache->DeleteCache(Variant(u"H"), Variant(u"a")));
  EXPECT_FALSE(cache->DeleteAllCache());
  EXPECT_TRUE(cache->entries().empty());
}

TEST_F(StampCacheTest, WritesTheFileAndReadsItBack) {
  {
    // The inner scope ends this cache before the file is read back, so the reload below works only
    // from what WriteCacheFile saved.
    auto cache = makeRef<AGPCache>(*session_, set_);
    cache->AddCache(Variant(u"files"), Variant(u"a&b<\"c\".htm"), date(2021, 12, 31, 23, 59, 58),
                    Variant(std::int32_t{77}));
    cache->AddCache(Variant(u"tpl"), Variant(u"caf\u00e9"), Variant(u"not a date"), Variant(u""));
    cache->WriteCacheFile();
  }
  // Lines end in CRLF and attributes come in Group, Key, DateTime, Size order. Ampersand,
  // less-than and double quote are escaped, the non-ASCII key is written in UTF-8, and a DateTime
  // that is not a date or an empty size is kept as given.
  EXPECT_EQ(test::readFile(templates() / "MySet1" / "cache" / "cache.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<Cache Product=\"Vantorel\" Version=\"4.0\" >\r\n"
            "<CacheEntry Group=\"files\" Key=\"a&amp;b&lt;&quot;c&quot;.htm\" "
            "DateTime=\"2021/12/31 23:59:58\" Size=\"77\" />\r\n"
            "<CacheEntry Group=\"tpl\" Key=\"caf\xC3\xA9\" DateTime=\"not a date\" Size=\"\" />\r\n"
            "</Cache>\r\n");
  // A new cache for the same set reads the file at construction, unescapes the key and matches it
  // again ignoring case.
  auto reread = makeRef<AGPCache>(*session_, set_);
  ASSERT_EQ(reread->entries().size(), 2u);
  EXPECT_EQ(reread->entries()[0].Key, u"a&b<\"c\".htm");
  EXPECT_EQ(reread->CheckCache(Variant(u"FILES"), Variant(u"A&B<\"C\".HTM"),
                               date(2021, 12, 31, 23, 59, 58), Variant(std::int32_t{77})),
            0);
}

TEST_F(StampCacheTest, UnusableCacheFilesGiveAnEmptyList) {
  const std::filesystem::path folder = templates() / "MySet1" / "cache";
  std::filesystem::create_directories(folder);
  // A truncated element, binary bytes, a root spelled "cache" in lower case and an empty file each
  // give an empty list; none of them makes the constructor throw.
  const std::vector<std::string> contents = {"<Cache><CacheEntry Group='a' Key='b'",
                                             "\x01\x02\xFF binary",
                                             "<cache><CacheEntry Group='a' Key='b'/></cache>", ""};
  for (const std::string& content : contents) {
    std::ofstream(folder / "cache.xml", std::ios::binary) << content;
    EXPECT_TRUE(makeRef<AGPCache>(*session_, set_)->entries().empty()) << content;
  }
  // Unknown attributes and elements are skipped, an entry without a Group gets an empty group, and
  // entries keep their file order.
  std::ofstream(folder / "cache.xml", std::ios::binary)
      << "<Cache><CacheEntry Group='a' Key='b' Extra='x'/><CacheEntry Key='k'/><Other/></Cache>";
  auto cache = makeRef<AGPCache>(*session_, set_);
  ASSERT_EQ(cache->entries().size(), 2u);
  EXPECT_EQ(cache->entries()[1].Group + u"|" + cache->entries()[1].Key, u"|k");
}

TEST_F(StampCacheTest, FolderPlacement) {
  // A file where the template's folder belongs is moved aside under a dated name.
  std::filesystem::create_directories(templates());
  // A plain file occupies the path where the set's folder should be created.
  std::ofstream(templates() / "MySet1") << "in the way";
  makeRef<AGPCache>(*session_, set_);
  EXPECT_TRUE(std::filesystem::is_directory(templates() / "MySet1" / "cache"));
  std::vector<std::string> moved;
  for (const auto& entry : std::filesystem::directory_iterator(templates())) {
    const std::string name = entry.path().filename().string();
    // The moved file is expected to be named "MySet1." followed by fourteen digits.
    if (std::regex_match(name, std::regex(R"(MySet1\.\d{14})"))) moved.push_back(name);
  }
  EXPECT_EQ(moved.size(), 1u);

  // With an empty set name the cache folder sits directly in the Templates folder.
  set_.name = u"";
  EXPECT_EQ(toUtf8(makeRef<AGPCache>(*session_, set_)->cacheFile()),
            (templates() / "cache" / "cache.xml").string());
  // A name that climbs out of the templates folder is refused.
  set_.name = u"..";
  EXPECT_THROW(makeRef<AGPCache>(*session_, set_), AutomationError);
  // The refusal comes before any folder is made one level above Templates.
  EXPECT_FALSE(std::filesystem::exists(docs_.path() / "Vantorel" / "cache"));
}

}  // namespace
}  // namespace vantorel
