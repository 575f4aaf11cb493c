// Work handed to the background thread runs in the order handed over, wait() returns only
// when all of it has run, and what is queued when the writer goes still runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fs/background_writer.hpp"

namespace vantorel::fs {
namespace {

TEST(BackgroundWriter, RunsEveryTaskInOrderBeforeWaitReturns) {
  BackgroundWriter writer;
  std::vector<int> ran;  // written by the writer's thread only, read after wait()
  // Many more tasks than the queue holds, so that posting waits for room now and then.
  constexpr int kTasks = static_cast<int>(BackgroundWriter::kMaxQueued) * 20;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kTasks; ++i) {
      writer.post([&ran, i] {
        if (i % 97 == 0) std::this_thread::yield();
        ran.push_back(i);
      });
    }
    writer.wait();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kTasks) * (round + 1));
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(ran[round * kTasks + i], i);
  }
}

TEST(BackgroundWriter, TheDestructorRunsWhatIsQueued) {
  std::atomic<int> ran = 0;
  {
    BackgroundWriter writer;
    for (int i = 0; i < 100; ++i) writer.post([&ran] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 100);
}

TEST(BackgroundWriter, WaitRunsAQueueShorterThanABatch) {
  BackgroundWriter writer;
  int ran = 0;
  for (int i = 0; i < 3; ++i) writer.post([&ran] { ++ran; });
  writer.wait();
  EXPECT_EQ(ran, 3);
}

TEST(BackgroundWriter, PostingWaitsWhileTheQueuedAndRunningTasksFillTheQueue) {
  BackgroundWriter writer;
  std::atomic<bool> released = false;
  writer.post([&released] {
    while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  for (std::size_t i = 1; i < BackgroundWriter::kMaxQueued; ++i) writer.post([] {});
  std::atomic<bool> posted = false;
  std::thread poster([&] {
    writer.post([] {});
    posted = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(posted);
  released = true;
  poster.join();
  writer.wait();
  EXPECT_TRUE(posted);
}

// What a task holds was allocated by the posting thread and is freed there too.
TEST(BackgroundWriter, TasksAreDestroyedOnThePostingThread) {
  std::mutex mutex;
  std::vector<std::thread::id> destroyedOn;
  {
    BackgroundWriter writer;
    for (std::size_t i = 0; i < BackgroundWriter::kMaxQueued * 3; ++i) {
      const std::shared_ptr<int> held(new int(0), [&](const int* p) {
        const std::lock_guard lock(mutex);
        destroyedOn.push_back(std::this_thread::get_id());
        delete p;
      });
      writer.post([held] { ++*held; });
    }
    writer.wait();
  }
  ASSERT_EQ(destroyedOn.size(), BackgroundWriter::kMaxQueued * 3);
  for (const std::thread::id id : destroyedOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(BackgroundWriter, WaitWithNothingPostedReturns) {
  BackgroundWriter writer;
  writer.wait();
  SUCCEED();
}

}  // namespace
}  // namespace vantorel::fs
