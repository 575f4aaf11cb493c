// What writers killed mid-write leave behind, and the folder locks that keep two runs apart.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/file_lock.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "support/temp_home.hpp"

namespace vantorel::fs {
namespace {

namespace fsys = std::filesystem;

// The pid of a process that has ended (and been reaped).
pid_t endedPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

void touch(const fsys::path& path) {
  fsys::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

TEST(StaleTemporaries, OnlyThoseOfEndedWritersGo) {
  test::TempDir dir;
  const std::string dead = std::to_string(endedPid());
  const std::string alive = std::to_string(getppid());
  const std::string self = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {".page.asp.tmp-" + dead + "-0-123456-0", true},
      {".registry.reg.tmp-" + dead + "-17-9-3", true},
      {".page.asp.tmp-" + alive + "-0-1-0", false},   // its writer still runs
      {".page.asp.tmp-" + self + "-0-1-0", false},    // this process is writing it
      {"page.asp.tmp-" + dead + "-0-1-0", false},     // not hidden: not ours
      {".page.asp.tmp-" + dead + "-0-1", false},      // a part short
      {".page.asp.tmp-" + dead + "-0-1-0-5", false},  // a part too many
      {".page.asp.tmp-x" + dead + "-0-1-0", false},
      {".tmp-" + dead + "-0-1-0", false},  // no name before the suffix
      {"default.asp", false},
  };
  for (const Case& c : cases) touch(dir.path() / "site" / "sub" / c.name);
  for (const Case& c : cases) touch(dir.path() / "site" / c.name);

  // Without recursion only the folder itself is cleared.
  const std::size_t top = removeStaleTemporaries(fromNative(dir.path() / "site"), false);
  EXPECT_EQ(top, 2u);
  for (const Case& c : cases) {
    EXPECT_EQ(fsys::exists(dir.path() / "site" / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fsys::exists(dir.path() / "site" / "sub" / c.name)) << c.name;
  }
  EXPECT_EQ(removeStaleTemporaries(fromNative(dir.path() / "site"), true), 2u);
  for (const Case& c : cases) {
    EXPECT_EQ(fsys::exists(dir.path() / "site" / "sub" / c.name), !c.removed) << c.name;
  }
  EXPECT_EQ(removeStaleTemporaries(fromNative(dir.path() / "missing"), true), 0u);
}

// "held", "refused" (another holder has it) or the failure's text.
std::string outcome(const Expected<std::optional<FolderLock>>& lock) {
  if (!lock.ok()) return toUtf8(lock.failure().text);
  return lock->has_value() ? "held" : "refused";
}

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir dir;
  const std::u16string folder = fromNative(dir.path());
  {
    Expected<std::optional<FolderLock>> first = FolderLock::acquire(folder, false);
    ASSERT_EQ(outcome(first), "held");
    EXPECT_EQ(outcome(FolderLock::acquire(folder, false)), "refused");
    // Another process is refused as well.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(outcome(FolderLock::acquire(folder, false)) == "refused" ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Moving the lock keeps it held.
    std::optional<FolderLock> moved = std::move(*first);
    EXPECT_EQ(outcome(FolderLock::acquire(folder, false)), "refused");
  }
  EXPECT_EQ(outcome(FolderLock::acquire(folder, false)), "held");
  EXPECT_EQ(outcome(FolderLock::acquire(folder, true)), "held");
  // Nothing was added to the folder.
  EXPECT_TRUE(fsys::is_empty(dir.path()));
  const Expected<std::optional<FolderLock>> missing =
      FolderLock::acquire(fromNative(dir.path() / "missing"), false);
  EXPECT_EQ(outcome(missing),
            "cannot lock " + (dir.path() / "missing").string() + ": No such file or directory");
  EXPECT_EQ(missing.ok() ? 0 : missing.failure().number, ENOENT);
}

}  // namespace
}  // namespace vantorel::fs
