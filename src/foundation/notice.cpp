/*
 * Keeps an operation's notices in items_, with shown_ counting how many went to show_. tryAdd
 * shows each new notice at once when a show is set. showEachWith installs a show and first works
 * through the backlog. handEachTo uses it to forward notices into another list.
 */
#include "foundation/notice.hpp"

namespace vantorel {

Expected<> NoticeList::tryAdd(Notice notice) {
  items_.push_back(std::move(notice));
  if (!show_) return {};
  // Counted before it is shown: a showing that fails leaves it kept, not shown twice.
  shown_ = items_.size();
  return show_(items_.back());
}

void NoticeList::add(Notice notice) {
  // Calling value() on a failed Expected raises the showing's failure.
  tryAdd(std::move(notice)).value();
}

Expected<> NoticeList::showEachWith(Show show) {
  show_ = std::move(show);
  if (!show_) return {};
  while (shown_ < items_.size()) {
    // shown_ advances before the call, so a notice whose showing failed is not offered again.
    if (Expected<> shown = show_(items_[shown_++]); !shown) return shown;
  }
  return {};
}

void NoticeList::handEachTo(NoticeList& to) {
  // The result is dropped. to.tryAdd keeps each notice in to even when to's own showing fails.
  static_cast<void>(
      showEachWith([&to](const Notice& notice) { return to.tryAdd(notice); }));
}

void NoticeList::addAll(const NoticeList& from) {
  for (const Notice& notice : from.items()) add(notice);
}

std::vector<Notice> NoticeList::incomplete() const {
  std::vector<Notice> left;
  for (const Notice& notice : items_) {
    if (notice.leavesRunIncomplete()) left.push_back(notice);
  }
  return left;
}

}  // namespace vantorel
