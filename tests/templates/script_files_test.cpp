/*
 * Checks readScriptFile on three files and a missing one. A UTF-8 mark selects UTF-8, other bytes
 * are read in the system code page, and an empty file gives empty text. A missing file gives empty
 * text and one notice in the list passed in; only a list built with tryShowNotice turns that
 * notice into a box.
 */
#include "templates/script_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/unicode.hpp"
#include "platform/ui/recording_backend.hpp"
#include "platform/ui/ui.hpp"
#include "support/temp_home.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel {
namespace {

TEST(ScriptFilesTest, ReadsByByteOrderMarkAndReportsMissingFiles) {
  test::TempDir dir;
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"\xEF\xBB\xBFx = \"caf\xC3\xA9\"", u"x = \"caf\u00e9\""},  // UTF-8 with its mark
      {"x = \"caf\xE9\"", u"x = \"caf\u00e9\""},                  // the system code page
      {"", u""},
  };
  auto backend = std::make_shared<ui::RecordingBackend>();
  ui::setBackendForTesting(backend);
  // Notices added to shown also go to tryShowNotice, which puts them on screen through the UI
  // backend.
  NoticeList shown(&tryShowNotice);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto path = dir.path() / ("s" + std::to_string(i) + ".vbs");
    std::ofstream(path, std::ios::binary) << cases[i].first;
    EXPECT_EQ(toUtf8(readScriptFile(fromUtf8(path.string()), shown)), toUtf8(cases[i].second));
  }
  EXPECT_TRUE(backend->events(ui::RecordingBackend::Event::Kind::Asked).empty());
  const std::u16string missing = fromUtf8((dir.path() / "missing.vbs").string());
  // The reader hands the failure to its caller, which decides whether the user sees it.
  NoticeList told;
  // A plain list keeps the notice and shows nothing.
  EXPECT_EQ(readScriptFile(missing, told), u"");
  EXPECT_EQ(told.items(), std::vector<Notice>{Notice{u"Vantorel: Script file " + missing +
                                                     u" not found! Content not loaded!"}});
  EXPECT_TRUE(backend->events(ui::RecordingBackend::Event::Kind::Asked).empty());
  EXPECT_EQ(readScriptFile(missing, shown), u"");
  const auto asked = backend->events(ui::RecordingBackend::Event::Kind::Asked);
  ui::setBackendForTesting(nullptr);
  // Only the second read of the missing file showed a box.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].question.text,
            u"Vantorel: Script file " + missing + u" not found! Content not loaded!");
}

}  // namespace
}  // namespace vantorel
