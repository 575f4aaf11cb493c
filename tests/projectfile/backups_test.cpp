// Numbered project backups, the working folders of a template and the folder clean-up.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>

#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "projectfile/project_backups.hpp"
#include "projectfile/project_test_support.hpp"
#include "projectfile/project_writer.hpp"
#include "support/failure_text.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

// Fixture for the backup tests: its helpers locate the backup folders below the test's own
// directory, read numbered copies back and set the user's maximum number of backups.
class BackupsTest : public test::ProjectFileTest {
 protected:
  std::filesystem::path backups() const { return dir_.path() / "backups"; }
  // Looks for base(1)ext through base(20)ext in backups() and maps each number found to the copy's
  // contents. A missing number is simply absent, so gaps show in the result, and copies numbered
  // above 20 are never seen.
  std::map<int, std::string> copies(const std::string& base, const std::string& ext) const {
    std::map<int, std::string> out;
    for (int n = 1; n <= 20; ++n) {
      const auto p = backups() / (base + "(" + std::to_string(n) + ")" + ext);
      if (std::filesystem::exists(p)) out[n] = test::readFile(p);
    }
    return out;
  }
  // The folder of keep.vtp's copies below backupFolder.
  std::filesystem::path keepCopies(const std::filesystem::path& backupFolder) const {
    // Converts to UTF-16 for projectBackupFolder and back, so the test compares real paths. The
    // project's copies live in a folder of their own beneath backupFolder, not directly in it.
    return toUtf8(projectBackupFolder(fromUtf8(backupFolder.string()), workFile("keep.vtp")));
  }
  // Writes MaxProjectBackupCount under HKCU with the registry type the caller gives; the test
  // passes type 1 for a string value and 4 for the others.
  void setMaximum(std::int32_t type, const Variant& value) const {
    SetRegValue(*session_, Variant(u"HKCU"), Variant(installation().generalKey),
                Variant(u"MaxProjectBackupCount"), type, value);
  }
};

TEST_F(BackupsTest, CopiesRotateByNumber) {
  // Each case lists the copy numbers already present, whether the project file exists, the
  // maximum, and the copies expected afterwards. For example, in the full set of three: new goes
  // to copy 1, c1 moves to 2, c2 moves to 3, and c3 is dropped at the maximum. With a gap after
  // copy 1, only copy 1 moves up into the free number 2, and c3 stays where it is.
  struct Case {
    const char* what;
    std::vector<int> existing;
    bool fileExists;
    std::int16_t maximum;
    std::map<int, std::string> expected;
  } cases[] = {
      {"full set of three", {1, 2, 3}, true, 3, {{1, "new"}, {2, "c1"}, {3, "c2"}}},
      {"gap after copy 1", {1, 3}, true, 10, {{1, "new"}, {2, "c1"}, {3, "c3"}}},
      {"no project file yet", {1}, false, 10, {{1, "c1"}}},
      {"maximum of one", {1, 2}, true, 1, {{1, "new"}}},
  };
  for (const Case& c : cases) {
    // Both folders are emptied for each case, so no case sees copies or a project file left by the
    // one before.
    std::filesystem::remove_all(backups());
    std::filesystem::remove_all(work());
    for (int n : c.existing) {
      test::writeFile(backups() / ("shop(" + std::to_string(n) + ").vtp"), "c" + std::to_string(n));
    }
    // Without a project file there is nothing to copy: the call still succeeds and the existing
    // copies stay as they are.
    if (c.fileExists) test::writeFile(work() / "shop.vtp", "new");
    const Expected<> copied =
        MakeBackupCopy(workFile("shop.vtp"), fromUtf8(backups().string()), c.maximum);
    // failureText turns the failed Expected into readable text for the message.
    EXPECT_TRUE(copied.ok()) << c.what << ": " << toUtf8(test::failureText(copied));
    EXPECT_EQ(copies("shop", ".vtp"), c.expected) << c.what;
  }
  // Either separator; a name without a dot gets no extension.
  test::writeFile(work() / "plain", "p");
  const Expected<> copied =
      MakeBackupCopy(fromUtf8(work().string()) + u"\\plain", fromUtf8(backups().string()), 10);
  EXPECT_TRUE(copied.ok()) << toUtf8(test::failureText(copied));
  // The copy is named plain(1) with nothing after the number.
  EXPECT_EQ(copies("plain", ""), (std::map<int, std::string>{{1, "p"}}));
}

TEST_F(BackupsTest, SaveKeepsTheUsersNumberOfBackups) {
  // Zero, a negative number and text that is no number all fall back to the default of 10, while 2
  // is taken as written.
  const std::pair<Variant, std::int16_t> maxima[] = {{Variant(std::int32_t{0}), 10},
                                                     {Variant(std::int32_t{-3}), 10},
                                                     {Variant(u"abc"), 10},
                                                     {Variant(std::int32_t{2}), 2}};
  // With nothing stored yet, the maximum is the default of 10.
  EXPECT_EQ(maxProjectBackupCount(*session_), 10);
  for (const auto& [value, expected] : maxima) {
    setMaximum(value.isString() ? 1 : 4, value);
    EXPECT_EQ(maxProjectBackupCount(*session_), expected);
  }
  Ref<AGP> p = makeRef<AGP>(session_);
  // Four saves under the names v0 to v3. The first has no earlier file to back up, and the next
  // three back up v0, v1 and v2. With a maximum of 2, copy 1 holds v2, copy 2 holds v1, and v0 has
  // been dropped.
  for (int i = 0; i < 4; ++i) {
    p->setProjName(u"v" + toU16(i));
    EXPECT_TRUE(writeProjectFile(*p, workFile("keep.vtp")));
  }
  // The backup folder the session found when the project object was made.
  const std::filesystem::path folder = keepCopies(toUtf8(session_->backupFolder));
  EXPECT_TRUE(std::filesystem::exists(folder / "keep(2).vtp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "keep(3).vtp"));
  EXPECT_NE(test::readFile(folder / "keep(1).vtp").find("ProjName=\"v2\""), std::string::npos);
}

// Each of these fails for root too: a save that cannot back up the old file raises with the
// reason and leaves the old file byte for byte, and nothing outside the backup folder changes.
TEST_F(BackupsTest, ABackupThatCannotBeMadeStopsTheSave) {
  // A file outside every backup folder, used as a link target; its contents must stay "outside"
  // after each case.
  const std::filesystem::path outside = dir_.path() / "outside.txt";
  // arrange puts the obstacle in place, backupFolder replaces the session's folder for the failing
  // save, and reason is text the error's description must contain.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::u16string backupFolder;
    std::string reason;
  } cases[] = {
      {"the backup folder's parent is a file", [&] { test::writeFile(dir_.path() / "file", "f"); },
       fromUtf8((dir_.path() / "file" / "Backup").string()), "Not a directory"},
      {"a folder stands where copy 1 goes",
       [&] { std::filesystem::create_directories(keepCopies(backups()) / "keep(1).vtp"); },
       fromUtf8(backups().string()), "Is a directory"},
      {"copy 1 is a link to a file elsewhere",
       [&] {
         std::filesystem::create_directories(keepCopies(backups()));
         std::filesystem::create_symlink(outside, keepCopies(backups()) / "keep(1).vtp");
       },
       fromUtf8(backups().string()),
       "\"" + (keepCopies(backups()) / "keep(1).vtp").string() + "\" is a symbolic link"},
      {"copy 2 is a link to a file elsewhere",
       [&] {
         test::writeFile(keepCopies(backups()) / "keep(1).vtp", "c1");
         std::filesystem::create_symlink(outside, keepCopies(backups()) / "keep(2).vtp");
       },
       fromUtf8(backups().string()),
       "\"" + (keepCopies(backups()) / "keep(2).vtp").string() + "\" is a symbolic link"},
  };
  // Restored after each case, so later cases and tests back up into the session's usual folder.
  const std::u16string kept = session_->backupFolder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(backups());
    std::filesystem::remove_all(dir_.path() / "file");
    test::writeFile(outside, "outside");
    Ref<AGP> p = makeRef<AGP>(session_);
    // The first save runs before arrange, so only the second save meets the obstacle; saved holds
    // the bytes that the failed save must leave.
    EXPECT_TRUE(writeProjectFile(*p, workFile("keep.vtp")));
    const std::string saved = test::readFile(work() / "keep.vtp");
    c.arrange();
    session_->backupFolder = c.backupFolder;
    p->setProjName(u"changed");
    // A save that returns instead of raising counts as a failure, whatever it returned.
    try {
      EXPECT_TRUE(writeProjectFile(*p, workFile("keep.vtp")));
      ADD_FAILURE() << "saved without a backup";
    } catch (const AutomationError& e) {
      EXPECT_NE(toUtf8(e.description()).find(c.reason), std::string::npos)
          << toUtf8(e.description());
    }
    session_->backupFolder = kept;
    // The failed save left the project file byte for byte as the first save wrote it.
    EXPECT_EQ(test::readFile(work() / "keep.vtp"), saved);
    EXPECT_EQ(test::readFile(outside), "outside");
  }
}

// A project file that is a link is neither backed up nor written through: the file it leads to
// stays as it was.
TEST_F(BackupsTest, ALinkedProjectFileIsRefused) {
  const std::filesystem::path elsewhere = dir_.path() / "elsewhere.vtp";
  test::writeFile(elsewhere, "elsewhere");
  std::filesystem::create_directories(work());
  // The project file itself is a link to elsewhere.vtp.
  std::filesystem::create_symlink(elsewhere, work() / "linked.vtp");
  Ref<AGP> p = makeRef<AGP>(session_);
  try {
    EXPECT_TRUE(writeProjectFile(*p, workFile("linked.vtp")));
    ADD_FAILURE() << "saved through a link";
  } catch (const AutomationError& e) {
    EXPECT_NE(toUtf8(e.description()).find("is a symbolic link"), std::string::npos)
        << toUtf8(e.description());
  }
  EXPECT_EQ(test::readFile(elsewhere), "elsewhere");
  EXPECT_TRUE(std::filesystem::is_symlink(work() / "linked.vtp"));
  // No copy was made in the linked project's backup folder.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(toUtf8(projectBackupFolder(
                                           session_->backupFolder, workFile("linked.vtp")))) /
                                       "linked(1).vtp"));
}

// What saves killed before their renames left, beside the project and among its backups, goes
// with the next save; a temporary whose writer still runs stays.
TEST_F(BackupsTest, ASaveRemovesTheTemporariesOfDeadWriters) {
  // The child exits at once and is reaped, so its pid names a process that is known to have ended;
  // that pid marks the stale temporaries below.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  Ref<AGP> p = makeRef<AGP>(session_);  // finds the backup folder
  const std::filesystem::path backupFolder = keepCopies(toUtf8(session_->backupFolder));
  // These names carry the dead child's pid, one beside the project and one among its copies.
  const std::filesystem::path stale[] = {work() / (".keep.vtp.tmp-" + dead + "-0-1-0"),
                                         backupFolder / (".keep(2).vtp.tmp-" + dead + "-4-2-0")};
  // Process 1 runs as long as the system does.
  const std::filesystem::path live[] = {work() / ".keep.vtp.tmp-1-0-1-0",
                                        backupFolder / ".keep(2).vtp.tmp-1-4-2-0"};
  for (const auto& path : stale) test::writeFile(path, "half");
  for (const auto& path : live) test::writeFile(path, "writing");
  // The save is what clears the temporaries: the stale ones must be gone afterwards, while the
  // ones carrying pid 1 must still exist.
  EXPECT_TRUE(writeProjectFile(*p, workFile("keep.vtp")));
  for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : live) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// Project files and their copies hold passwords: a new file, copy or folder is its owner's only,
// a file that has other permissions keeps them, and projects of one name in two folders keep
// copies of their own.
TEST_F(BackupsTest, ProjectFilesAndCopiesArePrivateAndNumberedPerFolder) {
  Ref<AGP> p = makeRef<AGP>(session_);
  const std::u16string backupFolder = session_->backupFolder;
  // A second folder, so a project of the same name, keep.vtp, can be saved in two places.
  const std::filesystem::path shared = dir_.path() / "shared";
  const struct {
    const char* what;
    std::filesystem::path file;
    std::optional<std::filesystem::perms> existing;  // the file's permissions before the saves
    std::filesystem::perms expected;
  } cases[] = {
      {"a new file", work() / "keep.vtp", std::nullopt, std::filesystem::perms(0600)},
      {"same name in another folder", shared / "keep.vtp", std::nullopt,
       std::filesystem::perms(0600)},
      {"a file readable by its group", shared / "group.vtp", std::filesystem::perms(0640),
       std::filesystem::perms(0640)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(c.file.parent_path());
    // A file that exists before the saves gets the case's permissions first, so the check can show
    // they are kept.
    if (c.existing) {
      test::writeFile(c.file, "old");
      std::filesystem::permissions(c.file, *c.existing);
    }
    const std::u16string file = fromUtf8(c.file.string());
    for (int i = 0; i < 3; ++i) {
      // Each save's project name is the folder's name plus the save number, for example work0,
      // work1 and work2, so each copy shows which save it holds.
      p->setProjName(fromUtf8(c.file.parent_path().filename().string()) + toU16(i));
      EXPECT_TRUE(writeProjectFile(*p, file));
    }
    EXPECT_EQ(std::filesystem::status(c.file).permissions(), c.expected);
    const std::filesystem::path copies = toUtf8(projectBackupFolder(backupFolder, file));
    // The folder of copies is open to its owner only (rwx for the owner, nothing for others).
    EXPECT_EQ(std::filesystem::status(copies).permissions(), std::filesystem::perms::owner_all);
    for (const char* copy : {"(1).vtp", "(2).vtp"}) {
      const std::filesystem::path path = copies / (c.file.stem().string() + copy);
      EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600)) << path;
    }
  }
  // Each folder's keep.vtp has its own two copies, of its own saves.
  const std::filesystem::path here = keepCopies(toUtf8(backupFolder));
  const std::filesystem::path there =
      toUtf8(projectBackupFolder(backupFolder, fromUtf8((shared / "keep.vtp").string())));
  // The two keep.vtp projects get different folders of copies that sit side by side under one
  // parent.
  EXPECT_NE(here, there);
  EXPECT_EQ(here.parent_path(), there.parent_path());
  // The first save of a new file had nothing to back up, so copy 2 holds the first save, work0,
  // and copy 1 holds work1.
  EXPECT_NE(test::readFile(here / "keep(2).vtp").find("ProjName=\"work0\""), std::string::npos);
  EXPECT_NE(test::readFile(there / "keep(2).vtp").find("ProjName=\"shared0\""), std::string::npos);
  // With only two saves backed up, no third copy exists in either folder.
  EXPECT_FALSE(std::filesystem::exists(here / "keep(3).vtp"));
  EXPECT_FALSE(std::filesystem::exists(there / "keep(3).vtp"));
}

TEST_F(BackupsTest, WorkingFoldersAndCleanUp) {
  Ref<AGP> p = makeRef<AGP>(session_);  // finds the documents folder
  // The template "My T.zip" gets the folder MyT.zip, without the space, below the documents
  // folder.
  const std::filesystem::path tpl = dir_.path() / "docs" / "Vantorel" / "Templates" / "MyT.zip";
  // With false, the named folder lies directly in the template's folder; with true, as below, it
  // lies under extensions.
  EXPECT_EQ(InitAppFolders(p->session(), u"My T.zip", u"Script", false),
            fromUtf8((tpl / "Script").string()));
  // Besides the named folder, the call makes the template's cache folder and the session's report
  // folder.
  EXPECT_TRUE(std::filesystem::is_directory(tpl / "cache"));
  EXPECT_TRUE(std::filesystem::is_directory(toUtf8(session_->reportFolder)));
  EXPECT_EQ(InitAppFolders(p->session(), u"My T.zip", u"cal", true),
            fromUtf8((tpl / "extensions" / "cal").string()));
  // Stored names never lead out of the working folders.
  EXPECT_EQ(InitAppFolders(p->session(), u"t.zip", u"../../outside", true), u"");
  // A template with no name gives no folder.
  EXPECT_EQ(InitAppFolders(p->session(), u"", u"Script", false), u"");
  EXPECT_TRUE(CheckComponents().ok());

  for (const char* name : {"a.tpl", "B.TPL", "x.y.tpl", "tpl", "a.tpl.bak"})
    test::writeFile(work() / name, "");
  // Of the five files, a.tpl, B.TPL and x.y.tpl have the extension tpl in either case and are
  // removed; "tpl" has no dot and a.tpl.bak ends otherwise, so both stay.
  DeleteFilesByExt(fromUtf8(work().string()), u"tpl");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(work())) {
    left.push_back(e.path().filename().string());
  }
  // Sorted, because directory_iterator gives no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.tpl.bak", "tpl"}));
  // A folder that does not exist raises rather than deleting nothing.
  EXPECT_THROW(DeleteFilesByExt(fromUtf8((work() / "missing").string()), u"tpl"), AutomationError);
}

}  // namespace
}  // namespace vantorel
