#pragma once
// A message the user is to read, from a step below the entry points. Every operation (a
// generation, a database load, a project file's load) carries one list of them: its steps add
// to it, and the entry point that drives the operation shows them, in the order they came.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/expected.hpp"
#include "platform/ui/types.hpp"

namespace vantorel {

struct Notice {
  // A box the user closes, or a warning said on standard error beside the run's other output;
  // or, shown as nothing at once, an output the operation could not write or a part of its
  // output it went on without, which the host names when the operation ends: a run that left
  // either behind must not end as a success.
  enum class Form { Box, Warning, Unwritten, LeftOut };

  // The message; for Unwritten the output's path, for LeftOut what was left out.
  std::u16string text;
  // Empty for the box's default title.
  std::u16string title;
  ui::Icon icon = ui::Icon::None;
  Form form = Form::Box;
  // Unwritten and LeftOut: why, in the system's words where the system gave the reason.
  std::u16string reason;

  static Notice warning(std::u16string text) {
    return Notice{std::move(text), {}, ui::Icon::None, Form::Warning, {}};
  }
  static Notice unwritten(std::u16string path, std::u16string reason) {
    return Notice{std::move(path), {}, ui::Icon::None, Form::Unwritten, std::move(reason)};
  }
  static Notice leftOut(std::u16string what, std::u16string reason) {
    return Notice{std::move(what), {}, ui::Icon::None, Form::LeftOut, std::move(reason)};
  }
  // An output unwritten or a part left out.
  bool leavesRunIncomplete() const noexcept {
    return form == Form::Unwritten || form == Form::LeftOut;
  }

  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notices of one operation, in the order its steps added them. The list keeps every one;
// when the entry that drives the operation gave it a way to show them, each is also shown as it
// is added, so that the user meets it where it came among the operation's questions. A list
// that has none keeps them for its owner to show, or to hand on, when the step is over.
class NoticeList {
 public:
  // Shows one notice; fails when it could not be shown (a box whose answer was broken off).
  using Show = std::function<Expected<>(const Notice&)>;

  NoticeList() = default;
  explicit NoticeList(Show show) : show_(std::move(show)) {}
  // A list is one operation's: its notices are not copied into another by accident.
  NoticeList(const NoticeList&) = delete;
  NoticeList& operator=(const NoticeList&) = delete;
  NoticeList(NoticeList&&) = default;
  NoticeList& operator=(NoticeList&&) = default;

  // Keeps the notice, then shows it when the list shows its notices; fails when the showing
  // did. A notice whose showing fails (a question stopped at Ctrl-C) is kept all the same.
  Expected<> tryAdd(Notice notice);
  // The same, raising the failure as the script error the showing met.
  void add(Notice notice);
  // Each notice added from now on is shown by show; those kept and not shown yet first, in
  // their order, until one fails to show. An empty show keeps them unshown again.
  Expected<> showEachWith(Show show);
  // Hands each notice, from now on, to `to` as it is added (those kept first).
  void handEachTo(NoticeList& to);
  // Adds every notice of `from`, in its order.
  void addAll(const NoticeList& from);

  const std::vector<Notice>& items() const noexcept { return items_; }
  bool empty() const noexcept { return items_.empty(); }
  // The outputs left unwritten and the parts left out (Notice::leavesRunIncomplete), in order.
  std::vector<Notice> incomplete() const;

 private:
  std::vector<Notice> items_;
  // How many of items_ were shown, or handed to show_.
  std::size_t shown_ = 0;
  Show show_;
};

}  // namespace vantorel
