/*
 * Checks that a generation run which stops part way, through a raising page script, a cancel or a
 * missing control file, gives back what it took. Every progress display it opened is closed, the
 * project's parse engine and extra references are gone, and a later run over the same site gives
 * the same files as a run into a fresh folder. Each case gets its own fixture, template name and
 * site folder. A cancelling backend is swapped in only for the case that cancels.
 */
#include <functional>
#include <memory>

#include "foundation/engine_session.hpp"
#include "generation_run_support.hpp"
#include "platform/automation/automation_error.hpp"
#include "support/test_files.hpp"
#include "surface/generation_entries.hpp"

namespace vantorel::test {
namespace {

using Kind = ui::RecordingBackend::Event::Kind;

// Maps each regular file under site, by its path relative to site, to its content. Folders are
// skipped, so an empty site gives an empty map.
std::map<std::string, std::string> contents(const fsys::path& site) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fsys::recursive_directory_iterator(site)) {
    if (entry.is_regular_file()) {
      files[fsys::relative(entry.path(), site).string()] = test::readFile(entry.path());
    }
  }
  return files;
}

class RunReleaseTest : public GenerationRunTest {};

// A run that ends half way leaves nothing of itself behind: its progress display is closed, its
// engines (which hold the project) are gone, and the next run makes the same site as a first one.
TEST_F(RunReleaseTest, AFailedRunLeavesNothingBehind) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
    bool cancels;
  };
  const std::vector<Case> cases = {
      {"a page script raises",
       [this] {
         Files files = defaultFiles();
         files["report.htm"] = "<!--## Err.Raise 5 ##-->\r\n";
         writeTemplate(files);
       },
       false},
      {"cancel between tables", [] {}, true},
      {"no control file",
       [this] {
         Files files = defaultFiles();
         files.erase("control.xml");
         writeTemplate(files);
       },
       false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The fixture is rebuilt for each case and torn down at its end, so no case sees another
    // case's project state.
    SetUp();
    // A template set of the case's own, so that no earlier case's unpacked files stand in.
    templateName_ += std::to_string(i);
    writeTemplate(defaultFiles());
    site_ = dir_.path() / ("site" + std::to_string(i));
    fsys::create_directories(site_);
    set(u"Destination", Variant(u16(site_)));
    c.arrange();
    std::shared_ptr<ui::RecordingBackend> inUse = ui_;
    if (c.cancels) inUse = std::make_shared<CancellingBackend>();
    ui::setBackendForTesting(inUse);
    // Taken before the run, so a run that keeps any reference it took shows up as a larger count.
    const std::size_t projectRefs = proj_->refCount();
    bool raised = false;
    try {
      generateSite(*proj_);
    } catch (const AutomationError& e) {
      raised = true;
      EXPECT_EQ(e.number(), -1) << c.name;
    }
    EXPECT_EQ(raised, c.cancels) << c.name;
    EXPECT_FALSE(proj_->session().lastErrorText.empty()) << c.name;
    EXPECT_FALSE(proj_->exParseEngine()) << c.name;
    EXPECT_EQ(proj_->refCount(), projectRefs) << c.name;
    EXPECT_FALSE(inUse->events(Kind::Opened).empty()) << c.name;
    EXPECT_EQ(inUse->events(Kind::Opened).size(), inUse->events(Kind::Closed).size()) << c.name;
    ui::setBackendForTesting(ui_);

    // Restores the default files that arrange may have changed, before the follow-up runs.
    writeTemplate(defaultFiles());
    generate();
    const auto again = contents(site_);
    site_ = dir_.path() / ("fresh" + std::to_string(i));
    fsys::create_directories(site_);
    set(u"Destination", Variant(u16(site_)));
    generate();
    EXPECT_EQ(contents(site_), again) << c.name;
    // Two empty maps would also compare equal, so the follow-up run must have produced files.
    EXPECT_FALSE(again.empty()) << c.name;
    TearDown();
  }
  // The loop ends with TearDown, and the fixture's own TearDown still runs after the test, so the
  // fixture is set up once more.
  SetUp();
}

}  // namespace
}  // namespace vantorel::test
