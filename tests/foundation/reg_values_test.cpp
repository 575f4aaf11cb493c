/*
 * Tests GetRegValue and SetRegValue against the file-backed registry stores that
 * test::RegistryTest provides: a user file and a machine file in .reg text form. Each call goes
 * through the session's cRegistry and records the stored type in session.lastRegValueType, which
 * the cases check next to the value. show renders a Variant as its type code and text; 8 is a
 * string, 3 a long, and 8209 a byte array. The cases cover round trips, reading raw hex layouts,
 * copying values exactly, misses, refused writes, errors on unparsable stores, the shipped machine
 * store, and per-session state.
 */
#include "foundation/reg_values.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/automation_error.hpp"
#include "platform/text/unicode.hpp"
#include "registry_test_support.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

using test::byteArray;
using test::show;

// The key that every value written by these tests goes under.
constexpr char16_t kKey[] = u"Software\\Vantorel\\4.0\\Test";

class RegValuesTest : public test::RegistryTest {
 protected:
  const Ref<EngineSession> session_ = makeRef<EngineSession>();
  EngineSession& session = *session_;
};

TEST_F(RegValuesTest, EveryWritableTypeRoundTrips) {
  // Sets a known variable for this test so its expansion has a fixed result; PATH is read for the
  // %PATH% case.
  test::ScopedEnv set("VANTOREL_REG_TEST", "/opt/set");
  const char* pathVariable = getenv("PATH");
  const std::string path = pathVariable ? pathVariable : "";
  struct Case {
    std::int32_t writeType;
    Variant written;
    std::string read;  // as show() gives it
    std::int32_t storedType;
  };
  // Text holding a %NAME% reference is stored as type 2 and expanded on read; an unset name such
  // as %VANTOREL_NOPE% still makes it type 2 but stays literal. "50%", "%%" and "100%% sure" hold
  // no reference and stay type 1. A type 5 write is stored as 4 (0x01020304 reads 16909060). The
  // number 42 written as type 1 becomes the text "42".
  const std::vector<Case> cases = {
      {1, u"plain", "8:plain", 1},
      {2, u"no reference", "8:no reference", 1},
      {1, u"%PATH%", "8:" + path, 2},
      {2, u"%VANTOREL_REG_TEST%\\lang", "8:/opt/set\\lang", 2},
      {1, u"50%", "8:50%", 1},
      {1, u"%%", "8:%%", 1},
      {1, u"100%% sure", "8:100%% sure", 1},
      {1, u"%VANTOREL_NOPE%", "8:%VANTOREL_NOPE%", 2},
      {2, u"50% of %VANTOREL_NOPE%\\x", "8:50% of %VANTOREL_NOPE%\\x", 2},
      {1, u"Ünï 日本 😀", "8:\\u220n\\u239 \\u26085\\u26412 \\u55357\\u56832", 1},
      {1, Variant(std::int32_t{42}), "8:42", 1},
      {1, Variant(), "8:", 1},
      {4, Variant(std::int32_t{31}), "3:31", 4},
      {4, Variant(std::int16_t{-2}), "3:-2", 4},
      {5, Variant(std::int32_t{0x01020304}), "3:16909060", 4},
      {3, byteArray({0, 1, 255}), "8209:[0]0,1,255,", 3},
      {3, byteArray({}), "8209:[0]", 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::u16string name = u"V" + fromUtf8(std::to_string(n++));
    SCOPED_TRACE(show(c.written));
    SetRegValue(session, u"HKCU", kKey, name, c.writeType, c.written);
    // Reset before each read so the check sees the type this read set, not the write's.
    session.lastRegValueType = -1;
    EXPECT_EQ(show(GetRegValue(session, u"HKCU", kKey, name)), c.read);
    EXPECT_EQ(session.lastRegValueType, c.storedType);
  }
  // The text went to the file as UTF-8, not through a code page.
  EXPECT_NE(test::readFile(userFile()).find("\"Ünï 日本 😀\""), std::string::npos);
}

TEST_F(RegValuesTest, ReadsEveryStoredTypeSafely) {
  test::ScopedEnv set("VANTOREL_REG_TEST", "/opt/set");
  // ShortBig's single byte 01 reads 16777216, so short big-endian data is padded on the right.
  // LongDword keeps only its first four bytes. Qword and type 0 come back as byte arrays, and a
  // string without a terminator still reads "ab".
  spillStore(userFile(),
             "[HKEY_CURRENT_USER\\T]\n"
             "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
             "\"Big\"=hex(5):00,00,01,02\n"
             "\"BigNegative\"=hex(5):ff,ff,ff,fe\n"
             "\"ShortBig\"=hex(5):01\n"
             "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
             "\"None\"=hex(0):\n"
             "\"NoBytes\"=hex(1):\n"
             "\"NoTerminator\"=hex(1):61,00,62,00\n"
             "\"ShortDword\"=hex(4):2a\n"
             "\"LongDword\"=hex(4):01,00,00,00,ff,ff,ff,ff\n"
             "\"Expand\"=hex(2):25,00,56,00,41,00,4e,00,54,00,4f,00,52,00,45,00,4c,00,5f,00,52,"
             "00,45,00,47,00,5f,00,54,00,45,00,53,00,54,00,25,00,00,00\n");
  const std::vector<std::tuple<const char16_t*, std::string, std::int32_t>> cases = {
      {u"Multi", "8:a\\u0b\\u0", 7},
      {u"Big", "3:258", 5},
      {u"BigNegative", "3:-2", 5},
      {u"ShortBig", "3:16777216", 5},
      {u"Qword", "8209:[0]1,2,3,4,5,6,7,8,", 11},
      {u"None", "8209:[0]", 0},
      {u"NoBytes", "8:", 1},
      {u"NoTerminator", "8:ab", 1},
      {u"ShortDword", "3:42", 4},
      {u"LongDword", "3:1", 4},
      {u"Expand", "8:/opt/set", 2},
  };
  for (const auto& [name, read, type] : cases) {
    SCOPED_TRACE(toUtf8(name));
    EXPECT_EQ(show(GetRegValue(session, u"HKCU", u"T", name)), read);
    EXPECT_EQ(session.lastRegValueType, type);
  }
}

// Values read with GetRegValue and written back with the type it reported, as the first-run
// copy does, are stored exactly as they were.
TEST_F(RegValuesTest, CopyThroughTheAccessorKeepsEveryValueExactly) {
  // One value of each stored type. The copy loop reads each value from HKLM and writes it to HKCU
  // with the type that the read reported.
  const std::string values =
      "\"Text\"=\"x\"\n"
      "\"Keep\"=hex(2):25,00,4e,00,4f,00,50,00,45,00,25,00,00,00\n"
      "\"Number\"=dword:0000001f\n"
      "\"Bytes\"=hex:01,02,03\n"
      "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
      "\"Big\"=hex(5):00,00,00,01\n"
      "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
      "\"None\"=hex(0):\n\n";
  spillStore(machineFile(), "[HKEY_LOCAL_MACHINE\\S]\n" + values);
  cRegistry& registry = session.registry;
  // ClassKey and SectionKey choose the hive and key; both must be set before EnumerateValues.
  registry.ClassKey(kHkeyLocalMachine);
  registry.SectionKey(u"S");
  std::vector<std::u16string> names;
  std::int32_t count = 0;
  ASSERT_TRUE(registry.EnumerateValues(names, count));
  ASSERT_EQ(count, 8);
  for (const auto& name : names) {
    Variant value = GetRegValue(session, u"HKLM", u"S", name);
    SetRegValue(session, u"HKCU", u"S", name, session.lastRegValueType, value);
  }
  // Type 5 is written as a plain dword holding the same number.
  // The store is sealed: a line below the header, and its last line.
  std::string expected =
      "Windows Registry Editor Version 5.00\n"
      "; Written whole: the last line is \"; end of store\".\n"
      "\n[HKEY_CURRENT_USER\\S]\n" +
      values + "; end of store\n";
  // 18 is the length of "hex(5):00,00,00,01", so the type 5 line is the one difference from the
  // source.
  expected.replace(expected.find("hex(5):00,00,00,01"), 18, "dword:00000001");
  EXPECT_EQ(test::readFile(userFile()), expected);
}

TEST_F(RegValuesTest, MissingValueLeavesLastTypeAsItWas) {
  SetRegValue(session, u"HKCU", kKey, u"N", 4, Variant(std::int32_t{7}));
  GetRegValue(session, u"HKCU", kKey, u"N");
  ASSERT_EQ(session.lastRegValueType, 4);
  // A missing value or key leaves the last type as it was.
  EXPECT_TRUE(GetRegValue(session, u"HKCU", kKey, u"Missing").isEmpty());
  EXPECT_EQ(session.lastRegValueType, 4);
  EXPECT_TRUE(GetRegValue(session, u"HKCU", u"No\\Such\\Key", u"N").isEmpty());
  EXPECT_EQ(session.lastRegValueType, 4);
  // A write sets the accessor's type, which a following miss hands on.
  SetRegValue(session, u"HKCU", kKey, u"S", 1, u"text");
  // The write set the type to 1, and the following miss hands that on.
  EXPECT_TRUE(GetRegValue(session, u"HKCU", kKey, u"Missing").isEmpty());
  EXPECT_EQ(session.lastRegValueType, 1);
}

TEST_F(RegValuesTest, DwordWritesTakeOnlyIntegers) {
  SetRegValue(session, u"HKCU", kKey, u"D", 4, Variant(std::int32_t{5}));
  const std::string before = test::readFile(userFile());
  for (const Variant& value :
       {Variant(true), Variant(u"123"), Variant(1.5), Variant(), Variant(std::uint8_t{1})}) {
    SCOPED_TRACE(show(value));
    EXPECT_NO_THROW(SetRegValue(session, u"HKCU", kKey, u"D", 4, value));
    EXPECT_NO_THROW(SetRegValue(session, u"HKCU", kKey, u"D", 5, value));
    EXPECT_EQ(test::readFile(userFile()), before);
  }
  EXPECT_EQ(show(GetRegValue(session, u"HKCU", kKey, u"D")), "3:5");
}

TEST_F(RegValuesTest, OnlyExactHklmReadsTheMachineStore) {
  spillStore(machineFile(), "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"machine\"\n");
  spillStore(userFile(), "[HKEY_CURRENT_USER\\K]\n\"V\"=\"user\"\n");
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", u"K", u"V")), "8:machine");
  // Only the exact text HKLM picks the machine store; lower case or an empty Variant falls to the
  // user store, while key and value names match in any case.
  EXPECT_EQ(show(GetRegValue(session, u"hklm", u"K", u"V")), "8:user");
  EXPECT_EQ(show(GetRegValue(session, u"HKCU", u"k", u"v")), "8:user");
  EXPECT_EQ(show(GetRegValue(session, Variant(), u"K", u"V")), "8:user");
}

TEST_F(RegValuesTest, MachineStoreRefusesWrites) {
  spillStore(machineFile(), "[HKEY_LOCAL_MACHINE\\K]\n\"V\"=\"machine\"\n");
  const std::string before = test::readFile(machineFile());
  try {
    // The machine store is read-only; the error quotes HKLM's predefined handle as a signed
    // number, and the file stays unchanged.
    SetRegValue(session, u"HKLM", u"K", u"V", 1, u"changed");
    ADD_FAILURE() << "written";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.source(), u"vantorel4.cRegistry");
    EXPECT_EQ(e.description(),
              u"Failed to set registry value Key: '-2147483646',Section: 'K',Key: 'V' to value: "
              u"'changed'");
  }
  EXPECT_EQ(test::readFile(machineFile()), before);
}

TEST_F(RegValuesTest, UnparsableStoreIsReportedAndKept) {
  // The fourth line holds a name with no value, so the error points at file:4:4 both on read and
  // on write, and the file is left untouched.
  const std::string broken =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"V\"\n";
  test::writeFile(userFile(), broken);
  try {
    GetRegValue(session, u"HKCU", u"K", u"V");
    ADD_FAILURE() << "read";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 26001);
    EXPECT_NE(e.description().find(fromUtf8(userFile().string()) + u":4:4: "), std::u16string::npos)
        << toUtf8(e.description());
  }
  try {
    SetRegValue(session, u"HKCU", u"K", u"V", 1, u"x");
    ADD_FAILURE() << "written";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 26001);
    EXPECT_NE(e.description().find(u"Failed to set registry value Key: '-2147483647'"),
              std::u16string::npos);
    EXPECT_NE(e.description().find(fromUtf8(userFile().string()) + u":4:4: "),
              std::u16string::npos);
  }
  EXPECT_EQ(test::readFile(userFile()), broken);
}

TEST_F(RegValuesTest, ShippedMachineStoreHoldsTheGeneralSettings) {
  // The shipped store comes from the build's data folder, and VANTOREL_DATA is what the type 2
  // paths such as LanguageFolder expand with.
  test::ScopedEnv data("VANTOREL_DATA_DIR", VANTOREL_DATA_DIR);
  test::ScopedEnv folder("VANTOREL_DATA", "/opt/vantorel/data");
  const std::u16string general = u"Software\\Vantorel\\4.0\\Settings\\General";
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", general, u"LanguageFolder")),
            "8:/opt/vantorel/data/languages");
  EXPECT_EQ(session.lastRegValueType, 2);
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", general, u"Keyword")),
            "8:/opt/vantorel/data/keywords.xml");
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", general, u"ScriptEngineTimeout")), "3:60000");
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", general, u"UnloadThresholdCount")), "3:20");
  EXPECT_EQ(show(GetRegValue(session, u"HKLM", general, u"MaxProjectBackupCount")), "3:10");

  cRegistry& registry = session.registry;
  registry.ClassKey(kHkeyLocalMachine);
  std::vector<std::u16string> names;
  std::int32_t count = 0;
  registry.SectionKey(u"Software\\Vantorel\\4.0\\Settings");
  // Subkeys of Settings as the shipped machine store holds them.
  registry.EnumerateSections(names, count);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Chart", u"Database", u"Field", u"General",
                                                u"Project", u"Table", u"Trendline"}));
  registry.SectionKey(u"Software\\Vantorel\\4.0");
  registry.EnumerateSections(names, count);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"AdvancedFilters", u"Extensions", u"Settings"}));
}

TEST_F(RegValuesTest, EachSessionHasItsOwnAccessorAndLastType) {
  SetRegValue(session, u"HKCU", kKey, u"N", 4, Variant(std::int32_t{1}));
  GetRegValue(session, u"HKCU", kKey, u"N");
  cRegistry* mine = &session.registry;
  cRegistry* theirs = nullptr;
  std::int32_t theirLastType = -1;
  // A session made on another thread starts with lastRegValueType 0 and its own cRegistry,
  // whatever this session did before.
  std::thread([&] {
    const Ref<EngineSession> other = makeRef<EngineSession>();
    theirs = &other->registry;
    theirLastType = other->lastRegValueType;
  }).join();
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(theirLastType, 0);
  EXPECT_EQ(session.lastRegValueType, 4);
  EXPECT_EQ(&session.registry, mine);
}

}  // namespace
}  // namespace vantorel
