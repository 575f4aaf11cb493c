#pragma once
// One thread that runs file work handed to it, in the order it was handed over, while the
// thread that hands it over goes on: creating and writing a file costs the kernel about as much
// as a generated page costs the script that makes it, and the two need not wait on each other.
// Waking a sleeping thread costs the kernel about as much as the file it would write, so the
// work is handed over in batches: the thread sleeps until kWakeBatch tasks are queued (or
// someone waits for them), then runs everything queued, and is told nothing while it runs.
// A task that has run goes back to the thread that posted it to be destroyed: what it holds
// was allocated there, and freeing it on the writer's thread would contend for the allocator's
// lock of the other thread's memory at every page.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantorel::fs {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  // Runs what is still queued, then ends the thread.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues the task; waits while kMaxQueued tasks are held (queued, running, or run and not yet
  // destroyed), so that the bytes they hold stay bounded. The task must not throw.
  void post(std::function<void()> task);
  // Returns once every task posted so far has run.
  void wait();

  static constexpr std::size_t kMaxQueued = 64;
  static constexpr std::size_t kWakeBatch = 16;

 private:
  void run();
  // Wakes the thread if it sleeps; true when the caller is to notify it, after unlocking.
  bool rouse();
  // Moves the tasks that have run into `into`, to be destroyed once the lock is released; on
  // failing to allocate, throws and leaves them.
  void takeFinished(std::vector<std::function<void()>>& into);
  void finish(std::function<void()>&& task) noexcept;

  std::mutex mutex_;
  std::condition_variable work_;  // the thread waits here for work
  std::condition_variable done_;  // posters and wait() wait here for tasks to finish
  std::deque<std::function<void()>> queue_;
  // Run, to be destroyed by a poster; room for kMaxQueued is kept, so the writer's thread never
  // allocates to put one here.
  std::vector<std::function<void()>> finished_;
  std::size_t unfinished_ = 0;  // posted and not yet run to the end, queued or not
  std::size_t waiting_ = 0;     // threads waiting on done_
  bool idle_ = false;           // the thread sleeps and no one has woken it yet
  bool stopping_ = false;
  std::thread thread_;  // started by the first post
};

}  // namespace vantorel::fs
