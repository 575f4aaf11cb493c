// Another local user never reads a secret the host program writes, not even for a moment: a
// watcher running as nobody opens every file the moment it appears in the project's folder, the
// backup folder, the settings folder and the site, while `new --force` saves a project with a
// database password again and again and `generate` writes the pages that hold it.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/host_run.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::test::runHost;

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();
constexpr uid_t kNobody = 65534;

// What the watcher saw: files it tried, and which of them it could open.
struct Watched {
  int temporaries = 0;         // temporaries of private files that appeared
  int openedTemporaries = 0;   // ... and that it could open
  int privateFiles = 0;        // private files renamed into place
  int openedPrivateFiles = 0;  // ... and that it could open
};

// The file a temporary ".NAME.tmp-PID-N-R-A" is written for; the name itself for any other.
std::string targetName(std::string_view name) {
  const std::size_t mark = name.rfind(".tmp-");
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos) return std::string(name);
  return std::string(name.substr(1, mark - 1));
}

bool isPrivate(const std::string& name) {
  // The project file and its numbered backups "shop(N).vtp", the sample set's page with the
  // connection string and its password, the user's settings store.
  return name == "shop.vtp" || (name.starts_with("shop(") && name.ends_with(").vtp")) ||
         name == "config.asp" || name == "registry.reg";
}

// Runs in the forked child as nobody: watches each folder (and the folders made below them),
// opens what appears, and writes its counts to `report` once `stop` is readable.
[[noreturn]] void watchAsNobody(const std::vector<fs::path>& folders, int ready, int stop,
                                int report) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    ::_exit(3);
  }
  const int inotify = ::inotify_init1(IN_CLOEXEC);
  if (inotify < 0) ::_exit(4);
  constexpr std::uint32_t kEvents = IN_CREATE | IN_MOVED_TO;
  std::map<int, std::string> folderOf;
  const auto watch = [&](const std::string& folder) {
    const int wd = ::inotify_add_watch(inotify, folder.c_str(), kEvents);
    if (wd >= 0) folderOf[wd] = folder;
    return wd >= 0;
  };
  for (const fs::path& folder : folders) {
    if (!watch(folder.string())) ::_exit(5);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec)) watch(it->path().string());
    }
  }
  const char ok = 1;
  if (::write(ready, &ok, 1) != 1) ::_exit(6);
  Watched seen;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{inotify, POLLIN, 0}, pollfd{stop, POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(inotify, buffer, sizeof buffer);
      for (ssize_t at = 0; n > 0 && at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0) continue;
        const std::string name = event->name;
        const std::string path = folderOf[event->wd] + "/" + name;
        if (event->mask & IN_ISDIR) {
          watch(path);
          continue;
        }
        if (!isPrivate(targetName(name))) continue;
        const bool temporary = targetName(name) != name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        if (temporary && (event->mask & IN_CREATE)) {
          ++seen.temporaries;
          if (fd >= 0) ++seen.openedTemporaries;
        } else if (!temporary) {
          ++seen.privateFiles;
          if (fd >= 0) ++seen.openedPrivateFiles;
        }
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) break;
  }
  const bool sent = ::write(report, &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
  ::_exit(sent ? 0 : 7);
}

class Watcher {
 public:
  explicit Watcher(const std::vector<fs::path>& folders) {
    int ready[2], stop[2], report[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0 || ::pipe(report) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);
      ::close(report[0]);
      watchAsNobody(folders, ready[1], stop[0], report[1]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    ::close(report[1]);
    char ok = 0;
    ready_ = ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    stop_ = stop[1];
    report_ = report[0];
  }
  ~Watcher() {
    if (stop_ >= 0) finish();
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  bool ready() const { return ready_; }
  // Stops the watcher; what it saw, and its exit status.
  std::pair<Watched, int> finish() {
    ::close(stop_);
    stop_ = -1;
    Watched seen;
    const bool read = ::read(report_, &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    ::close(report_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return {seen, read && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  int stop_ = -1;
  int report_ = -1;
};

// The usual umask for the scope, whatever the test runner had.
class UsualUmask {
 public:
  UsualUmask() : old_(::umask(022)) {}
  ~UsualUmask() { ::umask(old_); }
  UsualUmask(const UsualUmask&) = delete;
  UsualUmask& operator=(const UsualUmask&) = delete;

 private:
  mode_t old_;
};

void openToOthers(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

TEST(PrivateFiles, NoOtherUserOpensAPrivateFileOrItsTemporary) {
  ASSERT_EQ(::geteuid(), 0U) << "the watcher runs as another user";
  const UsualUmask umask;
  const vantorel::test::TempDir dir;
  const fs::path work = dir.path() / "work", site = dir.path() / "site", home = dir.path() / "home";
  fs::create_directories(work);
  fs::create_directories(site);
  fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", work / "shop.sqlite");
  const std::vector<std::string> environment{"VANTOREL_HOME=" + home.string(),
                                             "XDG_DOCUMENTS_DIR=" + (dir.path() / "docs").string(),
                                             "HOME=" + dir.path().string(), "VANTOREL_PASSWORD"};
  const std::vector<std::string> makeProject{
      "new", "shop.vtp", "--force", "--connect",
      "Driver=SQLite3;Database=" + (work / "shop.sqlite").string() + ";PWD={s3cret-pw}"};
  const std::vector<std::string> generate{"generate", "shop.vtp", "--destination", site.string()};

  // A first run makes the project, its backup folder and the site's folders.
  for (const auto& arguments : {makeProject, makeProject, generate}) {
    const vantorel::test::HostExit exit = runHost(arguments, work, environment);
    ASSERT_EQ(exit.code, 0) << exit.out << exit.err;
  }
  ASSERT_EQ(fs::status(work / "shop.vtp").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_NE(vantorel::test::readFile(site / "config.asp").find("s3cret-pw"), std::string::npos);
  // The folders the engine keeps private are opened to others here, so that the files' own
  // permissions are what is tried.
  std::vector<fs::path> watched{dir.path(), work, site, home};
  openToOthers(dir.path());
  openToOthers(home);
  openToOthers(home / "Backup");
  for (const auto& entry : fs::directory_iterator(home / "Backup")) {
    openToOthers(entry.path());
    watched.push_back(entry.path());
  }
  ASSERT_GT(watched.size(), 4U) << "no project backup folder";

  Watcher watcher(watched);
  ASSERT_TRUE(watcher.ready());
  for (int run = 0; run < 12; ++run) {
    const vantorel::test::HostExit exit = runHost(makeProject, work, environment);
    ASSERT_EQ(exit.code, 0) << exit.out << exit.err;
  }
  for (int run = 0; run < 3; ++run) {
    const vantorel::test::HostExit exit = runHost(generate, work, environment);
    ASSERT_EQ(exit.code, 0) << exit.out << exit.err;
  }
  const auto [seen, status] = watcher.finish();
  ASSERT_EQ(status, 0);
  // Each save writes the project file and at least one backup, each generation config.asp: the
  // watcher saw them all.
  EXPECT_GE(seen.temporaries, 12 * 2 + 3);
  EXPECT_EQ(seen.openedTemporaries, 0);
  EXPECT_GE(seen.privateFiles, 12 * 2 + 3);
  EXPECT_EQ(seen.openedPrivateFiles, 0);
}

}  // namespace
