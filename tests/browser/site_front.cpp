/*
 * Starts the site's HTTP front as a child process, waits for the port file it writes, and later
 * parses the requests it logged.
 */
#include "browser/site_front.hpp"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vantorel::test::browser {

namespace fs = std::filesystem;

SiteFront::SiteFront(const fs::path& site, const fs::path& logFolder) : logFolder_(logFolder) {
  // The folder is emptied first so that a port file from an earlier run cannot be read.
  fs::remove_all(logFolder_);
  fs::create_directories(logFolder_);
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{VANTOREL_SITE_FRONT, site.string(), logFolder_.string()},
      (logFolder_ / "front.log").string());
  // Polls every 25 ms for about 10 seconds, and fails early with the log's tail if the process has
  // exited.
  for (int tries = 0; !fs::exists(logFolder_ / "port"); ++tries) {
    if (tries > 400 || !process_->running()) {
      throw std::runtime_error("the HTTP front did not start: " +
                               logTail((logFolder_ / "front.log").string()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::ifstream(logFolder_ / "port") >> port_;
}

SiteFront::~SiteFront() {
  process_->stop(SIGTERM, std::chrono::seconds(10));
}

std::vector<Answered> SiteFront::answeredSince() {
  std::ifstream log(logFolder_ / "requests.log");
  std::vector<Answered> all;
  std::string line;
  for (std::size_t n = 0; std::getline(log, line); ++n) {
    // The whole log is reread on each call; read_ counts the lines already returned, so only new
    // lines are parsed.
    if (n < read_) continue;
    ++read_;
    std::istringstream fields(line);
    Answered a;
    std::string page;
    fields >> a.status >> a.method >> a.url >> page;
    // A dash marks an answer with no kept page; any other name is relative to the log folder.
    if (page != "-") a.page = logFolder_ / page;
    all.push_back(a);
  }
  return all;
}

}  // namespace vantorel::test::browser
