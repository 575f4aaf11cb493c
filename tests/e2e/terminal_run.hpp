#pragma once
// The host program on a terminal of its own (a pseudo-terminal), as a user at the keyboard runs
// it: what it draws, and keys typed to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantorel::test {

inline const std::string kTerminalCli = VANTOREL_CLI_PATH;

// The host program with a pseudo-terminal as its controlling terminal and its standard input,
// output and error: it asks its questions there, and Ctrl-C typed there interrupts it.
class TerminalRun {
 public:
  explicit TerminalRun(std::vector<std::string> arguments) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave = ptsname(master_);
    pid_ = fork();
    if (pid_ != 0) return;
    setsid();
    // The first terminal a session leader opens becomes its controlling terminal.
    const int tty = ::open(slave.c_str(), O_RDWR);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (tty > 2) ::close(tty);
    ::close(master_);
    unsetenv("VANTOREL_ANSWERS");
    std::vector<char*> argv{const_cast<char*>(kTerminalCli.c_str())};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kTerminalCli.c_str(), argv.data());
    _exit(127);
  }
  ~TerminalRun() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  bool started() const { return master_ >= 0 && pid_ > 0; }
  // Reads what the program writes until `text` has come; false when the program stopped writing
  // (ended, or a minute passed) first.
  bool waitFor(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (screen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // The exit code, or 128 + the signal that ended the program.
  int wait() {
    // Drained as it ends, so that a full terminal never holds it up.
    waitFor("\x01never\x01");
    int status = 0;
    // One that still runs after a minute without a word is stuck: it fails by the signal.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& screen() const { return screen_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool waited_ = false;
  std::string screen_;
};

}  // namespace vantorel::test
