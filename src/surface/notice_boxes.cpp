#include "surface/notice_boxes.hpp"

#include "platform/ui/ui.hpp"

namespace vantorel {

void showNotice(const Notice& notice) {
  ui::messageBox(notice.text, notice.title, ui::Buttons::OK, notice.icon);
}

namespace {

class NoticeBoxes final : public NoticeShower {
 public:
  void show(const Notice& notice) override { showNotice(notice); }
};

}  // namespace

NoticeShower& noticeBoxes() {
  static NoticeBoxes boxes;
  return boxes;
}

}  // namespace vantorel
