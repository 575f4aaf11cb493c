/*
 * Talks to chromedriver over hand-written HTTP/1.1 on loopback. httpRequest sends one JSON request
 * per connection and reads back the answer. WebDriver::command wraps it, unwraps the reply's value
 * and raises std::runtime_error on any status but 200. The constructor starts chromedriver on a
 * free port, waits for its log to report startup and opens one session whose id every later path
 * carries. A new page is recognised by a flag set on the window object, which a freshly loaded
 * page lacks.
 */
#include "browser/webdriver.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vantorel::test::browser {

namespace fs = std::filesystem;

namespace {

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // Before the server listens, a connection to a port of the ephemeral range can meet itself.
  sockaddr_in self{};
  socklen_t size = sizeof self;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &size);
  // If the socket landed on the target port itself, it is closed and reported as no server.
  if (self.sin_port == address.sin_port) {
    ::close(fd);
    return -1;
  }
  // No command takes minutes; a server that stops answering fails the test instead of hanging it.
  timeval limit{300, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

// A port nobody listens on now, for the driver to take.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the kernel pick an unused port, which getsockname reads back; the
  // socket is closed so that chromedriver can take that port.
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Each chunk is a hex size line, then that many bytes, then CRLF. E.g. 5\r\nhello\r\n0\r\n\r\n
// reads size 5 at 0, appends hello and moves to 1+2+5+2=10; it reads size 0 there and returns
// hello. A body with no further size line returns what has been gathered so far.
std::string dechunk(const std::string& body) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t line = body.find("\r\n", at);
    if (line == std::string::npos) return out;
    const std::size_t size = std::stoul(body.substr(at, line - at), nullptr, 16);
    if (size == 0) return out;
    out += body.substr(line + 2, size);
    at = line + 2 + size + 2;
  }
}

}  // namespace

HttpAnswer httpRequest(int port, const std::string& method, const std::string& path,
                       const std::string& body) {
  const int fd = connectTo(port);
  if (fd < 0) throw std::runtime_error("no server on port " + std::to_string(port));
  // Connection: close is requested, but the read loop below does not rely on the server closing.
  const std::string request =
      method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  // The driver may keep the connection open after its answer: its length says where it ends.
  std::string answer;
  std::string head;
  std::size_t end = std::string::npos;
  std::size_t length = std::string::npos;
  char chunk[65536];
  for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
    answer.append(chunk, static_cast<std::size_t>(n));
    if (end == std::string::npos && (end = answer.find("\r\n\r\n")) != std::string::npos) {
      head = answer.substr(0, end);
      // Header names are matched case-insensitively by lowercasing the head; std::stoul then skips
      // the space after content-length: and stops at the line end.
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const std::size_t at = head.find("content-length:");
      if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
    }
    // Once the head and the full declared length have arrived, reading stops. With no length (e.g.
    // chunked), it reads until the server closes or the 300-second receive timeout.
    if (length != std::string::npos && answer.size() >= end + 4 + length) break;
  }
  ::close(fd);
  if (answer.size() < 12 || end == std::string::npos) {
    throw std::runtime_error(method + " " + path + ": no answer");
  }
  HttpAnswer result;
  // The status code follows "HTTP/1.1 ": in HTTP/1.1 200 OK, offset 9 gives 200, which is why at
  // least 12 bytes are required above.
  result.status = std::stoi(answer.substr(9, 3));
  // With no declared length, substr takes everything after the blank line.
  result.body = answer.substr(end + 4, length);
  if (head.find("transfer-encoding: chunked") != std::string::npos) {
    result.body = dechunk(result.body);
  }
  return result;
}

WebDriver::WebDriver(const fs::path& folder) {
  // A fresh profile and log every time.
  fs::remove_all(folder);
  fs::create_directories(folder);
  port_ = freePort();
  driver_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/chromedriver", "--port=" + std::to_string(port_)},
      (folder / "chromedriver.log").string());
  // A request sent before the driver says it has started can go unanswered.
  const fs::path log = folder / "chromedriver.log";
  // Up to 400 polls of 25 ms, about 10 seconds, or fewer if chromedriver exits.
  for (int tries = 0; logTail(log.string()).find("started successfully") == std::string::npos;
       ++tries) {
    if (tries > 400 || !driver_->running()) {
      throw std::runtime_error("chromedriver did not start: " + logTail(log.string()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // The flags a closed network and a root user need: no sandbox, and no connection of
  // Chromium's own.
  const Json args = {"--headless",
                     "--no-sandbox",
                     "--disable-gpu",
                     "--disable-quic",
                     "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update",
                     "--disable-sync",
                     "--disable-dev-shm-usage",
                     "--lang=en-US",
                     "--window-size=1280,800",
                     "--user-data-dir=" + (folder / "profile").string()};
  // With unhandledPromptBehavior set to ignore, a confirm dialog stays open for alertText and
  // acceptAlert. The ALL browser log level lets consoleMessages see every console entry.
  const Json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"browserName", "chrome"},
          {"unhandledPromptBehavior", "ignore"},
          {"goog:loggingPrefs", {{"browser", "ALL"}}},
          {"goog:chromeOptions", {{"binary", "/usr/bin/chromium"}, {"args", args}}}}}}}};
  // The session id answered here prefixes every later command's path, and the destructor deletes
  // this session.
  const Json made = command("POST", "/session", capabilities);
  session_ = made.at("sessionId").get<std::string>();
}

WebDriver::~WebDriver() {
  try {
    if (!session_.empty()) command("DELETE", "/session/" + session_);
  } catch (const std::exception&) {
    // The driver goes anyway, and takes its browser with it.
  }
  driver_->stop(SIGTERM, std::chrono::seconds(10));
}

Json WebDriver::command(const std::string& method, const std::string& path, const Json& body) {
  const HttpAnswer answer =
      httpRequest(port_, method, path, body.is_null() ? std::string() : body.dump());
  // Parsing runs without exceptions, so a body that is not JSON is reported with its text.
  const Json reply = Json::parse(answer.body, nullptr, false);
  if (reply.is_discarded()) throw std::runtime_error(path + ": " + answer.body);
  // WebDriver replies wrap their result in value; a reply without one is used whole.
  const Json& value = reply.contains("value") ? reply["value"] : reply;
  // On any status but 200, the driver's message is raised, or the raw body when there is no
  // message, cut to 2000 characters.
  if (answer.status != 200) {
    const std::string message = value.is_object() && value.contains("message")
                                    ? value["message"].get<std::string>()
                                    : answer.body;
    throw std::runtime_error(method + " " + path + ": " + message.substr(0, 2000));
  }
  return value;
}

void WebDriver::go(const std::string& url) {
  command("POST", "/session/" + session_ + "/url", {{"url", url}});
}

std::string WebDriver::url() {
  return command("GET", "/session/" + session_ + "/url");
}
std::string WebDriver::title() {
  return command("GET", "/session/" + session_ + "/title");
}

std::string WebDriver::find(const std::string& css) {
  const Json found = command("POST", "/session/" + session_ + "/element",
                             {{"using", "css selector"}, {"value", css}});
  // An element reference is an object with one key whose value is the id, so the id is taken
  // without naming the key.
  return found.begin().value().get<std::string>();
}

std::vector<std::string> WebDriver::findAll(const std::string& css) {
  const Json found = command("POST", "/session/" + session_ + "/elements",
                             {{"using", "css selector"}, {"value", css}});
  std::vector<std::string> ids;
  for (const Json& e : found) ids.push_back(e.begin().value().get<std::string>());
  return ids;
}

void WebDriver::click(const std::string& element) {
  command("POST", "/session/" + session_ + "/element/" + element + "/click", Json::object());
}

void WebDriver::follow(const std::string& element) {
  markPage();
  click(element);
  waitForNextPage();
}

void WebDriver::markPage() {
  // The flag lives on the current window object, which a newly loaded page does not carry.
  run("window.vantorelShown = 1;");
}

void WebDriver::waitForNextPage() {
  // Polls every 25 ms, for about 30 seconds, until the flag is gone and the new document has
  // finished loading.
  for (int tries = 0;; ++tries) {
    try {
      if (run("return window.vantorelShown === undefined && document.readyState === 'complete';")
              .get<bool>()) {
        return;
      }
    } catch (const std::runtime_error&) {
      // A script run while the next page replaces the old one can fail; it is asked again.
    }
    if (tries > 1200) throw std::runtime_error("the next page did not load: " + url());
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

void WebDriver::type(const std::string& element, const std::string& text) {
  command("POST", "/session/" + session_ + "/element/" + element + "/value", {{"text", text}});
}

void WebDriver::clear(const std::string& element) {
  command("POST", "/session/" + session_ + "/element/" + element + "/clear", Json::object());
}

std::string WebDriver::text(const std::string& element) {
  return command("GET", "/session/" + session_ + "/element/" + element + "/text");
}

Json WebDriver::property(const std::string& element, const std::string& name) {
  return command("GET", "/session/" + session_ + "/element/" + element + "/property/" + name);
}

Json WebDriver::run(const std::string& script, const Json& args) {
  return command("POST", "/session/" + session_ + "/execute/sync",
                 {{"script", script}, {"args", args}});
}

Json WebDriver::runAsync(const std::string& script, const Json& args) {
  return command("POST", "/session/" + session_ + "/execute/async",
                 {{"script", script}, {"args", args}});
}

std::string WebDriver::alertText() {
  return command("GET", "/session/" + session_ + "/alert/text");
}

void WebDriver::acceptAlert() {
  command("POST", "/session/" + session_ + "/alert/accept", Json::object());
}

std::vector<std::string> WebDriver::consoleMessages() {
  const Json entries = command("POST", "/session/" + session_ + "/se/log", {{"type", "browser"}});
  std::vector<std::string> messages;
  for (const Json& e : entries) {
    messages.push_back(e.value("level", "") + " " + e.value("message", ""));
  }
  return messages;
}

std::string WebDriver::screenshot() {
  return base64Decode(command("GET", "/session/" + session_ + "/screenshot").get<std::string>());
}

void WebDriver::emulate(int width, int height, bool phone) {
  const Json metrics = {{"width", width},
                        {"height", height},
                        {"deviceScaleFactor", phone ? 3 : 1},
                        {"mobile", phone}};
  command("POST", "/session/" + session_ + "/goog/cdp/execute",
          {{"cmd", "Emulation.setDeviceMetricsOverride"}, {"params", metrics}});
  command("POST", "/session/" + session_ + "/goog/cdp/execute",
          {{"cmd", "Emulation.setTouchEmulationEnabled"}, {"params", {{"enabled", phone}}}});
}

std::string base64Decode(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned value = 0;
  int bits = 0;
  // Each base64 digit adds six bits, and whenever eight are pending, the top eight are emitted.
  // E.g. for QQ==, Q is 16; then 16<<6|16 = 1040 with 12 bits, which gives (1040>>4)&0xff = 65,
  // the byte A. Padding and any other character are skipped.
  for (const char c : text) {
    const std::size_t d = digits.find(c);
    if (d == std::string::npos) continue;
    // Unsigned shifting drops high bits on overflow, which leaves the emitted bytes unchanged
    // because only the lowest bits are ever read.
    value = (value << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xff);
    }
  }
  return out;
}

}  // namespace vantorel::test::browser
