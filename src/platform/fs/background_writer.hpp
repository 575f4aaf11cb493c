#pragma once
// One thread that runs file work handed to it, in the order it was handed over, while the
// thread that hands it over goes on: creating and writing a file costs the kernel about as much
// as a generated page costs the script that makes it, and the two need not wait on each other.
// Waking a sleeping thread costs the kernel about as much as the file it would write, so the
// work is handed over in batches: the thread sleeps until kWakeBatch tasks are queued (or
// someone waits for them), then runs everything queued, and is told nothing while it runs.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel::fs {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  // Runs what is still queued, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues the task; waits while kMaxQueued tasks are queued or running, so that the bytes they
  // hold stay bounded. The task must not throw.
  void post(std::function<void()> task);
  // Returns once every task posted so far has run.
  void wait();

  static constexpr std::size_t kMaxQueued = 64;
  static constexpr std::size_t kWakeBatch = 16;

 private:
  void run();
  // Wakes the thread if it sleeps; true when the caller is to notify it, after unlocking.
  bool rouse();
  void finishOne();

  std::mutex mutex_;
  std::condition_variable work_;  // the thread waits here for work
  std::condition_variable done_;  // posters and wait() wait here for tasks to finish
  std::deque<std::function<void()>> queue_;
  std::size_t unfinished_ = 0;  // posted and not yet run to the end, queued or not
  std::size_t waiting_ = 0;     // threads waiting on done_
  bool idle_ = false;           // the thread sleeps and no one has woken it yet
  bool stopping_ = false;
  std::thread thread_;  // started by the first post
};

}  // namespace vantorel::fs
