// The project file's save: a save the file system refuses, half way or at once, keeps the old
// file.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/automation/automation_error.hpp"
#include "projectfile/project_test_support.hpp"
#include "projectfile/project_writer.hpp"
#include "support/file_size_limit.hpp"
#include "support/test_files.hpp"

namespace vantorel {
namespace {

namespace fsys = std::filesystem;

class StreamedSaveTest : public test::ProjectFileTest {
 protected:
  static void makeReadOnly(const fsys::path& p) {
    fsys::permissions(
        p, fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
        fsys::perm_options::remove);
  }
};

// The file system refuses the write half way (a file size limit): the project file stays.
TEST_F(StreamedSaveTest, SaveThatCannotBeCompletedKeepsTheOldProjectFile) {
  Ref<AGP> p = makeRef<AGP>(session_);
  test::writeFile(work() / "big.vtp", "old project");
  bool raised = false;
  {
    const test::FileSizeLimit limit(1000);
    try {
      EXPECT_TRUE(writeProjectFile(*p, workFile("big.vtp")));
    } catch (const AutomationError&) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(test::readFile(work() / "big.vtp"), "old project");
}

// Root writes into read-only folders: the save runs in a child without the capabilities that
// let it, so the folder's permissions hold for every user the suite runs as.
TEST_F(StreamedSaveTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  test::writeFile(work() / "ro" / "p.vtp", "old project");
  makeReadOnly(work() / "ro");
  const pid_t child = fork();
  if (child == 0) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (syscall(SYS_capget, &header, caps) != 0) _exit(3);
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
      caps[0].effective &= ~(1U << cap);
      caps[0].permitted &= ~(1U << cap);
    }
    if (syscall(SYS_capset, &header, caps) != 0) _exit(3);
    if (access((work() / "ro").c_str(), W_OK) == 0) _exit(4);
    try {
      Ref<AGP> p = makeRef<AGP>(session_);
      EXPECT_TRUE(writeProjectFile(*p, workFile("ro/p.vtp")));
    } catch (const AutomationError&) {
      _exit(0);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fsys::permissions(work() / "ro", fsys::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 3: capabilities unchanged, 4: still writable";
  EXPECT_EQ(test::readFile(work() / "ro" / "p.vtp"), "old project");
}

}  // namespace
}  // namespace vantorel
