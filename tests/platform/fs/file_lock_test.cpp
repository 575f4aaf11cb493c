/*
 * Tests FileLock::acquire on real files: it makes the lock file and any missing folders, holds the
 * lock until the returned value goes out of scope, makes a second acquirer wait until then, blocks
 * another process's lock on the same file, and fails with the system's text and errno where the
 * path cannot hold a lock file.
 */
#include "platform/fs/file_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::fs {
namespace {

TEST(FileLock, CreatesTheLockFileAndItsFolder) {
  test::TempDir dir;
  const auto path = fromNative(dir.path() / "store" / "registry.lock");
  {
    const Expected<FileLock> lock = FileLock::acquire(path);
    ASSERT_TRUE(lock.ok()) << toUtf8(test::failureText(lock));
  }
  EXPECT_TRUE(fileExists(path));
  // Released on scope exit, so it can be taken again.
  EXPECT_TRUE(FileLock::acquire(path).ok());
}

TEST(FileLock, SecondHolderWaitsForTheFirst) {
  test::TempDir dir;
  const auto path = fromNative(dir.path() / "x.lock");
  std::atomic<bool> secondHasIt{false};
  std::thread second;
  {
    const Expected<FileLock> first = FileLock::acquire(path);
    ASSERT_TRUE(first.ok()) << toUtf8(test::failureText(first));
    // The thread starts while first is held. After 100 ms it must still be waiting. Once first is
    // released at the closing brace, the thread's acquire completes, which the join then shows.
    second = std::thread([&] {
      const Expected<FileLock> lock = FileLock::acquire(path);
      secondHasIt = lock.ok();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondHasIt);
  }
  second.join();
  EXPECT_TRUE(secondHasIt);
}

TEST(FileLock, ExcludesAnotherProcess) {
  test::TempDir dir;
  const auto path = fromNative(dir.path() / "x.lock");
  const Expected<FileLock> held = FileLock::acquire(path);
  ASSERT_TRUE(held.ok()) << toUtf8(test::failureText(held));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the same file and tries a non-blocking exclusive flock. Exit 0 means that
    // try was refused, so the test passes only if the parent's lock conflicts with flock across
    // processes.
    const int fd = ::open(toNative(path).c_str(), O_RDWR);
    _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FileLock, UnusableLockPathFailsWithTheReason) {
  test::TempDir dir;
  test::writeFile(dir.path() / "plain", "x");
  // "plain" is a regular file, so no folder can be made below it. The failure names the lock path
  // and carries ENOTDIR.
  const Expected<FileLock> lock = FileLock::acquire(fromNative(dir.path() / "plain" / "x.lock"));
  ASSERT_FALSE(lock.ok());
  EXPECT_EQ(toUtf8(lock.failure().text),
            "cannot lock " + (dir.path() / "plain" / "x.lock").string() + ": Not a directory");
  EXPECT_EQ(lock.failure().number, ENOTDIR);
}

}  // namespace
}  // namespace vantorel::fs
