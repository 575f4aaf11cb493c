/*
 * Holds the one process-wide UI service: a mutex, the back-end (built on first use from the
 * detected environment unless a test sets one), the open progress handles and the count of
 * messages said. Each public call takes the mutex, so a back-end sees one call at a time. tryAsk
 * cleans the question before the back-end sees it and the reply before the caller does; progress
 * calls for handles that are not open are dropped, and after endProgressDisplays no new display
 * opens.
 */
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <climits>
#include <mutex>
#include <set>
#include <utility>

#include "platform/ui/interrupt.hpp"
#include "platform/ui/questions.hpp"

namespace vantorel::ui {

namespace {

struct Service {
  std::mutex mutex;
  std::shared_ptr<Backend> backend;
  std::set<int> open;
  int nextHandle = 1;
  // Set by endProgressDisplays; openProgress then hands out 0, which isOpen refuses.
  bool displaysEnded = false;
  Notices notices;

  // Only called with the mutex held, so two threads cannot both build a back-end.
  Backend& current() {
    if (!backend) backend = makeBackend(detectEnvironment());
    return *backend;
  }
  // Handle 0 and below never count as open.
  bool isOpen(int handle) const { return handle > 0 && open.count(handle) != 0; }
};

Service& service() {
  // A function-local static, built once on first use.
  static Service s;
  return s;
}

bool offers(const Question& q, Answer a) {
  return std::find(q.buttons.begin(), q.buttons.end(), a) != q.buttons.end();
}

Answer defaultAmong(const std::vector<Answer>& buttons, Answer wanted) {
  // The list must not be empty; tryAsk fills an empty list with OK first.
  return std::find(buttons.begin(), buttons.end(), wanted) != buttons.end() ? wanted : buttons[0];
}

// A question as an unattended run says it: its text and, where there was a choice, the answer
// taken, so that a log shows why the run went the way it did.
std::u16string transcript(const Question& q, const Reply& r) {
  std::u16string out = q.title.empty() ? q.text : q.title + u": " + q.text;
  if (q.kind == QuestionKind::PickOne && r.button == Answer::OK) {
    // tryAsk has already checked the item, so an OK without a typed name here indexes inside the
    // list.
    return out + u" [answered " + (r.typed.empty() ? q.items[r.item] : r.typed) + u"]";
  }
  // A lone acknowledgement logs only its text.
  if (q.kind == QuestionKind::PickOne || q.buttons.size() > 1) {
    out += u" [answered ";
    out += answerName(r.button);
    out += u"]";
  }
  return out;
}

}  // namespace

Expected<Reply> tryAsk(const Question& question) {
  // Works on a copy, so the caller's question is left as given.
  Question q = question;
  if (q.buttons.empty()) q.buttons = {Answer::OK};
  // A default not among the buttons becomes the first one: Keep asked of a question offering only
  // Yes and No becomes Yes.
  q.defaultButton = defaultAmong(q.buttons, q.defaultButton);
  if (q.kind == QuestionKind::PickOne && q.defaultItem >= q.items.size()) q.defaultItem = 0;

  Service& s = service();
  // Held through the back-end's ask, so a second thread's question waits until the first is
  // answered.
  std::lock_guard lock(s.mutex);
  Backend& backend = s.current();
  Expected<Reply> answered = backend.ask(q);
  if (!answered) return answered;
  Reply r = std::move(*answered);
  // A back-end answer outside the question's choices would reach callers that trust it.
  const bool typedName = q.typable && r.button == Answer::OK && !r.typed.empty();
  // A typed name counts only on a typable question answered OK; anywhere else it is dropped.
  if (!typedName) r.typed.clear();
  // An unoffered button, or an OK pointing past the list with no typed name, falls back to the
  // question's default.
  if (!offers(q, r.button) || (q.kind == QuestionKind::PickOne && r.button == Answer::OK &&
                               !typedName && r.item >= q.items.size())) {
    r = defaultReply(q);
  }
  // Nothing listed and nothing typed: no answer to give but Cancel.
  if (q.kind == QuestionKind::PickOne && r.button == Answer::OK && r.typed.empty() &&
      q.items.empty()) {
    // An empty typable list answered OK with no name would otherwise give OK with an item that
    // does not exist.
    r = Reply{Answer::Cancel, 0, {}};
  }
  // Unattended runs log each question with the answer taken, and each one counts as a notice said.
  if (backend.unattended()) {
    backend.say(transcript(q, r));
    ++s.notices.said;
  }
  return r;
}

Reply ask(const Question& question) {
  return tryAsk(question).value();
}

Expected<Answer> tryMessageBox(std::u16string_view text, std::u16string_view title, Buttons buttons,
                               Icon icon, int defaultButton) {
  Expected<Reply> reply = tryAsk(messageQuestion(text, title, buttons, icon, defaultButton));
  if (!reply) return std::move(reply).failure();
  return reply->button;
}

Answer messageBox(std::u16string_view text, std::u16string_view title, Buttons buttons, Icon icon,
                  int defaultButton) {
  return tryMessageBox(text, title, buttons, icon, defaultButton).value();
}

Answer askKeepOrUpdate(std::u16string_view text, std::u16string_view title, Answer defaultButton) {
  return ask(keepOrUpdateQuestion(text, title, defaultButton)).button;
}

int openProgress(std::u16string_view caption, ProgressLook look) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // After endProgressDisplays nothing opens and 0 comes back; later calls with 0 are dropped by
  // isOpen.
  if (s.displaysEnded) return 0;
  int handle = s.nextHandle;
  while (s.open.count(handle)) handle = handle == INT_MAX ? 1 : handle + 1;
  s.nextHandle = handle == INT_MAX ? 1 : handle + 1;
  s.open.insert(handle);
  s.current().progressOpened(handle, caption, look);
  return handle;
}

void setProgressStatus(int handle, std::u16string_view text) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  if (s.isOpen(handle)) s.current().progressStatus(handle, text);
}

void setProgressPercent(int handle, int percent) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // Clamped, so a back-end never sees a value such as 150 or -5.
  if (s.isOpen(handle)) s.current().progressPercent(handle, std::clamp(percent, 0, 100));
}

bool isProgressCancelled(int handle) {
  // Ctrl-C counts as cancelling every display, even a handle not open, and is checked without
  // taking the mutex.
  if (interruptRequested()) return true;
  Service& s = service();
  std::lock_guard lock(s.mutex);
  return s.isOpen(handle) && s.current().progressCancelled(handle);
}

void closeProgress(int handle) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  if (!s.isOpen(handle)) return;
  // Erased first, so later calls on this handle are dropped.
  s.open.erase(handle);
  s.current().progressClosed(handle);
}

void endProgressDisplays() {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // Every display still open is closed, in ascending handle order.
  for (const int handle : s.open) s.current().progressClosed(handle);
  s.open.clear();
  s.displaysEnded = true;
}

void yieldToHost() {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // Builds no back-end: with none yet there is nothing to redraw.
  if (s.backend) s.backend->idle();
}

void warn(std::u16string_view text) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  s.current().say(text);
  ++s.notices.said;
}

Notices takeNotices() {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // Hands back the counts so far and starts again from zero.
  return std::exchange(s.notices, Notices{});
}

void setBackendForTesting(std::shared_ptr<Backend> backend) {
  Service& s = service();
  std::lock_guard lock(s.mutex);
  // Open handles are forgotten without telling the old back-end, and displays may open again, so
  // each test starts fresh.
  s.backend = std::move(backend);
  s.open.clear();
  s.displaysEnded = false;
}

}  // namespace vantorel::ui
