/*
 * Starts the host program in a forked child whose standard input is /dev/null and whose standard
 * output and error go to two temporary files, while the parent keeps the child's pid. wait reaps
 * the child and reads both files. running checks for an exit without reaping it, so a later wait
 * still gets the status. The destructor kills and reaps a child that was never waited for, then
 * removes both files.
 */
#include "e2e/host_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "support/test_files.hpp"

namespace vantorel::test {

namespace {

// Keeps log names apart within one test process, e.g. the second run in pid 4242 writes
// vantorel-host-4242-1.out and .err.
std::atomic<int> gRuns{0};

}  // namespace

HostRun::HostRun(std::vector<std::string> arguments, const std::filesystem::path& folder,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& program) {
  const std::string path = program.empty() ? std::string(VANTOREL_CLI_PATH) : program.string();
  const std::filesystem::path logs =
      std::filesystem::temp_directory_path() /
      ("vantorel-host-" + std::to_string(::getpid()) + "-" + std::to_string(gRuns++));
  outFile_ = logs.string() + ".out";
  errFile_ = logs.string() + ".err";
  pid_ = ::fork();
  // The parent returns here; only the child goes on to set itself up and exec.
  if (pid_ != 0) return;
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::unsetenv("VANTOREL_ANSWERS");
  for (const std::string& variable : environment) {
    const std::size_t equals = variable.find('=');
    if (equals == std::string::npos) {
      ::unsetenv(variable.c_str());
    } else {
      ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
  }
  // Exit code 126 marks a failed chdir and 127 a failed execv.
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  ::_exit(127);
}

HostRun::~HostRun() {
  // A run nobody waited for is killed and reaped so it cannot outlive the test.
  if (!waited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove(outFile_, ec);
  std::filesystem::remove(errFile_, ec);
}

bool HostRun::running() const {
  siginfo_t info{};
  // WNOWAIT leaves the child unreaped; si_pid stays 0 while it has not exited.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

std::string HostRun::errorsSoFar() const {
  return readFile(errFile_);
}

HostExit HostRun::wait() {
  int status = 0;
  ::waitpid(pid_, &status, 0);
  waited_ = true;
  HostExit e;
  // code keeps its default of -1 when a signal ended the run.
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  e.out = readFile(outFile_);
  e.err = readFile(errFile_);
  return e;
}

HostExit runHost(std::vector<std::string> arguments, const std::filesystem::path& folder,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& program) {
  return HostRun(std::move(arguments), folder, environment, program).wait();
}

}  // namespace vantorel::test
