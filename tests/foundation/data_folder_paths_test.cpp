// Which stored paths follow the program to its data folder, and which are the user's own.
#include "foundation/data_folder_paths.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::fromUtf8;
using vantorel::toUtf8;

TEST(DataFolderPaths, DefaultsOfOtherDataFoldersFollowTheProgram) {
  const vantorel::test::TempDir dir;
  const fs::path current = dir.path() / "current", other = dir.path() / "other",
                 mine = dir.path() / "mine";
  // current and other are laid out like data folders, with machine.reg, keywords.xml and
  // templates/usercode.vbs. mine holds only keywords.xml, so the cases can tell a data folder from
  // a user's folder that happens to hold a file of the same name.
  for (const fs::path& folder : {current, other}) {
    vantorel::test::writeFile(folder / "machine.reg", "Windows Registry Editor Version 5.00\n");
    vantorel::test::writeFile(folder / "keywords.xml", "<keywords/>");
    vantorel::test::writeFile(folder / "templates" / "usercode.vbs", "'");
  }
  vantorel::test::writeFile(mine / "keywords.xml", "<keywords/>");
  // The gone folder is never created, so its case covers a stored path whose folder no longer
  // exists.
  const std::string gone = (dir.path() / "gone").string();
  const std::string here = current.string();

  // In these cases a stored path is moved under here only when it ends with the machine value's
  // tail after %VANTOREL_DATA% and lies outside the user's folder. For example, other/keywords.xml
  // becomes here/keywords.xml. mine/keywords.xml, other/mine.xml, a relative path, the bare tail,
  // and a machine value outside the data folder all stay as stored.
  const struct {
    const char* label;
    std::string stored;
    const char* machine;
    std::string expected;
  } cases[] = {
      {"another program's data folder", other.string() + "/keywords.xml",
       "%VANTOREL_DATA%/keywords.xml", here + "/keywords.xml"},
      {"a data folder that is gone", gone + "/share/vantorel/templates/usercode.vbs",
       "%VANTOREL_DATA%/templates/usercode.vbs", here + "/templates/usercode.vbs"},
      {"backslashes in the machine value", gone + "/languages", "%VANTOREL_DATA%\\languages",
       here + "/languages"},
      {"this program's own", here + "/keywords.xml", "%VANTOREL_DATA%/keywords.xml",
       here + "/keywords.xml"},
      {"the user's own file", (mine / "keywords.xml").string(), "%VANTOREL_DATA%/keywords.xml",
       (mine / "keywords.xml").string()},
      {"the user's own folder, its file missing", (mine / "templates" / "usercode.vbs").string(),
       "%VANTOREL_DATA%/templates/usercode.vbs", (mine / "templates" / "usercode.vbs").string()},
      {"another file of another data folder", other.string() + "/mine.xml",
       "%VANTOREL_DATA%/keywords.xml", other.string() + "/mine.xml"},
      {"a machine value not in the data folder", other.string() + "/keywords.xml",
       "/etc/keywords.xml", other.string() + "/keywords.xml"},
      {"a relative path", "share/vantorel/keywords.xml", "%VANTOREL_DATA%/keywords.xml",
       "share/vantorel/keywords.xml"},
      {"the machine value's tail alone", "/keywords.xml", "%VANTOREL_DATA%/keywords.xml",
       "/keywords.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // followDataFolder takes the stored path, the machine value and the current data folder, all
    // converted to UTF-16.
    EXPECT_EQ(
        toUtf8(vantorel::followDataFolder(fromUtf8(c.stored), fromUtf8(c.machine), fromUtf8(here))),
        c.expected);
  }
}

}  // namespace
