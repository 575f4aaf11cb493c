/*
 * Tests the section cache, which cuts text into named sections between session start and end
 * markers, stores them under a file name, and looks them up by file and section. expandSection
 * then follows include markers across the cached files and returns a section as a list of pieces
 * together with an outcome that reports cycles, too deep nesting or too large a result. The last
 * test reaches the same cache through the parser's GetSession, which hands the pieces back as a
 * zero-based array. entriesOf and piecesOf flatten results into strings, so each case is one
 * comparison.
 */
#include "templates/file_cache.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "support/temp_home.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/section_expansion.hpp"
#include "templates/template_parser.hpp"

namespace vantorel {
namespace {

// Builds one well-formed section with lowercase markers.
std::u16string section(std::u16string_view name, std::u16string_view body) {
  return u"<!--##session " + std::u16string(name) + u"##-->" + std::u16string(body) +
         u"<!--##/session##-->";
}

// The cache's entries as "file/section=content;".
std::u16string entriesOf(const AGPFileCache& cache) {
  std::u16string out;
  for (const AGPFileCache::Entry& e : cache.entries()) {
    out += e.file + u"/" + e.section + u"=" + e.content + u";";
  }
  return out;
}

TEST(FileCacheTest, CutsNamedSections) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  struct Case {
    std::u16string text;
    std::u16string entries;
  };
  // Marker words ignore case, spaces around a name are trimmed, and a name may follow session with
  // no space, as sessionc gives c. An unclosed start marker takes in the text up to the next end
  // marker, so open holds the later start marker and ok, and later is still cut on its own.
  const std::vector<Case> cases = {
      {section(u"a", u"x"), u"f/a=x;"},
      {u"<!--##SESSION  b ##-->\r\ny\r\n<!--##/Session##-->", u"f/b=\r\ny\r\n;"},
      {u"<!--##sessionc##-->z<!--##/session##-->", u"f/c=z;"},
      // The later content of a name wins and keeps the first place.
      {section(u"a", u"1") + section(u"b", u"2") + section(u"a", u"3"), u"f/a=3;f/b=2;"},
      // A start marker without an end marker after it is dropped, later ones still count.
      {u"<!--##session lost##-->never closed", u""},
      {u"<!--##session open##-->" + section(u"later", u"ok"),
       u"f/open=<!--##session later##-->ok;f/later=ok;"},
      {u"<!--##session noclose", u""},
      {u"text only", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    // A fresh cache for each case keeps entries from one text out of the next.
    auto cache = makeRef<AGPFileCache>(*session);
    cache->addText(c.text, u"f");
    EXPECT_EQ(toUtf8(entriesOf(*cache)), toUtf8(c.entries));
  }
  auto cache = makeRef<AGPFileCache>(*session);
  cache->addText(section(u"a", u"x"), u"f");
  // Look-ups compare file and section names with case, and a miss gives an empty string.
  EXPECT_EQ(cache->GetSession(u"f", u"a"), u"x");
  EXPECT_EQ(cache->GetSession(u"f", u"A"), u"");
  EXPECT_EQ(cache->GetSession(u"F", u"a"), u"");
  cache->Clear();
  EXPECT_EQ(cache->size(), 0u);
}

TEST(FileCacheTest, AddFileReadsMarkedUtf8AndSkipsMissingFiles) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  test::TempDir dir;
  const std::string path = (dir.path() / "page.htm").string();
  {
    std::ofstream out(path, std::ios::binary);
    // The UTF-8 byte order mark is dropped and the two-byte é is decoded, as the expected entry
    // shows.
    out << "\xEF\xBB\xBF<!--##session s##-->caf\xC3\xA9<!--##/session##-->";
  }
  auto cache = makeRef<AGPFileCache>(*session);
  // AddFile is reached both by named call and directly; the missing file adds no entry.
  cache->call(u"AddFile", {Variant(fromUtf8(path)), Variant(u"page.htm")});
  cache->AddFile(fromUtf8((dir.path() / "missing.htm").string()), u"missing.htm");
  EXPECT_EQ(toUtf8(entriesOf(*cache)), "page.htm/s=caf\xC3\xA9;");
  // The same file added again replaces its sections in place.
  cache->AddFile(fromUtf8(path), u"page.htm");
  EXPECT_EQ(cache->size(), 1u);
}

// The pieces joined with "|".
std::u16string piecesOf(const std::vector<std::u16string>& pieces) {
  std::u16string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? u"|" : u"") + pieces[i];
  return out;
}

TEST(FileCacheTest, ExpandsIncludesToAnyDepth) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto cache = makeRef<AGPFileCache>(*session);
  cache->addText(section(u"main", u"a<!--##include other.htm/inner##-->b") +
                     section(u"only", u"<!--##include other.htm / inner ##-->") +
                     section(u"plain", u"whole text") +
                     section(u"bad", u"x<!--##include a/b/c##-->y") +
                     section(u"noslash", u"x<!--##include other.htm##-->y") +
                     section(u"open", u"x<!--##include other.htm/inner") +
                     section(u"absent", u"[<!--##include other.htm/none##-->]") +
                     section(u"deep", u"0<!--##include other.htm/level1##-->9"),
                 u"page.htm");
  cache->addText(section(u"inner", u"I") +
                     section(u"level1", u"1<!--##include other.htm/level2##-->8") +
                     section(u"level2", u"2<!--##include page.htm/plain##-->7"),
                 u"other.htm");
  struct Case {
    std::u16string section;
    std::u16string pieces;
    std::size_t count;
  };
  // Each include splits its section into the text before it, the included content and the text
  // after it, even when these are empty, so only gives three pieces with empty ends. Spaces around
  // names are trimmed. An include with no slash or too many yields nothing, an unclosed one stays
  // as literal text, and a missing section yields one empty piece. deep flattens two levels in
  // other.htm and one back in page.htm into seven pieces.
  const std::vector<Case> cases = {
      {u"main", u"a|I|b", 3},       {u"only", u"|I|", 3},
      {u"plain", u"whole text", 1}, {u"bad", u"x|y", 2},
      {u"noslash", u"x|y", 2},      {u"open", u"x|<!--##include other.htm/inner", 2},
      {u"absent", u"[||]", 3},      {u"deep", u"0|1|2|whole text|7|8|9", 7},
      {u"missing", u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.section));
    const templates::ExpandedSection expanded =
        templates::expandSection(*cache, u"page.htm", c.section);
    const std::vector<std::u16string>& pieces = expanded.pieces;
    EXPECT_EQ(toUtf8(piecesOf(pieces)), toUtf8(c.pieces));
    EXPECT_EQ(pieces.size(), c.count);
    // Missing sections and malformed includes are not failures.
    EXPECT_TRUE(expanded.outcome.ok());
  }
}

TEST(FileCacheTest, IncludeCyclesAndRunawayNestingStopWithTheirSection) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto cache = makeRef<AGPFileCache>(*session);
  std::u16string chain;
  // n0 to n69 each include the next, so the chain is 70 levels deep and the last include names a
  // section that does not exist.
  for (int i = 0; i < 70; ++i) {
    chain += section(u"n" + toU16(i), u"<!--##include f/n" + toU16(i + 1) + u"##-->");
  }
  std::u16string wide;
  // Each w section includes the next one twice, so the piece count doubles at every level, about 2
  // to the 40th from w0.
  for (int i = 0; i < 40; ++i) {
    wide += section(u"w" + toU16(i), u"<!--##include f/w" + toU16(i + 1) +
                                         u"##--><!--##include f/w" + toU16(i + 1) + u"##-->");
  }
  cache->addText(section(u"self", u"a<!--##include f/self##-->b") +
                     section(u"x", u"<!--##include f/y##-->") +
                     section(u"y", u"<!--##include f/z##-->") +
                     section(u"z", u"z<!--##include f/x##-->") + chain + wide,
                 u"f");
  struct Case {
    std::u16string section;
    std::u16string message;
  };
  // Starting at n10 reaches n70 only 60 levels down, within the 64-level limit, so no message;
  // from n0 the limit is crossed at n65.
  const std::vector<Case> cases = {
      {u"self",
       u"***Include cycle: section \"self\" of \"f\" includes itself (f/self -> f/self)! "
       u"Generation failed!"},
      {u"x",
       u"***Include cycle: section \"x\" of \"f\" includes itself (f/x -> f/y -> f/z -> "
       u"f/x)! Generation failed!"},
      {u"n0",
       u"***Includes nested deeper than 64 levels at section \"n65\" of \"f\", included "
       u"from section \"n64\" of \"f\"! Generation failed!"},
      {u"n10", u""},
      {u"w0",
       u"***Includes of section \"w0\" of \"f\" expand to more than 1000000 pieces or "
       u"268435456 characters! Generation failed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.section));
    const templates::ExpandedSection expanded = templates::expandSection(*cache, u"f", c.section);
    EXPECT_EQ(toUtf8(test::failureText(expanded.outcome)), toUtf8(c.message));
    // Even a failed expansion returns some pieces.
    EXPECT_FALSE(expanded.pieces.empty());
  }
}

TEST(FileCacheTest, ParserHandsOutSectionsOfTheSharedCache) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // Two separate SharedFileCache calls on one session see the same cache, so the include in s
  // finds u, which is added afterwards.
  SharedFileCache(*session).addText(section(u"s", u"a<!--##include t.htm/u##-->c"), u"t.htm");
  SharedFileCache(*session).addText(section(u"u", u"b"), u"t.htm");
  auto parser = makeRef<AGParser>(session);
  const Variant pieces = parser->call(u"GetSession", {Variant(u"t.htm"), Variant(u"s")});
  ASSERT_TRUE(pieces.isArray());
  const SafeArray& array = pieces.arrayValue();
  // The array is one-dimensional, starts at 0 and holds the pieces a, b and c.
  EXPECT_EQ(array.bound(1).lower, 0);
  ASSERT_EQ(array.bound(1).count, 3);
  EXPECT_EQ(toString(array.at(0)) + toString(array.at(1)) + toString(array.at(2)), u"abc");
  const Variant none = parserGetSession(*parser, u"t.htm", u"none");
  // A missing section still comes back as an array, holding one element.
  EXPECT_EQ(none.arrayValue().bound(1).count, 1);
}

}  // namespace
}  // namespace vantorel
