#include "platform/fs/background_writer.hpp"

#include <system_error>
#include <utility>

namespace vantorel::fs {

BackgroundWriter::~BackgroundWriter() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    idle_ = false;
  }
  work_.notify_one();
  thread_.join();
}

bool BackgroundWriter::rouse() {
  if (!idle_) return false;
  idle_ = false;
  return true;
}

void BackgroundWriter::takeFinished(std::vector<std::function<void()>>& into) {
  into.reserve(into.size() + finished_.size());
  for (std::function<void()>& task : finished_) into.push_back(std::move(task));
  finished_.clear();
}

void BackgroundWriter::post(std::function<void()> task) {
  std::vector<std::function<void()>> ran;  // destroyed after the lock is released
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) {
    try {
      finished_.reserve(kMaxQueued);
      thread_ = std::thread([this] { run(); });
    } catch (const std::exception&) {
      // No thread to be had: the work runs here, still in order, as nothing is queued.
      lock.unlock();
      task();
      return;
    }
  }
  takeFinished(ran);
  if (unfinished_ >= kMaxQueued) {
    if (rouse()) work_.notify_one();
    ++waiting_;
    done_.wait(lock, [this] { return unfinished_ < kMaxQueued; });
    --waiting_;
    takeFinished(ran);
  }
  queue_.push_back(std::move(task));
  ++unfinished_;
  const bool wake = queue_.size() >= kWakeBatch && rouse();
  lock.unlock();
  if (wake) work_.notify_one();
}

void BackgroundWriter::wait() {
  std::unique_lock lock(mutex_);
  if (unfinished_ > 0) {
    if (rouse()) work_.notify_one();
    ++waiting_;
    done_.wait(lock, [this] { return unfinished_ == 0; });
    --waiting_;
  }
  // Destroyed here: the thread has nothing left to run, so no one waits for the lock.
  finished_.clear();
}

void BackgroundWriter::finish(std::function<void()>&& task) noexcept {
  std::unique_lock lock(mutex_);
  finished_.push_back(std::move(task));  // within the room kept: unfinished_ counted it
  --unfinished_;
  const bool someoneWaits = waiting_ > 0;
  lock.unlock();
  if (someoneWaits) done_.notify_all();
}

void BackgroundWriter::run() {
  std::deque<std::function<void()>> batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      if (stopping_) return;
      idle_ = true;
      work_.wait(lock, [this] { return !idle_; });
      continue;
    }
    batch.swap(queue_);
    lock.unlock();
    for (std::function<void()>& task : batch) {
      task();
      finish(std::move(task));
    }
    batch.clear();
    lock.lock();
  }
}

}  // namespace vantorel::fs
