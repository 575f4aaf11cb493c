// The test web server's HTTP front, so that a real browser can use a generated site:
//   site_front SITE_FOLDER LOG_FOLDER
// listens on a free port of 127.0.0.1 (written to LOG_FOLDER/port once it listens), runs .asp
// pages in the test host, serves every other file from the site folder as it is, passes cookies
// both ways, and answers one request at a time. Each request is logged to
// LOG_FOLDER/requests.log as "STATUS METHOD URL PAGE", where PAGE names the copy of an HTML
// answer kept in LOG_FOLDER (or "-"), so that a test can check every answer the browser got.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_setup.hpp"
#include "platform/sys/folders.hpp"
#include "site/host/asp_site.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::test::asp::AspSite;
using vantorel::test::asp::HttpRequest;
using vantorel::test::asp::HttpResponse;

// Lowercases byte by byte through unsigned char, so bytes above 127 never reach std::tolower as
// negative values; header names and file extensions are compared through it.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Strips spaces and tabs at the front and spaces, tabs and '\r' at the back; an all-blank string
// gives an empty one. The '\r' matters because getline on CRLF header lines leaves it at each
// line's end.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  const auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The request as the host takes it, with the browser's Cookie pairs held apart so that answer can
// load them into the host one by one and later compare them with the host's cookies.
struct Parsed {
  HttpRequest request;
  std::vector<std::pair<std::string, std::string>> browserCookies;
};

// A whole request in buffer: its length, or 0 while more is to come.
std::size_t completeLength(const std::string& buffer) {
  // The head ends at the first blank line; until that arrives nothing counts as whole.
  const std::size_t end = buffer.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  std::size_t length = 0;
  std::istringstream head(buffer.substr(0, end));
  std::string line;
  while (std::getline(head, line)) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && lower(line.substr(0, colon)) == "content-length") {
      // Each Content-Length line overwrites the last, so the final one wins; without any, length
      // stays 0 and the head alone is a whole request.
      length = std::stoul(trim(line.substr(colon + 1)));
    }
  }
  // Example: the blank line found at index 100 and Content-Length 12 need 100 + 4 + 12 = 116
  // bytes; at 116 or more, 116 is returned and any bytes beyond it are not counted.
  return buffer.size() >= end + 4 + length ? end + 4 + length : 0;
}

// Expects a whole request as completeLength cut it, so the blank line is there and end + 4 lands
// at the start of the body.
Parsed parse(const std::string& text) {
  Parsed p;
  const std::size_t end = text.find("\r\n\r\n");
  std::istringstream head(text.substr(0, end));
  std::string line;
  std::getline(head, line);
  std::istringstream first(line);
  std::string target;
  // The request line is split on whitespace into method and target; the HTTP version after them is
  // not read.
  first >> p.request.method >> target;
  const std::size_t q = target.find('?');
  // With no '?', q is npos, substr keeps the whole target as path, and queryString stays empty.
  p.request.path = target.substr(0, q);
  if (q != std::string::npos) p.request.queryString = target.substr(q + 1);
  while (std::getline(head, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const std::string value = trim(line.substr(colon + 1));
    // Content-Type is copied out and, as no continue follows, also kept among the headers.
    if (lower(name) == "content-type") p.request.contentType = value;
    // The Cookie header is split on ';' into trimmed name=value pairs; a piece without '=' is
    // dropped, and the header itself is not passed on among the headers.
    if (lower(name) == "cookie") {
      std::istringstream pairs(value);
      std::string pair;
      while (std::getline(pairs, pair, ';')) {
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
          p.browserCookies.emplace_back(trim(pair.substr(0, eq)), trim(pair.substr(eq + 1)));
        }
      }
      continue;
    }
    p.request.headers.emplace_back(name, value);
  }
  // Everything after the blank line is the body, already cut to Content-Length by completeLength.
  p.request.body = text.substr(end + 4);
  return p;
}

// The extension is lowercased first, so ".PNG" gives image/png; an unknown or missing extension
// gives application/octet-stream.
std::string typeOfFile(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".css", "text/css"},     {".js", "text/javascript"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},    {".gif", "image/gif"},      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"}, {".xml", "text/xml"},       {".html", "text/html"},
      {".htm", "text/html"},    {".txt", "text/plain"}};
  const auto found = types.find(lower(file.extension().string()));
  return found == types.end() ? "application/octet-stream" : found->second;
}

// One Front serves every connection in turn: answer parses a request, runs it in the host or reads
// a file, logs it, and builds the whole HTTP answer text.
class Front {
 public:
  // Members start in declaration order, so root_ and logFolder_ already hold the moved-in paths
  // when site_ and log_ are built from them; the log opens for append, keeping earlier lines.
  Front(fs::path root, fs::path logFolder)
      : root_(std::move(root)),
        logFolder_(std::move(logFolder)),
        site_(root_),
        log_(logFolder_ / "requests.log", std::ios::app) {}

  std::string answer(const std::string& text) {
    Parsed parsed = parse(text);
    // "/" becomes /default.asp, which then takes the .asp branch below.
    if (parsed.request.path == "/") parsed.request.path = "/default.asp";
    // The URL as logged and as printed with a page error, built from the path after the "/"
    // mapping.
    const std::string url =
        parsed.request.path +
        (parsed.request.queryString.empty() ? "" : "?" + parsed.request.queryString);
    const std::string method = parsed.request.method;
    HttpResponse response;
    std::vector<std::string> setCookies;
    // The extension is compared lowercased, so .ASP pages also run in the host.
    if (lower(fs::path(parsed.request.path).extension().string()) == ".asp") {
      // The host's cookies are emptied and loaded with exactly what this browser sent, so
      // cookieChanges can compare the host's cookies after the run with the sent pairs.
      site_.forgetCookies();
      for (const auto& [name, value] : parsed.browserCookies) site_.setCookie(name, value);
      vantorel::test::asp::PageRun run = site_.send(parsed.request);
      response = std::move(run.response);
      // A page error is only printed; the response the run gave is still sent and logged.
      if (!run.error.empty()) std::cerr << url << ": " << run.error << "\n";
      setCookies = cookieChanges(parsed.browserCookies, response);
    } else {
      response = staticFile(parsed.request.path);
    }

    std::string page = "-";
    // rfind at 0 is a prefix test, so "text/html" with parameters also counts; pages_ is raised
    // first, so the first copy is page1.html.
    if (response.contentType.rfind("text/html", 0) == 0 && !response.body.empty()) {
      page = "page" + std::to_string(++pages_) + ".html";
      std::ofstream(logFolder_ / page, std::ios::binary) << response.body;
    }
    // std::endl flushes, so the line is in the file before the answer goes out.
    log_ << response.statusCode() << " " << method << " " << url << " " << page << std::endl;

    // response.status is used whole after the version, for example "404 Not Found".
    std::string out = "HTTP/1.1 " + response.status + "\r\n";
    out += "Content-Type: " + response.contentType +
           (response.charset.empty() ? "" : "; charset=" + response.charset) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    for (const std::string& cookie : setCookies) out += "Set-Cookie: " + cookie + "\r\n";
    // The length comes from the body as built, and Connection: close matches main, which closes
    // each socket after one answer.
    out +=
        "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + response.body;
  }

 private:
  // What the browser is to change in its cookies after a page: the host's cookies it lacks or
  // holds otherwise, and those the host dropped; a cookie the page set itself went already.
  std::vector<std::string> cookieChanges(
      const std::vector<std::pair<std::string, std::string>>& sent, const HttpResponse& response) {
    // Names of cookies the page set itself, taken from each Set-Cookie value up to its first '=';
    // these go out in the page's own headers and are not sent twice.
    std::vector<std::string> setByPage;
    for (const auto& [name, value] : response.headers) {
      if (lower(name) == "set-cookie") setByPage.push_back(value.substr(0, value.find('=')));
    }
    const auto pageSet = [&](const std::string& n) {
      return std::find(setByPage.begin(), setByPage.end(), n) != setByPage.end();
    };
    std::vector<std::string> changes;
    // Example: the browser sent a=1 and the host holds a=2, so "a=2; Path=/; HttpOnly" goes out;
    // had it held a=1, nothing would.
    for (const auto& [name, value] : site_.cookies()) {
      const bool same = std::find(sent.begin(), sent.end(), std::pair(name, value)) != sent.end();
      if (!same && !pageSet(name)) changes.push_back(name + "=" + value + "; Path=/; HttpOnly");
    }
    // A sent cookie whose name the host no longer holds is cleared in the browser with an empty
    // value and Max-Age=0.
    for (const auto& [name, value] : sent) {
      const bool kept = std::any_of(site_.cookies().begin(), site_.cookies().end(),
                                    [&](const auto& c) { return c.first == name; });
      if (!kept && !pageSet(name)) changes.push_back(name + "=; Path=/; Max-Age=0");
    }
    return changes;
  }

  HttpResponse staticFile(const std::string& path) {
    HttpResponse response;
    // relative_path drops the leading '/', so the URL path joins under root_ instead of replacing
    // it; normalizing folds any "..".
    const fs::path file = (root_ / fs::path(path).relative_path()).lexically_normal();
    const std::string rel = file.lexically_relative(root_).string();
    // Example: "/../x" normalizes to a path beside root_, rel is "../x", and the answer is 404; so
    // is the root itself (rel "."), a folder or a missing file.
    if (rel.empty() || rel.rfind("..", 0) == 0 || !fs::is_regular_file(file)) {
      response.status = "404 Not Found";
      response.contentType = "text/plain";
      response.body = "not found";
      return response;
    }
    std::ifstream in(file, std::ios::binary);
    // The whole file is read as raw bytes and sent unchanged.
    response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    response.contentType = typeOfFile(file);
    return response;
  }

  fs::path root_;
  fs::path logFolder_;
  AspSite site_;
  std::ofstream log_;
  // Count of HTML copies kept so far in this run; numbers the page files.
  int pages_ = 0;
};

// send may take only part of the data, so it loops on the rest; zero or an error stops it and the
// rest is dropped. MSG_NOSIGNAL makes a closed peer give an error instead of a SIGPIPE that would
// end the process.
void sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: site_front SITE_FOLDER LOG_FOLDER\n";
    return 2;
  }
  vantorel::sys::publishDataFolder();
  vantorel::installEngineOperations();
  // Made absolute so the paths keep their meaning when joined later.
  const fs::path root = fs::absolute(argv[1]);
  const fs::path logFolder = fs::absolute(argv[2]);
  fs::create_directories(logFolder);
  Front front(root, logFolder);

  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves port 0, so bind takes a free port, and getsockname reads the chosen
  // one back into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Any step failing prints the errno text and exits with 1; a wrong argument count exits with 2.
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::perror("site_front");
    return 1;
  }
  {
    // Written whole under another name first, so that a reader never sees half of it.
    std::ofstream(logFolder / "port.part") << ntohs(address.sin_port) << "\n";
    fs::rename(logFolder / "port.part", logFolder / "port");
  }

  // A browser opens connections ahead of need and may send nothing on them: every open
  // connection is watched, and whichever holds a whole request is answered, one at a time.
  std::map<int, std::string> open;
  for (;;) {
    // Rebuilt every pass from open: slot 0 is always the listener, and slots 1 onward are the open
    // connections.
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    for (const auto& entry : open) watched.push_back({entry.first, POLLIN, 0});
    // A failed poll, for instance one broken by a signal, is simply tried again.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents & POLLIN) {
      const int fd = ::accept(listener, nullptr, nullptr);
      // open[fd] adds an empty buffer, so the connection is watched from the next pass.
      if (fd >= 0) open[fd];
    }
    for (std::size_t i = 1; i < watched.size(); ++i) {
      // Hang-ups and errors are read too: recv then gives 0 or -1, and the socket is closed.
      if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const int fd = watched[i].fd;
      char chunk[65536];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      // Erasing from open is fine here because the loop walks watched, a copy made before.
      if (n <= 0) {
        ::close(fd);
        open.erase(fd);
        continue;
      }
      std::string& buffer = open[fd];
      buffer.append(chunk, static_cast<std::size_t>(n));
      const std::size_t length = completeLength(buffer);
      if (length == 0) continue;
      // Only the first length bytes are answered; anything after them goes with the closed
      // connection.
      sendAll(fd, front.answer(buffer.substr(0, length)));
      ::close(fd);
      open.erase(fd);
    }
  }
}
