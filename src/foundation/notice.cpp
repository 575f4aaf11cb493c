#include "foundation/notice.hpp"

namespace vantorel {

void NoticeList::add(Notice notice) {
  items_.push_back(std::move(notice));
  if (!show_) return;
  // Counted before it is shown: a showing that fails leaves it kept, not shown twice.
  shown_ = items_.size();
  show_(items_.back());
}

void NoticeList::showEachWith(Show show) {
  show_ = std::move(show);
  if (!show_) return;
  while (shown_ < items_.size()) show_(items_[shown_++]);
}

void NoticeList::handEachTo(NoticeList& to) {
  showEachWith([&to](const Notice& notice) { to.add(notice); });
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
