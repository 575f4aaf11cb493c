// The check a project load runs (AutoSync) against a changed database: the question is asked,
// Keep leaves the project as it was saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/engine_session.hpp"
#include "model/database.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "schema_db/schema_db.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"
#include "surface/project_file_entries.hpp"

namespace vantorel::test {
namespace {

// Installs a RecordingBackend as the UI for each test, so the questions a load asks are recorded
// and answered from its queue. TearDown removes it before the base teardown runs.
class AutoSyncDb : public SchemaDbTest {
 protected:
  void SetUp() override {
    SchemaDbTest::SetUp();
    ui::setBackendForTesting(ui_);
  }
  void TearDown() override {
    ui::setBackendForTesting(nullptr);
    SchemaDbTest::TearDown();
  }
  // Keeps only the keep-or-update questions among the recorded ones, so other questions a load may
  // ask do not change the counts.
  std::vector<ui::Question> keepOrUpdateQuestions() const {
    std::vector<ui::Question> out;
    for (const auto& e : ui_->events(ui::RecordingBackend::Event::Kind::Asked)) {
      if (e.question.kind == ui::QuestionKind::KeepOrUpdate) out.push_back(e.question);
    }
    return out;
  }
  std::shared_ptr<ui::RecordingBackend> ui_ = std::make_shared<ui::RecordingBackend>();
};

TEST_F(AutoSyncDb, ChangedDatabaseAsksAndKeepLeavesTheProject) {
  for (const Dbms server : kAllDbms) {
    SCOPED_TRACE(dbmsName(server));
    // Events are cleared for each server, so the question counts below belong to that server
    // alone.
    ui_->clearEvents();
    const std::u16string cs = freshShop(server);
    const Ref<AGP> first = loadProject(cs);
    ASSERT_TRUE(first->DB());
    const std::filesystem::path saved =
        databases().folder() / (std::string("auto-") + dbmsName(server) + ".vtp");
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*first, fromUtf8(saved.string())))), "");

    // Unchanged: no question. A load fills in what the file lacked (the mail server), so the
    // project as loaded once is what later loads are compared with.
    const Ref<AGP> same = makeRef<AGP>(session_);
    projects_.push_back(same);
    same->call(u"Load", {Variant(fromUtf8(saved.string()))});
    EXPECT_EQ(toUtf8(err()), "");
    EXPECT_TRUE(keepOrUpdateQuestions().empty());
    // The project is saved again after that load, and this file, not the first save, becomes the
    // baseline for the byte comparison.
    ASSERT_EQ(toUtf8(failureText(saveProjectFile(*same, fromUtf8(saved.string())))), "");
    const std::string original = test::readFile(saved);

    // Adds a column to orders, so the saved project no longer matches the database.
    run(cs, {u"ALTER TABLE orders ADD COLUMN note VARCHAR(20)"});
    // Both modes must ask exactly once and keep. Attended, a Keep answer is queued; unattended, no
    // answer is queued.
    for (const bool unattended : {false, true}) {
      ui_->clearEvents();
      ui_->setUnattended(unattended);
      if (!unattended) ui_->queueAnswer(ui::Answer::Keep);
      const Ref<AGP> again = makeRef<AGP>(session_);
      projects_.push_back(again);
      again->call(u"Load", {Variant(fromUtf8(saved.string()))});
      EXPECT_EQ(toUtf8(err()), "");
      const std::vector<ui::Question> asked = keepOrUpdateQuestions();
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].text,
                u"Database has been modified since last change. Do you want to keep old "
                u"definition or update to new definition?");
      EXPECT_TRUE(again->syncKeepAnswer());
      // Keep leaves orders with the 4 fields of the saved file, without the new note column.
      EXPECT_EQ(again->DB()->tables().find(u"orders")->fields().count(), 4);
      const std::filesystem::path resaved = databases().folder() / "resaved.vtp";
      ASSERT_EQ(toUtf8(failureText(saveProjectFile(*again, fromUtf8(resaved.string())))), "");
      const std::string again_saved = test::readFile(resaved);
      // The resaved file must equal the baseline byte for byte. firstDifference shows where they
      // part.
      EXPECT_TRUE(again_saved == original)
          << "unattended " << unattended << " " << firstDifference(again_saved, original);
    }
    // Resets the mode and takes the notices raised by these loads, so the next server starts
    // without them.
    ui_->setUnattended(false);
    ui::takeNotices();
  }
}

}  // namespace
}  // namespace vantorel::test
