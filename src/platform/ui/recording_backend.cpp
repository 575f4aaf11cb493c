/*
 * Logs every back-end call as an Event under one mutex and answers questions from a queue the test
 * fills, so a test can drive the UI service and then read back what was asked, shown and said. The
 * queue, the cancelled handles and the log are shared with the test thread; each accessor takes
 * the lock, and events() hands out copies.
 */
#include "platform/ui/recording_backend.hpp"

#include <utility>

namespace vantorel::ui {

void RecordingBackend::queueAnswer(Answer answer) {
  std::lock_guard lock(mutex_);
  // The item is 0 for a button answer; the service checks that the button is offered and otherwise
  // takes the default.
  queue_.push_back(Reply{answer, 0});
}

void RecordingBackend::queuePick(std::size_t item) {
  std::lock_guard lock(mutex_);
  // The index is not checked here; tryAsk turns an OK with an item past the list into the
  // question's default.
  queue_.push_back(Reply{Answer::OK, item});
}

void RecordingBackend::cancel(int handle) {
  std::lock_guard lock(mutex_);
  cancelled_.insert(handle);
}

std::vector<RecordingBackend::Event> RecordingBackend::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<RecordingBackend::Event> RecordingBackend::events(Event::Kind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<Event> out;
  for (const Event& e : events_) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

void RecordingBackend::clearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

void RecordingBackend::record(Event e) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(e));
}

Expected<Reply> RecordingBackend::ask(const Question& question) {
  // The default stays when the queue is empty; a queued reply is used once, in order, whatever
  // question comes.
  Reply r = defaultReply(question);
  {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
      r = queue_.front();
      queue_.pop_front();
    }
  }
  Event e{Event::Kind::Asked};
  e.text = question.text;
  e.question = question;
  e.reply = r;
  // record takes the lock itself, so it must run after the block above has released it: the mutex
  // is not recursive.
  record(std::move(e));
  return r;
}

void RecordingBackend::progressOpened(int handle, std::u16string_view caption, ProgressLook look) {
  Event e{Event::Kind::Opened, handle, std::u16string(caption)};
  e.look = look;
  record(std::move(e));
}

void RecordingBackend::progressStatus(int handle, std::u16string_view text) {
  record(Event{Event::Kind::Status, handle, std::u16string(text)});
}

void RecordingBackend::progressPercent(int handle, int percent) {
  record(Event{Event::Kind::Percent, handle, {}, percent});
}

bool RecordingBackend::progressCancelled(int handle) {
  std::lock_guard lock(mutex_);
  // A handle stays cancelled for the rest of the test once cancel was called for it.
  return cancelled_.count(handle) != 0;
}

void RecordingBackend::progressClosed(int handle) {
  record(Event{Event::Kind::Closed, handle});
}

void RecordingBackend::say(std::u16string_view text) {
  // Logged under handle 0, which no open display has.
  record(Event{Event::Kind::Said, 0, std::u16string(text)});
}

}  // namespace vantorel::ui
