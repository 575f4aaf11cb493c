/*
 * Runs a loopback proxy whose single background thread, started by the constructor, polls the
 * listening socket, a wake pipe and both ends of every accepted pair. Each pass forwards whatever
 * each end has to the other through pass, which counts the bytes and, once a run's limit is
 * reached, records the fault. The pair list and the fault settings are read and changed only while
 * mutex_ is held, so arm and stallNow can change them while the thread serves. Writing a byte to
 * the pipe wakes a waiting poll at once, which arm and the destructor rely on.
 */
#include "support/tcp_proxy.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace vantorel::test {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; an interrupted
// send is retried, and a zero or failed send gives false.
bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

TcpProxy::TcpProxy(int targetPort) : targetPort_(targetPort) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel pick a free port; getsockname reads the chosen one back into address.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

TcpProxy::~TcpProxy() {
  stop_ = true;
  const char byte = 0;
  // Wakes the poll so the thread sees stop_ at once instead of after its 200 ms timeout; the pairs
  // are closed only after the join, when the thread no longer touches them.
  static_cast<void>(::write(wake_[1], &byte, 1));
  thread_.join();
  closeAll();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void TcpProxy::arm(Fault fault, std::uint64_t afterBytes) {
  {
    const std::lock_guard lock(mutex_);
    // The last run's connections are closed before the counts reset, so no byte of theirs is
    // counted in the new run.
    closeAll();
    fault_ = fault;
    limit_ = afterBytes;
    forwarded_ = 0;
    lastReplyEnd_ = 0;
    faulted_ = false;
  }
  const char byte = 0;
  static_cast<void>(::write(wake_[1], &byte, 1));
}

void TcpProxy::stallNow() {
  const std::lock_guard lock(mutex_);
  fault_ = Fault::Stall;
  // The limit becomes the count passed so far, so the next pass finds no bytes left, marks the
  // proxy faulted and keeps the pair open.
  limit_ = forwarded_.load();
}

void TcpProxy::closeAll() {
  for (const Pair& pair : pairs_) {
    ::close(pair.client);
    ::close(pair.server);
  }
  pairs_.clear();
}

void TcpProxy::serve() {
  while (!stop_) {
    std::vector<pollfd> fds = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    {
      const std::lock_guard lock(mutex_);
      // A stalled proxy reads nothing more, so the kernel's buffers fill and stay full.
      if (!(faulted_ && fault_ == Fault::Stall)) {
        for (const Pair& pair : pairs_) {
          fds.push_back({pair.client, POLLIN, 0});
          fds.push_back({pair.server, POLLIN, 0});
        }
      }
    }
    // The 200 ms timeout makes the loop recheck stop_ at least that often even when nothing
    // happens.
    if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) return;
    if (fds[1].revents != 0) {
      std::array<char, 64> drain{};
      static_cast<void>(::read(wake_[0], drain.data(), drain.size()));
    }
    const std::lock_guard lock(mutex_);
    if (fds[0].revents != 0) accept();
    // While stalled, new connections are still accepted, but no pair is read.
    if (faulted_ && fault_ == Fault::Stall) continue;
    // The pairs may have changed since the poll (a new run): each is asked afresh.
    std::vector<Pair> live;
    for (const Pair& pair : pairs_) {
      // The server-to-client direction is asked only when the client-to-server one kept the pair
      // open.
      const bool open = !(faulted_ && fault_ == Fault::Cut) &&
                        pass(pair.client, pair.server, false) &&
                        pass(pair.server, pair.client, true);
      // A cut closes every connection at once, those not yet asked included.
      if (open && !(faulted_ && fault_ == Fault::Cut)) {
        live.push_back(pair);
      } else {
        ::close(pair.client);
        ::close(pair.server);
      }
    }
    pairs_ = std::move(live);
  }
}

void TcpProxy::accept() {
  const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  // A cut server is gone for good: a new connection is refused at once.
  if (faulted_ && fault_ == Fault::Cut) {
    ::close(client);
    return;
  }
  const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(targetPort_);
  if (server < 0 ||
      ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(client);
    if (server >= 0) ::close(server);
    return;
  }
  pairs_.push_back({client, server});
}

bool TcpProxy::pass(int from, int to, bool fromServer) {
  std::array<char, 16384> buffer{};
  for (;;) {
    std::size_t room = buffer.size();
    if (fault_ != Fault::None) {
      // With limit_ 100 and 90 passed, left is 10 and the read stops exactly at the count; at 120
      // passed, min caps the subtraction so left is 0 and does not wrap.
      const std::uint64_t left = limit_ - std::min(limit_, forwarded_.load());
      if (left == 0) {
        faulted_ = true;
        // A stall keeps the pair open while a cut reports it done so that serve closes it.
        return fault_ == Fault::Stall;
      }
      room = static_cast<std::size_t>(std::min<std::uint64_t>(room, left));
    }
    const ssize_t got = ::recv(from, buffer.data(), room, MSG_DONTWAIT);
    // On a nonblocking socket, no data waiting or an interrupt leaves the pair open; any other
    // error ends it.
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;
    if (!sendAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    forwarded_ += static_cast<std::uint64_t>(got);
    // After every chunk from the server this holds the running total, so it marks where the last
    // reply ended.
    if (fromServer) lastReplyEnd_ = forwarded_.load();
  }
}

}  // namespace vantorel::test
