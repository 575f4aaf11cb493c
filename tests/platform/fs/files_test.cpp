/*
 * Tests the file layer against a temporary folder: atomic whole-file writes and reads, stamps that
 * tell versions apart, keeping permissions and symbolic links on replacement, and copy, rename,
 * delete, list and folder-copy helpers. A failed write must name the action, the path and the
 * system's reason with its errno, leave the target as it was, and leave no temporary beside it.
 * Paths are UTF-16 names joined onto the temporary folder by inside, and failureOf flattens each
 * failure to one string. That way an expectation built by failure compares text and errno in a
 * single check.
 */
#include "platform/fs/files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "support/failure_text.hpp"
#include "support/temp_home.hpp"

namespace vantorel::fs {
namespace {

std::u16string inside(const test::TempDir& dir, std::u16string_view name) {
  return joinPath(fromNative(dir.path()), name);
}

// The whole failure, text and errno, as one value a mismatch shows.
std::string failureOf(const Expected<>& result) {
  if (result.ok()) return "no failure";
  return toUtf8(result.failure().text) + " [" + std::to_string(result.failure().number) + "]";
}

// Builds the same shape failureOf gives, "cannot <action> <path>: <reason> [<errno>]", so one
// EXPECT_EQ checks all four parts.
std::string failure(std::string_view action, std::u16string_view path, std::string_view reason,
                    int number) {
  return "cannot " + std::string(action) + " " + toUtf8(path) + ": " + std::string(reason) + " [" +
         std::to_string(number) + "]";
}

TEST(Files, WritesReadsAndReplaces) {
  test::TempDir dir;
  const auto path = inside(dir, u"caf\u00E9.txt");
  // No file yet, so the read gives nothing instead of an empty string.
  EXPECT_FALSE(readFile(path));
  // The length form of std::string keeps the NUL and the bytes after it; the bytes must come back
  // exactly.
  ASSERT_TRUE(writeFileAtomic(path, std::string("one\0two", 7)).ok());
  EXPECT_EQ(*readFile(path), std::string("one\0two", 7));
  // Empty contents are a real file that reads back as "", unlike the missing file above.
  ASSERT_TRUE(writeFileAtomic(path, "").ok());
  EXPECT_EQ(*readFile(path), "");
  // Only the target is listed, so no temporary is left beside it after the writes.
  EXPECT_EQ(listFiles(fromNative(dir.path())), std::vector<std::u16string>{u"caf\u00E9.txt"});

  // A name at the file system's limit still leaves room for the temporary name.
  const std::u16string longName = std::u16string(251, u'n') + u".reg";
  ASSERT_TRUE(writeFileAtomic(inside(dir, longName), "long").ok());
  EXPECT_EQ(*readFile(inside(dir, longName)), "long");
}

// The stamp tells versions of a file apart, and is missing where fileExists is false.
TEST(Files, StampsChangeWithEveryVersion) {
  test::TempDir dir;
  const auto file = inside(dir, u"a.txt");
  // A missing file and a folder both give no stamp.
  EXPECT_FALSE(fileStamp(file));
  EXPECT_FALSE(fileStamp(fromNative(dir.path())));
  ASSERT_TRUE(writeFileAtomic(file, "one").ok());
  const std::optional<FileStamp> first = fileStamp(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 3u);
  EXPECT_EQ(fileStamp(file), first);
  ASSERT_TRUE(writeFileAtomic(file, "two").ok());  // same size, a new file in its place
  const std::optional<FileStamp> second = fileStamp(file);
  ASSERT_TRUE(second);
  // Both versions are 3 bytes long, so the stamp must differ by more than size.
  EXPECT_NE(*second, *first);
  ASSERT_TRUE(appendFile(file, "!").ok());  // the same file grown in place
  EXPECT_NE(fileStamp(file), second);
  EXPECT_TRUE(makeFolders(inside(dir, u"x/y")).ok());
  // Making folders that already exist is no failure.
  EXPECT_TRUE(makeFolders(inside(dir, u"x/y")).ok());
  EXPECT_FALSE(fileStamp(inside(dir, u"x/y")));
}

TEST(Files, ReplacingKeepsPermissionsAndSymbolicLinks) {
  test::TempDir dir;
  const auto real = dir.path() / "real.reg";
  ASSERT_TRUE(writeFileAtomic(fromNative(real), "old").ok());
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, dir.path() / "link.reg");
  // Writing through the link replaces what it points at: the link stays a link, and the real file
  // keeps mode 0640.
  ASSERT_TRUE(writeFileAtomic(fromNative(dir.path() / "link.reg"), "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.reg"));
  EXPECT_EQ(*readFile(fromNative(real)), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A failed write names the path and the system's reason with its errno, leaves the target as it
// was and leaves no temporary file.
TEST(Files, FailedWriteLeavesTheTargetAlone) {
  test::TempDir dir;
  const auto folder = fromNative(dir.path());
  const auto existing = inside(dir, u"settings.reg");
  ASSERT_TRUE(writeFileAtomic(existing, "precious").ok());
  ASSERT_TRUE(makeFolders(inside(dir, u"sub/inner")).ok());

  // Each target fails before anything is placed, for the system reason and errno listed beside it.
  const struct {
    std::u16string target;
    const char* reason;
    int number;
  } cases[] = {
      {inside(dir, u"sub"), "Is a directory", EISDIR},  // the target is a folder
      {inside(dir, u"missing/x.reg"), "No such file or directory", ENOENT},  // no such folder
      {inside(dir, u"settings.reg/child"), "Not a directory", ENOTDIR},      // a file as a folder
      // The reason is kept apart from a path that holds ": " itself.
      {inside(dir, u"odd: name/x.reg"), "No such file or directory", ENOENT},
  };
  for (const auto& c : cases) {
    const Expected<> written = writeFileAtomic(c.target, "new bytes");
    ASSERT_FALSE(written.ok()) << toUtf8(c.target);
    EXPECT_EQ(failureOf(written), failure("write", c.target, c.reason, c.number));
    EXPECT_EQ(toUtf8(reasonOf(written.failure())), c.reason);
    // The existing file must survive every failed case.
    EXPECT_EQ(*readFile(existing), "precious");
  }
  EXPECT_TRUE(folderExists(inside(dir, u"sub/inner")));
  // Only settings.reg is listed, so no failed case left a temporary behind.
  EXPECT_EQ(listFiles(folder), std::vector<std::u16string>{u"settings.reg"});
}

// The write itself fails part-way (the file-size limit stops it): the old file survives.
TEST(Files, WriteFailingMidwayLeavesTheOldFile) {
  test::TempDir dir;
  const auto path = inside(dir, u"store.reg");
  ASSERT_TRUE(writeFileAtomic(path, "old contents").ok());

  struct rlimit saved {};
  // The limit is lowered to 4096 bytes so the 100000-byte write fails part-way. SIGXFSZ is ignored
  // because its default action ends the process; with it ignored, the write fails with EFBIG
  // instead.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const Expected<> written = writeFileAtomic(path, std::string(100000, 'x'));
  // Both are restored before any check, so later tests run without the small limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(failureOf(written), failure("write", path, "File too large", EFBIG));
  EXPECT_EQ(*readFile(path), "old contents");
  // The half-written temporary is gone too.
  EXPECT_EQ(listFiles(fromNative(dir.path())), std::vector<std::u16string>{u"store.reg"});
}

TEST(Files, CopiesRenamesDeletesAndLists) {
  test::TempDir dir;
  const auto a = inside(dir, u"a.txt");
  const auto b = inside(dir, u"b.txt");
  ASSERT_TRUE(writeFileAtomic(a, "alpha").ok());
  // Without overwrite the copy succeeds only because b does not exist yet.
  EXPECT_EQ(failureOf(copyFile(a, b, false)), "no failure");
  EXPECT_EQ(*readFile(b), "alpha");
  ASSERT_TRUE(writeFileAtomic(a, "changed").ok());
  // The second copy without overwrite fails as a write to b with EEXIST and leaves b's bytes
  // alone.
  EXPECT_EQ(failureOf(copyFile(a, b, false)), failure("write", b, "File exists", EEXIST));
  EXPECT_EQ(*readFile(b), "alpha");
  EXPECT_EQ(failureOf(copyFile(a, b, true)), "no failure");
  EXPECT_EQ(*readFile(b), "changed");
  // A missing source is named as the copy's failure, and the target keeps its bytes.
  EXPECT_EQ(failureOf(copyFile(inside(dir, u"none.txt"), b, true)),
            failure("copy", inside(dir, u"none.txt"), "No such file or directory", ENOENT));
  EXPECT_EQ(*readFile(b), "changed");

  EXPECT_EQ(failureOf(renamePath(b, inside(dir, u"c.txt"))), "no failure");
  EXPECT_FALSE(fileExists(b));
  // A rename whose source is gone names the source and leaves the would-be target untouched.
  EXPECT_EQ(failureOf(renamePath(b, a)), failure("rename", b, "No such file or directory", ENOENT));
  EXPECT_EQ(*readFile(a), "changed");

  // The backslash splits the name, so z is made as a folder holding nested.
  ASSERT_TRUE(makeFolders(inside(dir, u"z\\nested")).ok());
  EXPECT_TRUE(folderExists(inside(dir, u"z")));
  EXPECT_FALSE(fileExists(inside(dir, u"z")));
  EXPECT_EQ(listFiles(fromNative(dir.path())), (std::vector<std::u16string>{u"a.txt", u"c.txt"}));
  EXPECT_EQ(listFolders(fromNative(dir.path())), std::vector<std::u16string>{u"z"});
  // Listing a missing folder gives an empty list, not a failure.
  EXPECT_TRUE(listFiles(inside(dir, u"absent")).empty());

  EXPECT_EQ(fileSize(a), 7u);
  // A folder has no file size.
  EXPECT_FALSE(fileSize(inside(dir, u"z")));
  EXPECT_TRUE(modifiedTime(a));
  EXPECT_FALSE(modifiedTime(inside(dir, u"absent")));

  EXPECT_TRUE(deleteFile(a));
  // Deleting a file already gone counts as success; deleting a folder does not, and the folder
  // stays.
  EXPECT_TRUE(deleteFile(a));  // already gone
  EXPECT_FALSE(deleteFile(inside(dir, u"z")));
  EXPECT_TRUE(folderExists(inside(dir, u"z")));
}

TEST(Files, CopiesAFolderFileByFile) {
  test::TempDir dir;
  ASSERT_TRUE(makeFolders(inside(dir, u"from\\sub\\empty")).ok());
  ASSERT_TRUE(makeFolders(inside(dir, u"to")).ok());
  ASSERT_TRUE(writeFileAtomic(inside(dir, u"from\\a.txt"), "alpha").ok());
  ASSERT_TRUE(writeFileAtomic(inside(dir, u"from\\sub\\b.txt"), "beta").ok());
  ASSERT_TRUE(writeFileAtomic(inside(dir, u"to\\a.txt"), "old").ok());
  ASSERT_TRUE(writeFileAtomic(inside(dir, u"to\\own.txt"), "kept").ok());
  // The copy merges: a.txt is replaced, sub/b.txt and the empty folder are added, and own.txt,
  // found only in the target, is kept.
  EXPECT_EQ(failureOf(copyFolder(inside(dir, u"from"), inside(dir, u"to"))), "no failure");
  EXPECT_EQ(*readFile(inside(dir, u"to\\a.txt")), "alpha");
  EXPECT_EQ(*readFile(inside(dir, u"to\\sub\\b.txt")), "beta");
  EXPECT_TRUE(folderExists(inside(dir, u"to\\sub\\empty")));
  EXPECT_EQ(*readFile(inside(dir, u"to\\own.txt")), "kept");
  // A missing source fails before the target folder is made.
  EXPECT_EQ(failureOf(copyFolder(inside(dir, u"absent"), inside(dir, u"made"))),
            failure("copy", inside(dir, u"absent"), "No such file or directory", ENOENT));
  EXPECT_FALSE(folderExists(inside(dir, u"made")));
  // A link back up the tree ends the copy with an error instead of descending for ever.
  std::filesystem::create_directory_symlink(dir.path() / "from",
                                            dir.path() / "from" / "sub" / "up");
  const Expected<> looped = copyFolder(inside(dir, u"from"), inside(dir, u"looped"));
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.failure().number, ELOOP);
  // Only the start of the path is checked, since the depth the loop reaches before ELOOP is not
  // fixed.
  EXPECT_TRUE(looped.failure().text.starts_with(u"cannot copy " + inside(dir, u"from/sub/up/")))
      << toUtf8(looped.failure().text);
  EXPECT_TRUE(looped.failure().text.ends_with(u": Too many levels of symbolic links"))
      << toUtf8(looped.failure().text);
  std::filesystem::remove(dir.path() / "from" / "sub" / "up");
  // A pipe would block the copy for ever; it is refused and what was copied before stays whole.
  ASSERT_EQ(::mkfifo((dir.path() / "from" / "sub" / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(failureOf(copyFolder(inside(dir, u"from"), inside(dir, u"again"))),
            failure("copy", inside(dir, u"from/sub/pipe"), "Operation not supported", ENOTSUP));
  // a.txt, at the top of the source, is whole in the partial copy.
  EXPECT_EQ(*readFile(inside(dir, u"again\\a.txt")), "alpha");
}

TEST(Files, ReadingAFolderGivesNothing) {
  test::TempDir dir;
  // A folder reads as nothing, the same as a missing file.
  EXPECT_FALSE(readFile(fromNative(dir.path())));
}

}  // namespace
}  // namespace vantorel::fs
