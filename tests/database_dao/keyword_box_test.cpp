// A keyword file that cannot be read as a database load begins: the load goes on, and its entry
// tells of the file first, in the keyword list's own box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "database/load_arguments.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/registry_test_support.hpp"
#include "model/database.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "surface/load_entries.hpp"

namespace vantorel {
namespace {

using Kind = ui::RecordingBackend::Event::Kind;

class KeywordBox : public test::RegistryTest {
 protected:
  void SetUp() override {
    spillStore(machineFile(), "");
    ui::setBackendForTesting(rec_);
    agp_ = makeRef<AGP>();
    agp_->AddProj(u"Shop");
  }
  void TearDown() override {
    agp_->UnLoadDB();
    ui::setBackendForTesting(nullptr);
  }
  std::shared_ptr<ui::RecordingBackend> rec_ = std::make_shared<ui::RecordingBackend>();
  Ref<AGP> agp_;
};

TEST_F(KeywordBox, LoadDBShowsTheKeywordFileFirstAndStillLoads) {
  // A list that loaded last time shows the box for the next failure.
  const std::filesystem::path good = dir_.path() / "good.xml";
  std::ofstream(good, std::ios::binary)
      << "<Vantorel.keyword><keyword value='If'/></Vantorel.keyword>";
  ASSERT_TRUE(SharedKeywords(agp_->session()).load(fromUtf8(good.string())));
  const std::u16string missing = fromUtf8((dir_.path() / "missing.xml").string());
  SetRegValue(agp_->session(), Variant(u"HKCU"), Variant(installation().generalKey),
              Variant(u"Keyword"), 1, Variant(missing));
  rec_->clearEvents();

  const std::filesystem::path file =
      std::filesystem::path(VANTOREL_TEST_DATA) / "access" / "queryTestV2000.mdb";
  DatabaseLoadArguments a;
  a.sDbType = u"ACCESS";
  a.sPath = u"db/queryTestV2000.mdb";
  a.sPhyPath = fromUtf8(file.string());
  // Through the member, which empties a text an earlier call left.
  agp_->session().lastErrorText = u"earlier";
  agp_->call(u"LoadDB", {Variant(u""), Variant(a.sDbType), Variant(a.sPath), Variant(a.sPhyPath),
                         Variant(false), Variant(u""), Variant(u""), Variant(u""), Variant(u"")});

  EXPECT_EQ(toUtf8(agp_->session().lastErrorText), "");
  ASSERT_TRUE(agp_->DB());
  EXPECT_GT(agp_->DB()->tables().count(), 0);
  const std::vector<ui::RecordingBackend::Event> shown = rec_->events(Kind::Asked);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].question.text,
            u"Load keyword file \"" + missing + u"\" failed. Please check your keyword file.");
  EXPECT_EQ(shown[0].question.title, u"Vantorel");
  EXPECT_EQ(shown[0].question.icon, ui::Icon::Exclamation);
  EXPECT_EQ(shown[0].question.buttons, std::vector<ui::Answer>{ui::Answer::OK});
}

}  // namespace
}  // namespace vantorel
