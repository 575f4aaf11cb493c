#include "platform/data/driver_fault_guard.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace vantorel::data {

namespace {

// The threads inside a driver call, by slot: read by the signal handler, so lock-free atomics
// rather than a thread-local or a locked list. More threads at once than slots go unmarked.
constexpr int kSlots = 64;
std::atomic<pthread_t> gInCall[kSlots];
static_assert(std::atomic<pthread_t>::is_always_lock_free, "read from a signal handler");
std::atomic<const char*> gMessage{nullptr};
struct sigaction gPreviousSegv {};
struct sigaction gPreviousBus {};

bool insideDriverCall() noexcept {
  const pthread_t self = pthread_self();
  for (const std::atomic<pthread_t>& slot : gInCall) {
    if (pthread_equal(slot.load(), self)) return true;
  }
  return false;
}

void onFault(int signal) {
  if (insideDriverCall()) {
    if (const char* message = gMessage.load()) {
      static_cast<void>(::write(STDERR_FILENO, message, std::strlen(message)));
    }
    ::_exit(1);
  }
  // Any other fault is handled as before this guard (a sanitizer's report, or the default
  // crash) when the instruction runs again.
  sigaction(signal, signal == SIGBUS ? &gPreviousBus : &gPreviousSegv, nullptr);
}

}  // namespace

void installDriverFaultGuard(const char* message) noexcept {
  gMessage.store(message);
  // Once: a second install would keep this handler as the one to go back to.
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  struct sigaction sa {};
  sa.sa_handler = &onFault;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGSEGV, &sa, &gPreviousSegv);
  sigaction(SIGBUS, &sa, &gPreviousBus);
}

DriverCallMark::DriverCallMark() noexcept {
  const pthread_t self = pthread_self();
  for (int i = 0; i < kSlots; ++i) {
    pthread_t none{};
    if (gInCall[i].compare_exchange_strong(none, self)) {
      slot_ = i;
      return;
    }
  }
}

DriverCallMark::~DriverCallMark() {
  if (slot_ >= 0) gInCall[slot_].store(pthread_t{});
}

}  // namespace vantorel::data
