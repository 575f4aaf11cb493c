#pragma once
// A TCP proxy on 127.0.0.1 in front of a test server, for runs whose connection goes wrong part
// way: it forwards both ways and counts every byte it passes on (both directions, all
// connections of a run), and after a given count it cuts (closes both ends and refuses new
// connections) or stalls (stops forwarding and reading, keeps every socket open).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vantorel::test {

class TcpProxy {
 public:
  enum class Fault { None, Cut, Stall };

  explicit TcpProxy(int targetPort);
  ~TcpProxy();
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;

  int port() const noexcept { return port_; }
  // Starts a new run: drops the connections of the last one, resets the counts and sets what
  // happens once afterBytes bytes have been passed on.
  void arm(Fault fault, std::uint64_t afterBytes = 0);
  // Stalls the connections open now from their next byte on, keeping them.
  void stallNow();
  std::uint64_t bytesForwarded() const noexcept { return forwarded_.load(); }
  // The count when the server's last byte was passed on.
  std::uint64_t lastReplyEnd() const noexcept { return lastReplyEnd_.load(); }
  bool faulted() const noexcept { return faulted_.load(); }

 private:
  struct Pair {
    int client = -1;
    int server = -1;
  };
  void serve();
  void accept();
  // Passes on what one end has, up to the fault's count; false when the pair is done.
  bool pass(int from, int to, bool fromServer);
  void closeAll();

  int targetPort_;
  int port_ = 0;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<Pair> pairs_;
  Fault fault_ = Fault::None;
  std::uint64_t limit_ = 0;
  std::atomic<std::uint64_t> forwarded_{0};
  std::atomic<std::uint64_t> lastReplyEnd_{0};
  std::atomic<bool> faulted_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vantorel::test
