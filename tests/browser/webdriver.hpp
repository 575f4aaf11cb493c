#pragma once
// Headless Chromium driven through chromedriver's WebDriver protocol, over plain HTTP on
// 127.0.0.1. Every failed command raises std::runtime_error with the driver's message.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace vantorel::test::browser {

using Json = nlohmann::json;

// One request to a local HTTP server; the status and the body.
struct HttpAnswer {
  int status = 0;
  std::string body;
};
HttpAnswer httpRequest(int port, const std::string& method, const std::string& path,
                       const std::string& body = {});

class WebDriver {
 public:
  // Starts chromedriver and one headless Chromium session; its files go into folder.
  explicit WebDriver(const std::filesystem::path& folder);
  ~WebDriver();
  WebDriver(const WebDriver&) = delete;
  WebDriver& operator=(const WebDriver&) = delete;

  void go(const std::string& url);
  std::string url();
  std::string title();

  // The element's id for the other calls; raises when there is none.
  std::string find(const std::string& css);
  std::vector<std::string> findAll(const std::string& css);
  void click(const std::string& element);
  // Clicks and waits until the next page has loaded (a click may return before it starts).
  void follow(const std::string& element);
  // Marks the page shown now, so that waitForNextPage knows it from the next one.
  void markPage();
  void waitForNextPage();
  void type(const std::string& element, const std::string& text);
  void clear(const std::string& element);
  std::string text(const std::string& element);
  Json property(const std::string& element, const std::string& name);

  Json run(const std::string& script, const Json& args = Json::array());
  // The script's last argument is the callback that ends it.
  Json runAsync(const std::string& script, const Json& args = Json::array());

  std::string alertText();
  void acceptAlert();

  // The console's messages since the last call, as "LEVEL message".
  std::vector<std::string> consoleMessages();
  // The PNG of the viewport.
  std::string screenshot();
  // Emulates a device of that size in CSS pixels; a phone has a touch screen and reads the
  // viewport meta tag.
  void emulate(int width, int height, bool phone);

 private:
  Json command(const std::string& method, const std::string& path, const Json& body = nullptr);

  int port_ = 0;
  std::string session_;
  std::unique_ptr<ChildProcess> driver_;
};

std::string base64Decode(const std::string& text);

}  // namespace vantorel::test::browser
