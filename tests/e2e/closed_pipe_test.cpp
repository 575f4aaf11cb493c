// A reader that has gone away (`vantorel check p.vtp | head -0`): every command that writes to
// standard output ends with exit code 1, as for any output that was not written, and no
// command dies of SIGPIPE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/host_run.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

struct Ended {
  int code = -1;  // -1 when a signal ended the run
  int signal = 0;
};

// Runs the program in folder with standard output a pipe whose reading end is already closed.
Ended runIntoClosedPipe(std::vector<std::string> arguments, const fs::path& folder) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    ::dup2(ends[1], 1);
    const int err = ::open("/dev/null", O_WRONLY);
    ::dup2(err, 2);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::unsetenv("VANTOREL_ANSWERS");
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(VANTOREL_CLI_PATH)};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(VANTOREL_CLI_PATH, argv.data());
    ::_exit(127);
  }
  ::close(ends[0]);
  ::close(ends[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Ended e;
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  return e;
}

TEST(ClosedPipe, EveryCommandThatWritesEndsWithOne) {
  vantorel::test::TempDir dir;
  const fs::path folder = dir.path() / "work";
  fs::create_directories(folder);
  fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", folder / "shop.sqlite");
  vantorel::test::writeFile(folder / "echo.vbs", "WScript.Echo \"hello\"\r\n");
  const vantorel::test::HostExit made =
      vantorel::test::runHost({"new", "p.vtp", "--connect", "Driver=SQLite3;Database=shop.sqlite",
                               "--destination", (folder / "site").string()},
                              folder);
  ASSERT_EQ(made.code, 0) << made.err;

  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"-V"},
      {"check", "p.vtp"},
      {"generate", "p.vtp"},
      {"sync", "p.vtp", "-n"},
      {"run", "echo.vbs"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : ""));
    const Ended ended = runIntoClosedPipe(command, folder);
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.code, 1);
  }
}

}  // namespace
