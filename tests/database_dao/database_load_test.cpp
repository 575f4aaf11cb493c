#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "agp/agp.hpp"
#include "database/database_load.hpp"
#include "database_dao/damaged_access_file.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/registry_test_support.hpp"
#include "model/database.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "support/failure_text.hpp"
#include "surface/load_entries.hpp"

namespace vantorel {
namespace {

// A load started without the project (the database object's own loaders) quotes as the
// database's last load did, whatever the setting and kind were then.
TEST(DatabaseLoad, TheRecordedQuotesGiveBackTheSettingThatChoseThem) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  const char16_t* settings[] = {
      u"", u"Square Bracket", u"Double Quote", u"Single Quote", u"Backquote", u"None"};
  const char16_t* kinds[] = {u"ACCESS", u"Microsoft SQL Server", u"MySQL", u"PostgreSQL", u"Oracle",
                             u"SQLite"};
  for (const char16_t* setting : settings) {
    for (const char16_t* dbms : kinds) {
      SCOPED_TRACE(toUtf8(setting) + " / " + toUtf8(dbms));
      auto db = makeRef<AGPDatabase>(*session);
      const SqlQuote chosen = SetSqlQuote(setting, dbms);
      AGProperties& bag = db->properties();
      bag.setting(kDBDBMSName) = Variant(std::u16string(dbms));
      bag.setting(kDBQuoteS) = Variant(chosen.open);
      bag.setting(kDBQuoteE) = Variant(chosen.close);
      EXPECT_EQ(recordedSqlQuote(*db), chosen);
      EXPECT_EQ(SetSqlQuote(recordedSqlQuoteSetting(*db), dbms), chosen);
    }
  }
  // Before any load the kind chooses.
  EXPECT_EQ(recordedSqlQuoteSetting(*makeRef<AGPDatabase>(*session)), u"");
}

// The entry that started a load tells the user what the load went on past, and gives the
// failure's reason as LastErrorText; a failure without one leaves the text as it was.
TEST(DatabaseLoad, TheEntryShowsTheNoticesAndSetsTheReasonOnce) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  auto recording = std::make_shared<ui::RecordingBackend>();
  ui::setBackendForTesting(recording);
  struct Case {
    Expected<> outcome;
    std::int16_t result;
    std::u16string text;
  } cases[] = {
      {{}, 0, u"before"},
      {Failure{u"", 1}, 1, u"before"},
      {Failure{u"refused", 3}, 3, u"refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    DatabaseLoad load(*session);
    load.notices.add(Notice{u"Queries not loaded due to ADOX Error: x"});
    load.notices.add(Notice{u"second"});
    session->lastErrorText = u"before";
    recording->clearEvents();
    EXPECT_EQ(reportLoad(*session, load, c.outcome), c.result);
    EXPECT_EQ(session->lastErrorText, c.text);
    const auto said = recording->events(ui::RecordingBackend::Event::Kind::Asked);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].question.text, load.notices.items()[0].text);
    EXPECT_EQ(said[1].question.text, load.notices.items()[1].text);
  }
  ui::setBackendForTesting(nullptr);
}

class DatabaseLoadNotices : public test::RegistryTest {};

// A file whose stored queries cannot be read loads its tables; what the load went on past reaches
// the user once, from the entry, whichever entry ran the load.
TEST_F(DatabaseLoadNotices, TheEntryThatRanTheLoadShowsWhatItWentOnPast) {
  spillStore(machineFile(), "");
  const std::filesystem::path file = dir_.path() / "q.mdb";
  std::filesystem::copy_file(
      std::filesystem::path(VANTOREL_TEST_DATA) / "access" / "queryTestV2000.mdb", file);
  // The stored queries' own table.
  test::damageTableDefinitions(
      file, [](std::string_view page) { return test::namesColumn(page, u"Expression"); });
  const std::u16string path = fromUtf8(file.string());
  const Ref<AGP> project = makeRef<AGP>();
  project->AddProj(u"Shop");
  const std::function<void()> entries[] = {
      [&] {
        EXPECT_EQ(toUtf8(test::failureText(LoadDB(*project, {u"", u"ACCESS", u"db/q.mdb", path}))),
                  "");
      },
      [&] { LoadTable(*project, u"Table1"); },
      [&] {
        EXPECT_EQ(LoadDAODB(*makeRef<AGPDatabase>(project->session()), {path, path}), 0);
      },
  };
  auto recording = std::make_shared<ui::RecordingBackend>();
  ui::setBackendForTesting(recording);
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(i);
    if (i == 1) {
      ASSERT_TRUE(project->UnLoadTable(u"Table1"));
    }
    recording->clearEvents();
    entries[i]();
    EXPECT_EQ(toUtf8(project->session().lastErrorText), "");
    // Other messages (the reserved words' reload) are not the load's.
    std::vector<std::u16string> notices;
    for (const auto& e : recording->events(ui::RecordingBackend::Event::Kind::Asked)) {
      if (e.question.text.starts_with(u"Queries not loaded")) notices.push_back(e.question.text);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(
        notices[0].starts_with(u"Queries not loaded due to ADOX Error: The stored queries "
                               u"cannot be read."))
        << toUtf8(notices[0]);
  }
  EXPECT_TRUE(project->DB()->tables().tableExist(Variant(u"Table1")));
  ui::setBackendForTesting(nullptr);
  project->UnLoadDB();
}

}  // namespace
}  // namespace vantorel
