#include "platform/data/connection_link.hpp"

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/data/data_error.hpp"
#include "platform/sys/environment.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"

namespace vantorel::data {

namespace {

constexpr std::chrono::seconds kDefaultLimit{60};
// How often the watch looks; also how long an interruption waits for a call to return by itself
// before the call is ended.
constexpr std::chrono::milliseconds kLook{200};
constexpr std::chrono::milliseconds kInterruptGrace{600};

std::int64_t nowNs() noexcept {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct OpenSocket {
  int fd = -1;
  std::string identity;  // "socket:[inode]": a number reused for another socket differs here
};

std::vector<OpenSocket> openSockets() {
  std::vector<OpenSocket> sockets;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return sockets;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    int fd = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    char target[64] = {};
    const std::string path = "/proc/self/fd/" + std::string(name);
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0 ||
        !std::string_view(target, static_cast<std::size_t>(length)).starts_with("socket:")) {
      continue;
    }
    sockets.push_back({fd, std::string(target, static_cast<std::size_t>(length))});
  }
  ::closedir(dir);
  return sockets;
}

std::vector<std::string> identities(const std::vector<OpenSocket>& sockets) {
  std::vector<std::string> out;
  for (const OpenSocket& s : sockets) out.push_back(s.identity);
  return out;
}

}  // namespace

std::chrono::seconds databaseTimeLimit() {
  const std::optional<std::u16string> value = sys::environmentVariable(u"VANTOREL_DB_TIMEOUT");
  if (!value) return kDefaultLimit;
  const std::string text = toUtf8(*value);
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size() || seconds < 0) return kDefaultLimit;
  return std::chrono::seconds(seconds);
}

ConnectionLink::ConnectionLink(std::chrono::seconds limit)
    : limit_(limit), watcher_([this](std::stop_token stop) { watch(stop); }) {}

ConnectionLink::~ConnectionLink() {
  watcher_.request_stop();
  wake_.notify_all();
}

void ConnectionLink::noteSocketsBeforeConnect() {
  const std::vector<std::string> before = identities(openSockets());
  const std::lock_guard lock(mutex_);
  socketsBefore_ = before;
  connecting_ = true;
}

void ConnectionLink::noteSocketsAfterConnect() {
  const std::vector<OpenSocket> now = openSockets();
  const std::lock_guard lock(mutex_);
  sockets_.clear();
  for (const OpenSocket& s : now) {
    if (std::find(socketsBefore_.begin(), socketsBefore_.end(), s.identity) ==
        socketsBefore_.end()) {
      sockets_.push_back(s.fd);
    }
  }
  connecting_ = false;
}

std::vector<int> ConnectionLink::newSockets() const {
  std::vector<int> fds;
  for (const OpenSocket& s : openSockets()) {
    if (std::find(socketsBefore_.begin(), socketsBefore_.end(), s.identity) ==
        socketsBefore_.end()) {
      fds.push_back(s.fd);
    }
  }
  return fds;
}

Failure ConnectionLink::lostFailure() const {
  const std::lock_guard lock(mutex_);
  if (lostFailure_) return *lostFailure_;
  return Failure{u"The connection to the database was lost.", kConnectionLost};
}

void ConnectionLink::markLost(const Failure& failure) {
  const std::lock_guard lock(mutex_);
  if (lost_.exchange(true)) return;
  lostFailure_ = Failure{failure.text, kConnectionLost};
}

Failure ConnectionLink::cutFailure() const {
  if (cut() == Cut::Interrupted) {
    return Failure{u"Interrupted while waiting for the database server.", kConnectionLost};
  }
  return Failure{timeoutText(), kConnectionLost};
}

std::u16string ConnectionLink::timeoutText() const {
  return u"The database server did not answer within " + toU16(limit_.count()) +
         u" seconds (VANTOREL_DB_TIMEOUT).";
}

Failure ConnectionLink::failureOf(SQLSMALLINT handleType, SQLHANDLE handle, SQLHDBC dbc,
                                  std::u16string_view fallback) {
  if (cut() != Cut::None) {
    lost_.store(true);
    return cutFailure();
  }
  const std::vector<DiagRecord> records = readDiagnostics(handleType, handle);
  bool dead = classifyFailure(records) == FailureKind::ConnectionLost;
  if (!dead && dbc != SQL_NULL_HANDLE) {
    // MariaDB's driver answers by asking the server: bounded like any other call.
    const Call call(*this);
    dead = connectionDead(dbc);
  }
  if (cut() != Cut::None) {
    lost_.store(true);
    return cutFailure();
  }
  Failure failure = dataFailure(records, fallback, dead);
  if (isConnectionLost(failure)) markLost(failure);
  return failure;
}

ConnectionLink::Call::Call(ConnectionLink& link) noexcept
    : link_(link), outer_(link.callStart_.load()) {
  if (outer_ == 0) link_.callStart_.store(nowNs());
}

ConnectionLink::Call::~Call() {
  if (outer_ == 0) link_.callStart_.store(0);
}

void ConnectionLink::watch(std::stop_token stop) {
  std::mutex waitMutex;
  std::unique_lock waitLock(waitMutex);
  std::int64_t interruptedCall = 0;
  std::int64_t interruptSeen = 0;
  while (!stop.stop_requested()) {
    wake_.wait_for(waitLock, stop, kLook, [] { return false; });
    if (stop.stop_requested()) return;
    const std::int64_t start = callStart_.load();
    if (start == 0 || cut() != Cut::None) continue;
    const std::int64_t now = nowNs();
    Cut reason = Cut::None;
    if (ui::interruptRequested()) {
      // A call that returns soon by itself ends the run through the engine's own checks.
      if (interruptedCall != start) {
        interruptedCall = start;
        interruptSeen = now;
      } else if (now - interruptSeen >= std::chrono::nanoseconds(kInterruptGrace).count()) {
        reason = Cut::Interrupted;
      }
    }
    // While connecting, a driver that keeps the login time-out itself is given a moment more
    // to end the wait cleanly.
    const std::chrono::nanoseconds limit =
        limit_ + (connecting_.load() ? std::chrono::seconds(1) : std::chrono::seconds(0));
    if (reason == Cut::None && limit_.count() > 0 && now - start >= limit.count()) {
      reason = Cut::TimedOut;
    }
    if (reason == Cut::None) continue;
    shutLink(reason);
  }
}

void ConnectionLink::shutLink(Cut reason) {
  const std::lock_guard lock(mutex_);
  // While connecting the driver's socket is not known yet: every socket made since is taken.
  const std::vector<int> fds = connecting_ ? newSockets() : sockets_;
  // A file database (SQLite) has no link to shut: its call ends by itself, however long.
  if (fds.empty()) return;
  cut_.store(reason);
  // shutdown, not close: the driver still owns the descriptors and closes them itself; its
  // waiting read returns at once with the end of the stream.
  for (const int fd : fds) ::shutdown(fd, SHUT_RDWR);
  lost_.store(true);
  if (!lostFailure_) lostFailure_ = cutFailure();
}

}  // namespace vantorel::data
