// The user's defaults written from a project and read back by the next project object, and the
// first-run copy of the machine-wide settings.
#include <gtest/gtest.h>

#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "platform/automation/variant_convert.hpp"
#include "projectfile/project_defaults.hpp"
#include "projectfile/project_test_support.hpp"

namespace vantorel {
namespace {

using test::show;

// Fixture whose helper reads back a value of the user's settings in HKCU by key and name.
class DefaultsTest : public test::ProjectFileTest {
 protected:
  Variant user(const std::u16string& key, const std::u16string& name) const {
    return GetRegValue(*session_, Variant(u"HKCU"), Variant(key), Variant(name));
  }
};

TEST_F(DefaultsTest, SavedDefaultsAreTheNextProjectsDefaults) {
  // Each pass saves defaults from one project and checks them on a new project: first with every
  // setting filled in, then with every setting cleared.
  for (const bool on : {true, false}) {
    Ref<AGP> p = makeRef<AGP>(session_);
    p->SetV(u"AppHeader", Variant(on ? u"Top\r\nline" : u""));
    p->SetV(u"MultiLanguage", Variant(on));
    p->setBackupFileFlag(on);
    p->setUserCodePath(on ? u"/u/code.vbs" : u"");
    // The script timeout is the session's and is saved with the project's defaults.
    session_->scriptEngineTimeout = on ? 30 : 0;
    // Only the first pass has a database, so only that pass writes database defaults.
    if (on) addDatabase(*p, u"db").SetV(u"MaxUploadSize", u"4096");
    saveProjectDefaults(*p);

    EXPECT_EQ(show(user(installation().generalKey, u"BackupFile")),
              show(Variant(on ? u"True" : u"False")));
    EXPECT_EQ(show(user(installation().generalKey, u"ScriptEngineTimeout")),
              show(Variant(on ? 30 : 0)));
    EXPECT_EQ(show(user(installation().generalKey, u"Language")), show(Variant(u"")));
    // Set to -1 so the check below proves the new project read the saved value back into the
    // session.
    session_->scriptEngineTimeout = -1;
    Ref<AGP> next = makeRef<AGP>(session_);
    EXPECT_EQ(next->BackupFileFlag(), on);
    EXPECT_EQ(next->UserCodePath(), on ? u"/u/code.vbs" : u"");
    EXPECT_EQ(session_->scriptEngineTimeout, on ? 30 : 0);
    EXPECT_EQ(toString(next->GetV(u"AppHeader")), on ? u"Top\r\nline" : u"");
    EXPECT_EQ(toBool(next->GetV(u"MultiLanguage")), on);
  }
  // The second project had no database: the first one's database defaults stay.
  EXPECT_EQ(show(user(installation().databaseKey, u"MaxUploadSize")),
            show(Variant(std::int32_t{4096})));
}

TEST_F(DefaultsTest, FirstRunCopiesTheMachineWideFilters) {
  // Writes a machine-wide filter into the machine store; the user has no copy of it yet.
  spillStore(machineFile(),
             "[HKEY_LOCAL_MACHINE\\Software\\Vantorel\\4.0\\AdvancedFilters\\Text\\Starts]\n"
             "\"EvalString\"=\"fld & \\\" LIKE '\\\" & val & \\\"%'\\\"\"\n"
             "\"Order\"=dword:00000003\n");
  // Making the first project copies the machine-wide filters into the user's settings, both the
  // text and the number.
  Ref<AGP> p = makeRef<AGP>(session_);
  const std::u16string key = installation().advancedFiltersKey + u"\\Text\\Starts";
  EXPECT_EQ(show(user(key, u"EvalString")), show(Variant(u"fld & \" LIKE '\" & val & \"%'\"")));
  EXPECT_EQ(show(user(key, u"Order")), show(Variant(std::int32_t{3})));
}

}  // namespace
}  // namespace vantorel
