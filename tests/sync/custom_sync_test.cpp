// Reports follow their source tables, and custom views their queries; what cannot be read
// leaves the object as it was with one change record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/unicode.hpp"
#include "sync/custom_sync.hpp"
#include "sync_fixture.hpp"

namespace vantorel::test {
namespace {

using Strings = std::vector<std::string>;

// Adds report helpers to the sync fixture: a report is a REPORT table whose kTblRptSrc setting
// names its source table.
class CustomSync : public SyncFixture {
 protected:
  AGPTable& addReport(const std::u16string& name, const std::u16string& source,
                      const std::vector<ColumnSpec>& fields) {
    AGPTable& report = addTable(name, fields, u"REPORT");
    report.properties().setting(kTblRptSrc) = Variant(source);
    return report;
  }
  // Gives a table setting as UTF-8 text, so it can be compared with plain string literals.
  std::string text(const std::u16string& t, SettingSlot slot) {
    return toUtf8(settingAsText(table(t).properties().setting(slot)));
  }
  // makeRun(u"") builds the run given to SyncReport, which syncs only the named report; the result
  // is the run's log as record strings.
  Strings syncReport(const std::u16string& name) {
    SyncRun run = makeRun(u"");
    SyncReport(run, name);
    return records(run.log);
  }
};

TEST_F(CustomSync, AReportFollowsItsSourceAndKeepsItsOwnSettings) {
  addTable(u"orders", {{u"id"}, {u"amount", 202}, {u"placed", 7}, {u"Status", 200}});
  addReport(u"sales", u"orders", {{u"id"}, {u"amount"}, {u"gone"}, {u"status", 200}});
  // The report's status differs from the source's Status only in case, so it is logged as a
  // rename, not as a delete and an add. The amount field, declared without a type, shows as type 3
  // and takes the source's 202, placed is added, and gone is deleted.
  EXPECT_EQ(syncReport(u"sales"),
            (Strings{"C|Field|sales|status|Rename status to Status|sales|Status",
                     "C|Field|sales|amount|Change type from 3 to 202||",
                     "A|Field|sales|placed|Add field||", "D|Field|sales|gone|Delete field||"}));
  // Kept fields stay where they were, the renamed one included, and the added field comes last.
  EXPECT_EQ(fieldNames(u"sales"), (Strings{"id", "amount", "Status", "placed"}));
  // The retyped and the respelt field keep the user's settings.
  EXPECT_EQ(caption(u"sales", u"amount"), "sales.amount");
  EXPECT_EQ(caption(u"sales", u"Status"), "sales.status");
  EXPECT_EQ(field(u"sales", u"amount").FldType(), 202);
  EXPECT_EQ(text(u"sales", kTblCustomError), "");
}

TEST_F(CustomSync, AReportWhoseSourceCannotBeFollowedKeepsItsFields) {
  addTable(u"listed", {});
  // A table whose kTblLoaded is false is the not-loaded case; broken is a custom view carrying an
  // error.
  table(u"listed").properties().setting(kTblLoaded) = Variant(false);
  addTable(u"broken", {{u"id"}}, u"CUSTOMVIEW");
  table(u"broken").properties().setting(kTblCustomError) = Variant(u"syntax error");
  struct Case {
    const char16_t* source;
    const char* message;
  } cases[] = {
      {u"missing", "Vantorel: Source Table not found"},
      {u"listed", "Vantorel: Source Table not loaded"},
      {u"broken", "Vantorel: Source Table Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets its own report, r_missing, r_listed or r_broken, so the cases do not touch
    // each other's tables.
    const std::u16string name = std::u16string(u"r_") + c.source;
    addReport(name, c.source, {{u"id"}, {u"x"}});
    // Every unreadable source gives exactly one REPORT change record, with the message in its
    // fifth field.
    EXPECT_EQ(syncReport(name),
              Strings{"C|REPORT|" + toUtf8(name) + "||" + std::string(c.message) + "||"});
    EXPECT_EQ(fieldNames(name), (Strings{"id", "x"}));
    EXPECT_EQ(text(name, kTblCustomError), c.message);
  }
}

TEST_F(CustomSync, ACustomViewWhoseQueryFailsKeepsItsFields) {
  addTable(u"summary", {{u"n"}, {u"m"}}, u"CUSTOMVIEW");
  table(u"summary").properties().setting(kTblCustomSQL) = Variant(u"SELECT n, m FROM nowhere");
  // The session's last error is cleared first, so the check at the end shows the failed query left
  // nothing there.
  agp_->session().lastErrorText.clear();
  SyncRun run = makeRun(u"");
  SyncCustom(run, u"summary");
  const Strings log = records(run.log);
  ASSERT_EQ(log.size(), 1u);
  // Only the start of the record is fixed, since the message after it comes from the database.
  EXPECT_EQ(log[0].rfind("C|CUSTOMVIEW|summary||", 0), 0u) << log[0];
  EXPECT_EQ(fieldNames(u"summary"), (Strings{"n", "m"}));
  EXPECT_NE(text(u"summary", kTblCustomError), "");
  // The query's failure is stored on the view's kTblCustomError setting, not in the session.
  EXPECT_EQ(toUtf8(agp_->session().lastErrorText), "");
}

TEST_F(CustomSync, TheReportPassVisitsEveryReport) {
  addTable(u"orders", {{u"id"}, {u"placed", 7}});
  addReport(u"a", u"orders", {{u"id"}});
  addReport(u"b", u"orders", {{u"id"}, {u"placed", 7}});
  // This run is made with no argument, and SyncReports goes through every report, not one named
  // report.
  SyncRun run = makeRun();
  SyncReports(run);
  // Report b already matches orders, so only a is logged, getting the placed field.
  EXPECT_EQ(records(run.log), (Strings{"A|Field|a|placed|Add field||"}));
  // The whole pass, covering both reports, records a single Opened event.
  EXPECT_EQ(recorder_->events(ui::RecordingBackend::Event::Kind::Opened).size(), 1u);
}

}  // namespace
}  // namespace vantorel::test
