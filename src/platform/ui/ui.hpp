#pragma once
// The engine's one user-interface service: message boxes, the engine's questions and the
// progress display. One per process, safe to call from any thread; the back-end is chosen on
// first use (see backend.hpp) unless a test installed one. Calls are serialised, so while a
// question waits at the terminal, progress updates from other threads wait with it.
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/ui/backend.hpp"
#include "platform/ui/types.hpp"

namespace vantorel::ui {

// defaultButton is the position of the default among the buttons, as MsgBox numbers it;
// a position past the last button means the first. Raises the back-end's failure (see tryAsk)
// as the script error the box met.
Answer messageBox(std::u16string_view text, std::u16string_view title = {},
                  Buttons buttons = Buttons::OK, Icon icon = Icon::None, int defaultButton = 0);

// Keep, Update or Cancel.
Answer askKeepOrUpdate(std::u16string_view text, std::u16string_view title,
                       Answer defaultButton = Answer::Keep);

// Puts a question (see questions.hpp) to the user, or to the back-end standing in for one;
// fails, naming its source, when the back-end cannot answer.
Expected<Reply> tryAsk(const Question& question);
// The same, raising the failure as the script error the question met.
Reply ask(const Question& question);
// messageBox, failing as tryAsk does.
Expected<Answer> tryMessageBox(std::u16string_view text, std::u16string_view title = {},
                               Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                               int defaultButton = 0);

// Progress displays. Handles are > 0; calls with a handle that is not open do nothing.
int openProgress(std::u16string_view caption, ProgressLook look = ProgressLook::Standard);
void setProgressStatus(int handle, std::u16string_view text);
// Clamped to 0..100.
void setProgressPercent(int handle, int percent);
// True after Cancel in that display or after Ctrl-C (the latter also for handle 0).
bool isProgressCancelled(int handle);
void closeProgress(int handle);
// Called by long operations between steps.
void yieldToHost();
// For a host whose output is complete: every display is closed and none opens any more, so that
// what the process still does on its way out (releasing a project) draws nothing after its last
// line.
void endProgressDisplays();

// Holds a display open for a scope.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(std::u16string_view caption, ProgressLook look = ProgressLook::Standard)
      : handle_(openProgress(caption, look)) {}
  ~ProgressDisplay() { close(); }
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  int handle() const noexcept { return handle_; }
  void status(std::u16string_view text) { setProgressStatus(handle_, text); }
  void percent(int value) { setProgressPercent(handle_, value); }
  bool isCancelled() { return isProgressCancelled(handle_); }
  void close() {
    if (handle_ > 0) closeProgress(handle_);
    handle_ = 0;
  }

 private:
  int handle_;
};

// Unattended runs (no terminal, or scripted answers) have no one to read a message box: the
// service says each one on standard error with the answer it took, and counts it. Warnings go
// through here too, so that the count holds everything said.

// A message that needs no answer: said on standard error with any back-end, and counted.
void warn(std::u16string_view text);

struct Notices {
  std::size_t said = 0;  // messages put on standard error: unattended message boxes, warnings
};
// What was said since the last call, which starts the count afresh.
Notices takeNotices();

// Installs `backend` for every thread; nullptr returns to the automatic choice, made afresh
// on next use. Displays still open are forgotten.
void setBackendForTesting(std::shared_ptr<Backend> backend);

}  // namespace vantorel::ui
