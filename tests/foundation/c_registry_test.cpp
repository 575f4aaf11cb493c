/*
 * Exercises cRegistry, an accessor set up through ClassKey, SectionKey, ValueKey and ValueType,
 * against the user and machine store files that the RegistryTest fixture provides; values are read
 * back through show as type and text. Tests cover creating keys and deleting them with their
 * subtree, listing values and subkeys, and the number, source and description raised by each
 * refused operation. They also cover defaults when nothing is stored, parse errors in the user
 * store, file-type associations under the classes root, and RegistryBatch, which holds writes in
 * memory until commit replaces the store once.
 */
#include "foundation/c_registry.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/automation_error.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "registry_test_support.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

using test::show;

class CRegistryTest : public test::RegistryTest {
 protected:
  // Builds a fresh accessor on the given root, section and value name, with no value type set.
  cRegistry at(std::int32_t classKey, std::u16string section, std::u16string value = {}) {
    cRegistry r;
    r.ClassKey(classKey);
    r.SectionKey(std::move(section));
    r.ValueKey(std::move(value));
    return r;
  }
  // Reads through a fresh accessor, so it shows what another accessor sees, e.g. "8:fallback" as
  // in the default test.
  std::string read(std::int32_t classKey, std::u16string section, std::u16string value = {}) {
    return show(at(classKey, std::move(section), std::move(value)).Value());
  }
};

TEST_F(CRegistryTest, KeysAreCreatedTestedAndDeletedWithTheirSubtree) {
  cRegistry r = at(kHkeyCurrentUser, u"A\\B\\C");
  EXPECT_FALSE(r.KeyExists());
  EXPECT_TRUE(r.CreateKey());
  // CreateKey on a key that already exists still returns true.
  EXPECT_TRUE(r.CreateKey());
  // Sections match without case, so "a\\b" finds A\\B.
  EXPECT_TRUE(at(kHkeyCurrentUser, u"a\\b").KeyExists());
  r.ValueType(kRegSz);
  r.Value(u"x");

  cRegistry top = at(kHkeyCurrentUser, u"A\\B");
  // Deleting A\\B takes its child C and C's value with it, while parent A stays.
  EXPECT_TRUE(top.DeleteKey());
  EXPECT_FALSE(r.KeyExists());
  EXPECT_FALSE(top.KeyExists());
  EXPECT_TRUE(at(kHkeyCurrentUser, u"A").KeyExists());

  r.ValueKey(u"gone");
  // With the key gone, reading its value gives the empty "0:" rather than an error.
  EXPECT_EQ(read(kHkeyCurrentUser, u"A\\B\\C", u""), "0:");
}

TEST_F(CRegistryTest, EnumerationsListValuesInOrderAndSubkeysSorted) {
  cRegistry r = at(kHkeyCurrentUser, u"E");
  r.ValueType(kRegDword);
  // The values, one with an empty name, are written in this order and listed in this same order.
  for (const char16_t* name : {u"zeta", u"Alpha", u"", u"mid"}) {
    r.ValueKey(name);
    r.Value(std::int32_t{1});
  }
  // Subkeys are created out of order, with a grandchild under b.
  for (const char16_t* name : {u"E\\b", u"E\\C", u"E\\a", u"E\\b\\deeper"}) {
    r.SectionKey(name);
    r.CreateKey();
  }
  // The lower-case "e" still finds E.
  r.SectionKey(u"e");
  // A stale entry and a count of -1 show that both outputs are replaced, not appended to.
  std::vector<std::u16string> names{u"stale"};
  std::int32_t count = -1;
  EXPECT_TRUE(r.EnumerateValues(names, count));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"zeta", u"Alpha", u"", u"mid"}));
  EXPECT_TRUE(r.EnumerateSections(names, count));
  EXPECT_EQ(count, 3);
  // Subkeys list sorted without regard to case (a, b, C), and only direct children appear, so
  // b\\deeper is left out.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"C"}));

  // A missing key lists as success with nothing found under each of these four roots, 0 included.
  for (std::int32_t root : {kHkeyCurrentUser, kHkeyLocalMachine, kHkeyClassesRoot, 0}) {
    cRegistry missing = at(root, u"No\\Such\\Key");
    names = {u"stale"};
    count = -1;
    EXPECT_TRUE(missing.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
    names = {u"stale"};
    count = -1;
    EXPECT_TRUE(missing.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.empty());
  }
}

TEST_F(CRegistryTest, FailuresRaiseTheDocumentedErrors) {
  // Seeds the machine store with K\\V = "machine", which every refused case below must leave
  // intact.
  spillStore(machineFile(), "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"machine\"\n");
  cRegistry existing = at(kHkeyCurrentUser, u"K", u"V");
  existing.ValueType(kRegSz);
  // The user store gets K\\V, so a missing value can be told apart from a missing key.
  existing.Value(u"user");

  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t number;
    std::u16string source, description;
  };
  // Most cases name the class as their source; the two binary cases give only "vantorel4" and a
  // generic description.
  const std::u16string src = u"vantorel4.cRegistry";
  const std::vector<Case> cases = {
      {"delete missing key", [&] { at(kHkeyCurrentUser, u"No\\Such").DeleteKey(); }, 26001, src,
       u"Failed to delete registry Key: '-2147483647',Section: 'No\\Such"},
      {"delete the hive", [&] { at(kHkeyCurrentUser, u"").DeleteKey(); }, 26001, src,
       u"Failed to delete registry Key: '-2147483647',Section: '"},
      {"delete machine key", [&] { at(kHkeyLocalMachine, u"K").DeleteKey(); }, 26001, src,
       u"Failed to delete registry Key: '-2147483646',Section: 'K"},
      {"delete value of missing key", [&] { at(kHkeyCurrentUser, u"No", u"V").DeleteValue(); },
       26001, src, u"Failed to open key '-2147483647',Section: 'No' for delete access"},
      {"delete missing value", [&] { at(kHkeyCurrentUser, u"K", u"X").DeleteValue(); }, 26001, src,
       u"Failed to delete registry Key: '-2147483647',Section: 'K',Key: 'X"},
      {"delete machine value", [&] { at(kHkeyLocalMachine, u"K", u"V").DeleteValue(); }, 26001, src,
       u"Failed to open key '-2147483646',Section: 'K' for delete access"},
      {"create machine key", [&] { at(kHkeyLocalMachine, u"K\\New").CreateKey(); }, 26001, src,
       u"Failed to create registry Key: 'K\\New"},
      {"write without a root",
       [&] {
         cRegistry r;
         r.ValueType(kRegDword);
         r.Value(std::int32_t{3});
       },
       26001, src, u"Failed to set registry value Key: '0',Section: '',Key: '' to value: '3'"},
      {"unstorable value name",
       [&] {
         // A newline in a value name is refused at write time, with the reason appended in
         // parentheses.
         cRegistry r = at(kHkeyCurrentUser, u"K", u"a\nb");
         r.ValueType(kRegSz);
         r.Value(u"x");
       },
       26001, src,
       u"Failed to set registry value Key: '-2147483647',Section: 'K',Key: 'a\nb' to value: 'x' "
       u"(The registry value name 'a\nb' holds a character a value name cannot have)"},
      // Refused as the value is written, not later when the batch is sent.
      {"unstorable key name in a batch",
       [&] {
         cRegistry r = at(kHkeyCurrentUser, u"K\\c\rd", u"V");
         RegistryBatch batch(r);
         r.ValueType(kRegSz);
         r.Value(u"x");
         batch.commit();
       },
       26001, src,
       u"Failed to set registry value Key: '-2147483647',Section: 'K\\c\rd',Key: 'V' to value: "
       u"'x' (The registry key name 'c\rd' holds a character a key name cannot have)"},
      {"binary from text",
       [&] {
         cRegistry r = at(kHkeyCurrentUser, u"K", u"B");
         r.ValueType(kRegBinary);
         r.Value(u"bytes");
       },
       26001, u"vantorel4", u"Application-defined or object-defined error"},
      {"binary from a variant array",
       [&] {
         cRegistry r = at(kHkeyCurrentUser, u"K", u"B");
         r.ValueType(kRegBinary);
         // A SafeArray of Variants is refused for binary just as text is.
         r.Value(Variant(SafeArray::fromValues({Variant(std::uint8_t{1})})));
       },
       26001, u"vantorel4", u"Application-defined or object-defined error"},
      {"odd association list",
       [&] {
         // Four items cannot split into Name/Text/Command triples.
         std::vector<Variant> list{u"a", u"b", u"c", u"d"};
         cRegistry().CreateAdditionalEXEAssociations(u"Cls", list);
       },
       static_cast<std::int32_t>(0x800469ACu), src,
       u"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
       u"Name/Text/Command"},
      {"associations before class",
       [&] {
         // A well-formed triple still fails on a fresh accessor, since no CreateEXEAssociation has
         // defined the class on it.
         std::vector<Variant> list{u"a", u"b", u"c"};
         cRegistry().CreateAdditionalEXEAssociations(u"Cls", list);
       },
       static_cast<std::int32_t>(0x800469ADu), src,
       u"Error - attempt to create additional associations before class defined."},
  };
  // The user store is captured before the cases so the end check proves that no refused call wrote
  // to it.
  const std::string userBefore = test::readFile(userFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // A normal return means the expected error never came.
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.source(), c.source);
      // Descriptions are compared as UTF-8, so a mismatch prints readably.
      EXPECT_EQ(toUtf8(e.description()), toUtf8(c.description));
    }
  }
  EXPECT_EQ(test::readFile(userFile()), userBefore);
  EXPECT_EQ(read(kHkeyLocalMachine, u"K", u"V"), "8:machine");
  // Fixes the value of kRegEnumError that the parse-error test checks against.
  EXPECT_EQ(kRegEnumError, -2147194454);
}

TEST_F(CRegistryTest, ReadsWithoutAStoreGiveDefault) {
  cRegistry r;
  // An accessor with no root reads Empty and finds no key.
  EXPECT_TRUE(r.Value().isEmpty());
  EXPECT_FALSE(r.KeyExists());
  r.ClassKey(kHkeyCurrentUser);
  r.SectionKey(u"Missing");
  r.Default(u"fallback");
  r.ValueType(9);
  // The missing section makes Value return Default, and the ValueType of 9 set earlier is kept
  // rather than taking the default's type.
  EXPECT_EQ(show(r.Value()), "8:fallback");
  EXPECT_EQ(r.ValueType(), 9);
}

TEST_F(CRegistryTest, EnumeratingAnUnparsableStoreRaisesWithItsPlace) {
  test::writeFile(userFile(), "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\K\n");
  cRegistry r = at(kHkeyCurrentUser, u"K");
  std::vector<std::u16string> names;
  std::int32_t count = 0;
  try {
    r.EnumerateSections(names, count);
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), kRegEnumError);
    EXPECT_NE(e.description().find(fromUtf8(userFile().string()) +
                                   u":2:21: the registry store cannot be read: missing ']'"),
              std::u16string::npos)
        << toUtf8(e.description());
  }
  // Key lookups and creation on the unreadable store raise too, not only enumeration.
  EXPECT_THROW(r.KeyExists(), AutomationError);
  EXPECT_THROW(r.CreateKey(), AutomationError);
}

TEST_F(CRegistryTest, FileTypesAreRegisteredUnderClassesRoot) {
  cRegistry r;
  // Surrounding spaces in the path are trimmed before it is quoted into each command; these
  // arguments give open, print, add and new verbs and an icon index of 2, where empty verb texts
  // take defaults such as "&Print" and "Ne&w" is used as given.
  r.CreateEXEAssociation(u"  /usr/bin/vantorel  ", u"Vantorel.Project", u"Vantorel project", u"vtp",
                         u"", true, u"", true, u"Ne&w", true, u"", 2);
  const std::vector<std::pair<std::u16string, std::string>> expected = {
      {u".vtp", "8:Vantorel.Project"},
      {u"Vantorel.Project", "8:Vantorel project"},
      {u"Vantorel.Project\\shell\\open", "8:&Open"},
      {u"Vantorel.Project\\shell\\open\\command", "8:\"/usr/bin/vantorel\" \"%1\""},
      {u"Vantorel.Project\\shell\\print", "8:&Print"},
      {u"Vantorel.Project\\shell\\print\\command", "8:\"/usr/bin/vantorel\" /p \"%1\""},
      {u"Vantorel.Project\\shell\\add", "8:&Install vtp"},
      {u"Vantorel.Project\\shell\\add\\command", "8:\"/usr/bin/vantorel\" /a \"%1\""},
      {u"Vantorel.Project\\shell\\new", "8:Ne&w"},
      {u"Vantorel.Project\\shell\\new\\command", "8:\"/usr/bin/vantorel\" /n \"%1\""},
      {u"Vantorel.Project\\DefaultIcon", "8:\"/usr/bin/vantorel\",2"},
  };
  for (const auto& [section, value] : expected) {
    SCOPED_TRACE(toUtf8(section));
    EXPECT_EQ(read(kHkeyClassesRoot, section), value);
  }
  // Nothing is written under the current-user root.
  EXPECT_FALSE(at(kHkeyCurrentUser, u".vtp").KeyExists());

  // An already quoted path is not quoted again, and this shorter call creates neither a print verb
  // nor a DefaultIcon.
  r.CreateEXEAssociation(u"\"/opt/v app\"", u"Other", u"", u"oth");
  EXPECT_EQ(read(kHkeyClassesRoot, u"Other\\shell\\open\\command"), "8:\"/opt/v app\" \"%1\"");
  EXPECT_FALSE(at(kHkeyClassesRoot, u"Other\\shell\\print").KeyExists());
  EXPECT_FALSE(at(kHkeyClassesRoot, u"Other\\DefaultIcon").KeyExists());

  // Triples of verb, menu text and command add further verbs to an existing class.
  std::vector<Variant> verbs{u"edit", u"&Edit", u"vi \"%1\"", u"view", u"&View", u"less \"%1\""};
  r.CreateAdditionalEXEAssociations(u"Other", verbs);
  EXPECT_EQ(read(kHkeyClassesRoot, u"Other\\shell\\edit"), "8:&Edit");
  EXPECT_EQ(read(kHkeyClassesRoot, u"Other\\shell\\view\\command"), "8:less \"%1\"");
}

// A long series of values reaches the store in one write: one rewrite of the whole file per
// value made saving the user's defaults take minutes. Reads see the values at once; a series
// dropped half way writes nothing.
TEST_F(CRegistryTest, ABatchWritesItsValuesInOneReplaceOfTheStore) {
  cRegistry r = at(kHkeyCurrentUser, u"S", u"first");
  r.ValueType(kRegSz);
  r.Value(u"before");
  // The file as it stands after one direct write; the batch must leave it byte for byte unchanged
  // until commit.
  const std::string before = test::readFile(userFile());
  {
    RegistryBatch batch(r);
    // 200 writes spread over subkeys K0 to K6 (i mod 7), a Dword for even i and text for odd i.
    for (int i = 0; i < 200; ++i) {
      r.SectionKey(u"S\\K" + toU16(static_cast<long long>(i % 7)));
      r.ValueKey(u"v" + toU16(static_cast<long long>(i)));
      r.ValueType(i % 2 ? kRegSz : kRegDword);
      if (i % 2) {
        r.Value(Variant(u"text " + toU16(static_cast<long long>(i))));
      } else {
        r.Value(Variant(static_cast<std::int32_t>(i)));
      }
      // Each value is visible at once through the batching accessor, although the file has not
      // changed.
      EXPECT_TRUE(r.ValueExists());
      EXPECT_EQ(test::readFile(userFile()), before) << i;
    }
    // A nested batch sends nothing of its own.
    {
      RegistryBatch inner(r);
      r.SectionKey(u"S");
      r.ValueKey(u"first");
      r.ValueType(kRegSz);
      r.Value(u"after");
      inner.commit();
    }
    EXPECT_EQ(read(kHkeyCurrentUser, u"S", u"first"), "8:before");  // another accessor
    EXPECT_EQ(show(r.Value()), "8:after");                          // this one sees it
    EXPECT_EQ(test::readFile(userFile()), before);
    // Commit writes the outer batch in one go, including the value set in the nested batch.
    batch.commit();
  }
  EXPECT_EQ(read(kHkeyCurrentUser, u"S", u"first"), "8:after");
  // i = 3 landed in K3 as text, and i = 14 in K0 (14 mod 7 = 0) as the number 14.
  EXPECT_EQ(read(kHkeyCurrentUser, u"S\\K3", u"v3"), "8:text 3");
  EXPECT_EQ(read(kHkeyCurrentUser, u"S\\K0", u"v14"), "3:14");

  const std::string committed = test::readFile(userFile());
  {
    // Leaving scope without commit discards the batch, so the file and other accessors keep
    // "after".
    RegistryBatch dropped(r);
    r.SectionKey(u"S");
    r.ValueKey(u"first");
    r.ValueType(kRegSz);
    r.Value(u"dropped");
    EXPECT_EQ(show(r.Value()), "8:dropped");
  }
  EXPECT_EQ(test::readFile(userFile()), committed);
  EXPECT_EQ(read(kHkeyCurrentUser, u"S", u"first"), "8:after");

  // Another kind of write sends what collected first, so the order of changes holds.
  {
    RegistryBatch batch(r);
    r.SectionKey(u"T\\U");
    r.ValueKey(u"v");
    r.ValueType(kRegSz);
    r.Value(u"1");
    r.SectionKey(u"T");
    // DeleteKey sends the pending T\\U value first and then deletes T, so another accessor sees
    // T\\U gone before commit.
    EXPECT_TRUE(r.DeleteKey());
    EXPECT_FALSE(at(kHkeyCurrentUser, u"T\\U").KeyExists());
    batch.commit();
  }
  EXPECT_FALSE(at(kHkeyCurrentUser, u"T").KeyExists());
}

}  // namespace
}  // namespace vantorel
