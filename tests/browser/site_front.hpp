#pragma once
// The test-only HTTP front over the test web server (tests/browser_front), started for one
// deployed site; what it answered is read back from its log.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace vantorel::test::browser {

struct Answered {
  int status = 0;
  std::string method, url;
  std::filesystem::path page;  // the HTML body kept, empty when not HTML
};

class SiteFront {
 public:
  SiteFront(const std::filesystem::path& site, const std::filesystem::path& logFolder);
  ~SiteFront();
  SiteFront(const SiteFront&) = delete;
  SiteFront& operator=(const SiteFront&) = delete;

  // The address of the page, e.g. base() + "default.asp".
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // The requests answered since the last call.
  std::vector<Answered> answeredSince();

 private:
  std::filesystem::path logFolder_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
  std::size_t read_ = 0;
};

}  // namespace vantorel::test::browser
