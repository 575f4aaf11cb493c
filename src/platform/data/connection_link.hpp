#pragma once
// What a connection and its statements share about the link to the server. Once the link is
// lost no call reaches the driver again but those that free handles: a driver asked to go on
// over a broken link may crash (MariaDB's did) or wait for ever. And a watch over every call
// that may wait on the server: a call that outlasts the time limit, or that the user's
// interruption (Ctrl-C, SIGTERM) finds still waiting, is ended by shutting the connection's
// sockets, since the drivers' own time-outs do not cover a server that stops answering.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/expected.hpp"
#include "platform/data/driver_fault_guard.hpp"
#include "platform/data/odbc_api.hpp"

namespace vantorel::data {

// The time limit of connecting and of each call: VANTOREL_DB_TIMEOUT in seconds, 60 when it is
// not set or not a number; 0 sets no limit.
std::chrono::seconds databaseTimeLimit();

class ConnectionLink {
 public:
  enum class Cut { None, TimedOut, Interrupted };

  explicit ConnectionLink(std::chrono::seconds limit);
  ~ConnectionLink();
  ConnectionLink(const ConnectionLink&) = delete;
  ConnectionLink& operator=(const ConnectionLink&) = delete;

  std::chrono::seconds limit() const noexcept { return limit_; }

  // The sockets open before connecting, so that those open after it are known as the
  // connection's (while connecting, every new one is taken as the connection's).
  void noteSocketsBeforeConnect();
  void noteSocketsAfterConnect();

  bool lost() const noexcept { return lost_.load(); }
  // The failure every call is answered with once the link is lost.
  Failure lostFailure() const;
  void markLost(const Failure& failure);

  // Why the watch ended a call, if it did.
  Cut cut() const noexcept { return cut_.load(); }
  // The failure that tells the user why the watch ended the call.
  Failure cutFailure() const;
  // The text of a time-out, whoever noticed it (the watch, or a driver's own login time-out).
  std::u16string timeoutText() const;

  // The failure of a driver call on the handle: the watch's own when it ended the call, else
  // the handle's records. One that shows the link gone (the records, or the driver's word that
  // the connection is dead) marks the link lost.
  Failure failureOf(SQLSMALLINT handleType, SQLHANDLE handle, SQLHDBC dbc,
                    std::u16string_view fallback);

  // Marks a driver call that may wait on the server, for as long as it lives.
  class Call {
   public:
    explicit Call(ConnectionLink& link) noexcept;
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    ConnectionLink& link_;
    std::int64_t outer_;  // the start of the call this one is made within, or 0
    DriverCallMark mark_;
  };

 private:
  void watch(std::stop_token stop);
  // Shuts the connection's sockets, so that the waiting call returns, and marks the link lost.
  void shutLink(Cut reason);
  std::vector<int> newSockets() const;

  std::chrono::seconds limit_;
  // Steady-clock nanoseconds when the current call began; 0 between calls.
  std::atomic<std::int64_t> callStart_{0};
  std::atomic<bool> lost_{false};
  std::atomic<Cut> cut_{Cut::None};
  mutable std::mutex mutex_;
  std::optional<Failure> lostFailure_;
  std::vector<std::string> socketsBefore_;
  std::vector<int> sockets_;
  std::atomic<bool> connecting_{false};
  std::condition_variable_any wake_;
  std::jthread watcher_;
};

}  // namespace vantorel::data
