// The synchronisation driver: what it refuses to run on, and what a run leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"
#include "surface/schema_entries.hpp"
#include "sync/sync_driver.hpp"
#include "sync_fixture.hpp"

namespace vantorel::test {
namespace {

// Fixture that points the session's report folder at a subfolder of the test directory and counts
// what is left there, so each test can tell whether a run of the synchronisation driver wrote a
// log. The tests call SynchronizeDB, SynchronizeWith or RunSyncPasses on the project that
// SyncFixture builds. They then check the session's error text, the model's tables and fields, and
// the number of log files.
class SyncDriver : public SyncFixture {
 protected:
  void SetUp() override {
    SyncFixture::SetUp();
    // The folder is not created here, and logFiles counts a missing folder as zero files, so a
    // test that expects no log passes whether or not the folder was ever made.
    reportFolder_ = dir_.path() / "reports";
    agp_->session().reportFolder = fromUtf8(reportFolder_.string());
  }
  std::size_t logFiles() const {
    // directory_iterator throws on a path that does not exist, and a run that never logged leaves
    // no folder at all.
    if (!std::filesystem::exists(reportFolder_)) return 0;
    // Counts every entry, files and subfolders alike, so any stray file in the folder counts as a
    // log.
    return static_cast<std::size_t>(std::distance(
        std::filesystem::directory_iterator(reportFolder_), std::filesystem::directory_iterator()));
  }
  std::filesystem::path reportFolder_;
};

TEST_F(SyncDriver, NothingHappensWithoutADatabase) {
  agp_->UnLoadDB();
  // A marker: if the text is unchanged afterwards, the call returned without writing an error.
  agp_->session().lastErrorText = u"earlier";
  SynchronizeDB(*agp_);
  EXPECT_EQ(toUtf8(agp_->session().lastErrorText), "earlier");
  EXPECT_EQ(logFiles(), 0u);
}

TEST_F(SyncDriver, ASnapshotThatCannotBeTakenLeavesItsMessageAndNoLog) {
  addTable(u"orders", {{u"id"}});
  agp_->properties().setting(kProjSyncLog) = Variant(u"");
  // SynchronizeDB reads its own snapshot and does not use snapshot_. When that read fails, the
  // text is set, the one table stays and no log is written.
  SynchronizeDB(*agp_);
  EXPECT_NE(agp_->session().lastErrorText, u"");
  EXPECT_EQ(db().tables().count(), 1);
  EXPECT_EQ(logFiles(), 0u);
}

TEST_F(SyncDriver, AnEmptyOrPartialSnapshotRunsNoPassAndSaysWhy) {
  addTable(u"orders", {{u"id"}, {u"placed"}});
  addTable(u"totals", {{u"sum"}}, u"VIEW");
  struct Case {
    const char* name;
    bool record;
    const char16_t* tableListError;
    const char16_t* viewListError;
    const char* says;
  } cases[] = {
      {"tables unread", true, u"permission denied", u"",
       "The list of tables could not be read! permission denied"},
      {"views unread", true, u"", u"timeout", "The list of views could not be read! timeout"},
      {"nothing at all", false, u"", u"", "The database holds no table or view!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh empty snapshot for each case, so a record or list error from the previous case
    // cannot leak into the next.
    snapshot_ = makeRef<AGPSchema>();
    // Taken at its word, this snapshot would delete the view and a column of the table.
    if (c.record) addRecord(u"orders", {{u"id"}});
    snapshot_->database().tableListError = c.tableListError;
    snapshot_->database().viewListError = c.viewListError;
    // failureText is empty on success, so the find checks that the reason was given: the fixed
    // sentence followed by the provider's message.
    const std::string why = toUtf8(failureText(SynchronizeWith(*agp_, snapshot_)));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    // Neither the view missing from the snapshot nor the missing column 'placed' was removed: two
    // tables and two fields of orders remain.
    EXPECT_EQ(db().tables().count(), 2);
    EXPECT_EQ(table(u"orders").fields().count(), 2);
    EXPECT_EQ(logFiles(), 0u);
  }
}

TEST_F(SyncDriver, AnEmptyDatabaseMayMeetAnEmptyProject) {
  // An empty project meeting an empty database succeeds and still writes one file, the header-only
  // log.
  EXPECT_EQ(toUtf8(failureText(SynchronizeWith(*agp_, snapshot_))), "");
  EXPECT_EQ(logFiles(), 1u);
}

TEST_F(SyncDriver, AFailedLogComesAfterTheKeysAreSet) {
  addTable(u"orders", {{u"id"}, {u"no"}});
  // The key comes from the database, and the keys are set after the log failed.
  addRecord(u"orders", {{u"id"}, {u"no"}}).TblKey = u"no";
  // A plain file where the report folder should be makes the log unwritable, yet the key 'no' from
  // the record is still applied.
  test::writeFile(reportFolder_, "a file, not a folder");
  const std::string message = toUtf8(RunSyncPasses(*agp_, snapshot_).logFailure);
  // rfind from position 0 checks that the message begins with this prefix.
  EXPECT_EQ(message.rfind("Vantorel: The synchronization log could not be written: ", 0), 0u)
      << message;
  EXPECT_EQ(toUtf8(settingAsText(table(u"orders").properties().setting(kTblKey))), "no");
}

TEST_F(SyncDriver, ARunWithoutChangesWritesTheHeaderOnly) {
  addTable(u"orders", {{u"id"}});
  addRecord(u"orders", {{u"id"}});
  EXPECT_EQ(toUtf8(RunSyncPasses(*agp_, snapshot_).logFailure), "");
  EXPECT_EQ(logFiles(), 1u);
  // With nothing to change, one header-only file is written, but the project's log setting is left
  // empty rather than naming it.
  EXPECT_EQ(toUtf8(agp_->SyncLog()), "");
  EXPECT_EQ(db().tables().count(), 1);
}

}  // namespace
}  // namespace vantorel::test
