/*
 * Tests the loader of a custom settings XML file. loadFrom parses a file into a document, and
 * LoadSettingType and LoadSettingValue look a setting up by section name and id. LoadSettings
 * reads the file path from the ConfigFile registry value under settingsKey() and shows a message
 * box when the file cannot be loaded. A recording UI backend is installed for each test, so
 * boxTexts tells whether any box was asked. Further cases check that the shared per-session
 * instance reads the file only when it is created and that a failed first load is told on a notice
 * list instead of in a box.
 */
#include "foundation/custom_settings.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "foundation/reg_values.hpp"
#include "foundation/settings_key.hpp"
#include "foundation/variant_description.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "support/temp_home.hpp"

namespace vantorel {
namespace {

using Kind = ui::RecordingBackend::Event::Kind;
using test::describe;

// Each entry exercises one rule that Lookups checks. Plain is repeated, and the first one wins.
// One value is entity-quoted and one single-quoted, and both come back without quotes. Count is an
// Integer that does not parse, and Odd has an unknown type. There is also a lower-case section, a
// second Project section, and an element spelled Section.
const char kSettingsFile[] = R"(<?xml version="1.0"?>
<zt-setting>
  <section name="Project">
    <setting id="Plain" value="&quot;quoted&quot;"/>
    <setting id="Empty" type="" value="'x'"/>
    <setting id="Flag" type="Boolean" value="1"/>
    <setting id="Count" type="Integer" value="many"/>
    <setting id="Size" type="Long" value="70000"/>
    <setting id="Ratio" type="double" value="0.25"/>
    <setting id="Odd" type="Date" value="3/5/2009"/>
    <setting id="Plain" value="second"/>
  </section>
  <section name="project">
    <setting id="Lower" value="lower"/>
  </section>
  <section name="Project">
    <setting id="Plain" value="later section"/>
    <setting id="Late" type="Long" value="7"/>
  </section>
  <Section name="Project"><setting id="Hidden" value="h"/></Section>
</zt-setting>
)";

class CustomSettingsTest : public ::testing::Test {
 protected:
  // Questions go to the recording backend instead of a real box, so each test can count them;
  // TearDown removes it so later tests record nothing.
  void SetUp() override { ui::setBackendForTesting(rec); }
  void TearDown() override { ui::setBackendForTesting(nullptr); }

  // Writes the bytes unchanged (binary, so no newline translation) into the temp folder and
  // returns the path as UTF-16, the form that loadFrom and the registry value take.
  std::u16string write(const std::string& name, const std::string& text) {
    const auto p = dir.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return fs::fromNative(p);
  }
  // Texts of every question asked through the backend, in order; an empty result means no message
  // box was shown.
  std::vector<std::u16string> boxTexts() const {
    std::vector<std::u16string> out;
    for (const auto& e : rec->events(Kind::Asked)) out.push_back(e.question.text);
    return out;
  }

  std::shared_ptr<ui::RecordingBackend> rec = std::make_shared<ui::RecordingBackend>();
  test::TempDir dir;
  Ref<AGPSettings> settings = makeRef<AGPSettings>();
};

TEST_F(CustomSettingsTest, Lookups) {
  // The result is discarded; hasDocument is what the test checks.
  static_cast<void>(settings->loadFrom(write("s.xml", kSettingsFile)));
  ASSERT_TRUE(settings->hasDocument());
  struct Case {
    const char16_t* section;
    const char16_t* id;
    const char* type;
    const char* value;
  };
  // The type column is the type attribute as written ("double" keeps its case), "String" when the
  // attribute is absent or empty, and "" when nothing is found. Count reads type Integer yet value
  // Empty because "many" is no number, and Odd's Date value stays the text 3/5/2009.
  const Case cases[] = {
      {u"Project", u"Plain", "String", "String:quoted"},
      {u"Project", u"Empty", "String", "String:x"},
      {u"Project", u"Flag", "Boolean", "Boolean:True"},
      {u"Project", u"Count", "Integer", "Empty"},
      {u"Project", u"Size", "Long", "Long:70000"},
      {u"Project", u"Ratio", "double", "Double:0.25"},
      {u"Project", u"Odd", "Date", "String:3/5/2009"},
      {u"Project", u"Late", "Long", "Long:7"},  // found in the later section of the same name
      {u"project", u"Plain", "", "Empty"},      // section names match with case
      {u"project", u"Lower", "String", "String:lower"},
      {u"Project", u"plain", "", "Empty"},
      {u"Project", u"Missing", "", "Empty"},
      {u"Project", u"Hidden", "", "Empty"},  // element names match with case
      {u"", u"Plain", "", "Empty"},
      {u"Project", u"", "", "Empty"},
  };
  for (const Case& c : cases) {
    // Labels a failing row with its section and id.
    SCOPED_TRACE(toUtf8(c.section) + "/" + toUtf8(c.id));
    EXPECT_EQ(toUtf8(settings->LoadSettingType(c.section, c.id)), c.type);
    EXPECT_EQ(describe(settings->LoadSettingValue(c.section, c.id)), c.value);
  }
  // Scripts reach the same members by name.
  EXPECT_EQ(describe(settings->call(u"LoadSettingValue", {Variant(std::u16string(u"Project")),
                                                          Variant(std::u16string(u"Flag"))})),
            "Boolean:True");
  // No lookup, not even one that misses, shows a box.
  EXPECT_TRUE(boxTexts().empty());

  // Another root element: a document, but no sections and no message.
  static_cast<void>(
      settings->loadFrom(write("o.xml",
                               "<settings><section name='Project'>"
                               "<setting id='Flag' value='1'/></section></settings>")));
  EXPECT_TRUE(settings->hasDocument());
  // A file with another root element still loads as a document, but it yields no sections, so the
  // type is "".
  EXPECT_EQ(settings->LoadSettingType(u"Project", u"Flag"), u"");
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(CustomSettingsTest, UnloadableFilesShowTheMessageAndFindNothing) {
  const std::u16string good = write("good.xml", kSettingsFile);
  // Each path fails in its own way: empty, nonexistent, zero bytes, unclosed elements, and a
  // folder instead of a file.
  const std::u16string paths[] = {
      u"",
      fs::fromNative(dir.path() / "missing.xml"),
      write("empty.xml", ""),
      write("broken.xml", "<zt-setting><section name='Project'>"),
      fs::fromNative(dir.path()),
  };
  for (const std::u16string& path : paths) {
    // Loading the good file first shows that a failed LoadSettings drops the document held before.
    static_cast<void>(settings->loadFrom(good));
    ASSERT_TRUE(settings->hasDocument());
    // Clearing events makes boxTexts count only this round's box.
    rec->clearEvents();
    // The box comes from LoadSettings, which reads the file the registry names.
    SetRegValue(settings->session(), Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
                Variant(std::u16string(u"ConfigFile")), kRegSz, Variant(path));
    EXPECT_FALSE(settings->call(u"LoadSettings", {}).boolValue());
    EXPECT_FALSE(settings->hasDocument());
    EXPECT_EQ(settings->LoadSettingType(u"Project", u"Flag"), u"");
    EXPECT_TRUE(settings->LoadSettingValue(u"Project", u"Flag").isEmpty());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], u"Unable to load custom setting file: '" + path + u"'. Please check.");
    EXPECT_EQ(rec->events(Kind::Asked)[0].question.buttons,
              std::vector<ui::Answer>{ui::Answer::OK});
  }
}

TEST_F(CustomSettingsTest, TheLoaderItselfShowsNothing) {
  const std::u16string missing = fs::fromNative(dir.path() / "missing.xml");
  SetRegValue(settings->session(), Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
              Variant(std::u16string(u"ConfigFile")), kRegSz, Variant(missing));
  // load returns the failure text without asking anything; only LoadSettings turns it into a box.
  const Expected<> loaded = settings->load(settings->session());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.failure().text,
            u"Unable to load custom setting file: '" + missing + u"'. Please check.");
  SetRegValue(settings->session(), Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
              Variant(std::u16string(u"ConfigFile")), kRegSz,
              Variant(write("good.xml", kSettingsFile)));
  EXPECT_TRUE(settings->load(settings->session()).ok());
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(CustomSettingsTest, SharedInstanceReadsTheRegistryOnce) {
  const std::u16string path = write("shared.xml", kSettingsFile);
  // A new thread with its own session; asking SharedSettings twice for that session gives the same
  // object.
  std::thread([&] {
    const Ref<EngineSession> session = makeRef<EngineSession>();
    SetRegValue(*session, Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
                Variant(std::u16string(u"ConfigFile")), kRegSz, Variant(path));
    EXPECT_EQ(describe(SharedSettings(*session).LoadSettingValue(u"Project", u"Size")),
              "Long:70000");
    EXPECT_EQ(&SharedSettings(*session), &SharedSettings(*session));
    // The file is read at creation only, until LoadSettings asks again.
    std::filesystem::remove(std::filesystem::path(toUtf8(path)));
    EXPECT_EQ(describe(SharedSettings(*session).LoadSettingValue(u"Project", u"Size")),
              "Long:70000");
    // An explicit LoadSettings rereads the missing file, fails, drops the document and shows the
    // one box counted after the join.
    EXPECT_FALSE(SharedSettings(*session).call(u"LoadSettings", {}).boolValue());
    EXPECT_TRUE(SharedSettings(*session).LoadSettingValue(u"Project", u"Size").isEmpty());
  }).join();
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(settingsKey(), u"Software\\Vantorel\\4.0\\Settings");
}

// The first use reads the file for no operation of its own: a failed load is told on the list of
// the caller's operation when it gives one, else on the session's, and only there.
TEST_F(CustomSettingsTest, TheFirstUseTellsAFailedLoadOnTheCallersListElseTheSessions) {
  const std::u16string broken = write("broken.xml", "<zt-setting><section name='Project'>");
  const Notice told{u"Unable to load custom setting file: '" + broken + u"'. Please check."};
  struct Case {
    const char* name;
    bool callerHasAList;
  };
  for (const Case c : {Case{"the caller's list", true}, Case{"the session's list", false}}) {
    SCOPED_TRACE(c.name);
    const Ref<EngineSession> session = makeRef<EngineSession>();
    SetRegValue(*session, Variant(std::u16string(u"HKCU")), Variant(settingsKey()),
                Variant(std::u16string(u"ConfigFile")), kRegSz, Variant(broken));
    NoticeList load;
    // Two uses per session: the first creates and loads the shared instance, and the second reuses
    // it, so the notice appears once.
    for (int use = 0; use < 2; ++use) {
      AGPSettings& shared =
          c.callerHasAList ? SharedSettings(*session, load) : SharedSettings(*session);
      EXPECT_EQ(shared.LoadSettingType(u"Project", u"Flag"), u"");
    }
    // Told once, at the first use.
    EXPECT_EQ(load.items(), c.callerHasAList ? std::vector<Notice>{told} : std::vector<Notice>{});
    EXPECT_EQ(session->notices.items(),
              c.callerHasAList ? std::vector<Notice>{} : std::vector<Notice>{told});
  }
  // In both routes the failure is told as a notice, never as a box.
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(CustomSettingsTest, RandomAndTruncatedFilesNeverCrash) {
  const std::string valid = kSettingsFile;
  // A fixed seed makes all 300 rounds repeat the same way on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    // Keeps a prefix of random length, from 0 up to the whole text, then overwrites 0 to 3 random
    // bytes (rng() % 4).
    std::string text = valid.substr(0, rng() % (valid.size() + 1));
    // The loop stops on empty text, so the modulo below never divides by zero.
    for (int i = static_cast<int>(rng() % 4); i > 0 && !text.empty(); --i) {
      text[rng() % text.size()] = static_cast<char>(rng() % 256);
    }
    static_cast<void>(settings->loadFrom(write("fuzz.xml", text)));
    const std::u16string type = settings->LoadSettingType(u"Project", u"Flag");
    const Variant value = settings->LoadSettingValue(u"Project", u"Flag");
    // Garbled text may still parse, so results are only required to be empty when no document was
    // kept.
    if (!settings->hasDocument()) {
      EXPECT_EQ(type, u"");
      EXPECT_TRUE(value.isEmpty());
    }
  }
}

}  // namespace
}  // namespace vantorel
